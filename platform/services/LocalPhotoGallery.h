#pragma once

#include "platform/services/PhotoGallery.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform::services {

// A plain viewer window: the photo scaled to fit, its captions, "i of n" as the title,
// and previous / next buttons (also the arrow keys; Escape closes).
class LocalPhotoGallery : public QObject, public PhotoGallery
{
    Q_OBJECT
public:
    LocalPhotoGallery();
    ~LocalPhotoGallery() override;

    void setDelegate(PhotoGalleryDelegate* delegate) override { m_delegate = delegate; }
    void show(PhotoGalleryDataSource* dataSource, int index, QWidget* parent) override;
    void reloadItem(int index) override;
    int currentIndex() const override { return m_index; }
    void dismiss() override;

    void showNext();
    void showPrevious();

    QWidget* window() const { return m_window.data(); }
    QString title() const;
    // What the page shows now: the photo, the decoded data or the placeholder.
    QImage displayedImage() const { return m_displayed; }
    // Every index passed to reloadItem(), in order.
    QList<int> reloadedItems() const { return m_reloaded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go(int index);
    void render();

    PhotoGalleryDataSource* m_dataSource = nullptr;
    PhotoGalleryDelegate* m_delegate = nullptr;
    int m_index = 0;
    QImage m_displayed;
    QList<int> m_reloaded;
    QPointer<QWidget> m_window;
    QLabel* m_photo = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace platform::services
