#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

class PhotoGallery;

// What the viewer asks of its owner and tells it. Every question has an answer of the viewer's
// own for a delegate that does not give one.
class PhotoGalleryDelegate
{
public:
    virtual ~PhotoGalleryDelegate() = default;
    // The title over photo `index` of `count`; none: the viewer's own "i of n".
    virtual std::optional<QString> photoGalleryTitle(int /*index*/, int /*count*/) { return std::nullopt; }
    // How far a photo may be zoomed in; none: the viewer's own limit.
    virtual std::optional<double> photoGalleryMaximumZoomScale(int /*index*/) { return std::nullopt; }
    // A view shown under the photo in place of its captions (the viewer takes it over); none: the captions.
    virtual QWidget* photoGalleryCaptionView(int /*index*/) { return nullptr; }
    // A view shown while the photo has not arrived (the viewer takes it over); none: the viewer's own.
    virtual QWidget* photoGalleryLoadingView(int /*index*/) { return nullptr; }
    // The view the viewer opens out of and closes back into; none: it opens and closes in place.
    virtual QWidget* photoGalleryReferenceView(int /*index*/) { return nullptr; }
    virtual void photoGalleryDidNavigate(int /*index*/) { }
    // The action button was tapped on photo `index`: true when the delegate has acted on it; false
    // lets the viewer run its own action, the photo's share sheet at the button.
    virtual bool photoGalleryHandleActionButton(int /*index*/) { return false; }
    // A share sheet of the photo ended with something done; `activityType` names it when the sheet
    // says which.
    virtual void photoGalleryActionCompleted(const std::optional<QString>& /*activityType*/) { }
    virtual void photoGalleryWillDismiss() { }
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

    // The action (share) button beside the close button; shown unless removed. A viewer without
    // one ignores these.
    virtual void setActionButtonHidden(bool /*hidden*/) { }
    virtual bool isActionButtonHidden() const { return false; }
    // The colour of the close button's title; invalid: the viewer's own.
    virtual void setCloseButtonTint(const QColor& /*colour*/) { }
    virtual QColor closeButtonTint() const { return QColor(); }
    // The title over the photo shown now.
    virtual QString title() const { return QString(); }
    // The viewer's own view while it shows (where a sheet of its own is anchored); none otherwise.
    virtual QWidget* view() const { return nullptr; }
    // Says in the viewer itself what its action did ("Photo copied"), until the user moves on to another photo
    // or acts again. A viewer without room for words ignores it.
    virtual void showNotice(const QString& /*text*/) { }
    virtual QString notice() const { return QString(); }
};

} // namespace platform::services
