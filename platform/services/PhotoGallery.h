#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform::services {

// One photo of the gallery. The viewer shows `image`, else the picture decoded from
// `imageData`, else `placeholderImage` while the photo is still loading.
struct PhotoGalleryItem
{
    QImage image;
    QByteArray imageData;
    QImage placeholderImage;
    QString captionTitle;
    QString captionSummary;
    QString captionCredit;
};

class PhotoGalleryDataSource
{
public:
    virtual ~PhotoGalleryDataSource() = default;
    virtual int numberOfItems() const = 0;
    virtual PhotoGalleryItem item(int index) const = 0;
};

class PhotoGalleryDelegate
{
public:
    virtual ~PhotoGalleryDelegate() = default;
    virtual void photoGalleryDidNavigate(int /*index*/) { }
    virtual void photoGalleryDidDismiss() { }
};

// A full-window photo viewer. The data source and delegate are not owned and must outlive
// the viewer (or the viewer be dismissed first).
class PhotoGallery
{
public:
    // A new viewer: a LocalPhotoGallery unless a test installed a factory.
    static std::unique_ptr<PhotoGallery> create();
    static void setFactory(std::function<std::unique_ptr<PhotoGallery>()> factory);

    virtual ~PhotoGallery() = default;

    virtual void setDelegate(PhotoGalleryDelegate* delegate) = 0;
    // Shows the items of `dataSource`, starting at `index` (clamped to the items).
    virtual void show(PhotoGalleryDataSource* dataSource, int index, QWidget* parent) = 0;
    // Reads item `index` anew (its photo has arrived); the page shows it when visible.
    virtual void reloadItem(int index) = 0;
    virtual int currentIndex() const = 0;
    virtual void dismiss() = 0;
};

} // namespace platform::services
