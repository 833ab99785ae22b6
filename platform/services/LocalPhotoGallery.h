#pragma once

#include "platform/services/PhotoGallery.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace platform::services {

// A plain viewer window: the photo scaled to fit, its captions, "i of n" as the title,
// previous / next buttons (also the arrow keys and a sideways drag over the photo; Escape closes) and an
// action (share) button.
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

    void setActionButtonHidden(bool hidden) override;
    bool isActionButtonHidden() const override { return m_actionHidden; }
    void setCloseButtonTint(const QColor& colour) override;
    void showNotice(const QString& text) override;
    QString notice() const override;
    QColor closeButtonTint() const override { return m_closeTint; }
    QString title() const override;
    QWidget* view() const override { return m_window.data(); }

    void showNext();
    void showPrevious();
    // Goes to photo `index` (within the photos) and tells the delegate.
    void showPhoto(int index);
    // The action button's tap: the delegate's action, else the photo's share sheet at the button.
    void performAction();

    QWidget* window() const { return m_window.data(); }
    // What the delegate answered for the photo shown now.
    double maximumZoomScale() const { return m_maximumZoomScale; }
    QWidget* referenceView() const { return m_referenceView.data(); }
    QWidget* captionView() const { return m_captionView.data(); }
    QWidget* loadingView() const { return m_loadingView.data(); }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* closeButton() const { return m_done; }
    // Where the photo is drawn, and dragged across to turn it.
    QWidget* photoView() const;
    // How far a drag over the photo must go sideways (and more sideways than up or down) to turn it.
    static constexpr int swipeDistance = 40;
    // The viewer's own zoom limit.
    static constexpr double defaultMaximumZoomScale = 3;
    // What the page shows now: the photo, the decoded data or the placeholder.
    QImage displayedImage() const { return m_displayed; }
    // Every index passed to reloadItem(), in order.
    QList<int> reloadedItems() const { return m_reloaded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go(int index);
    void render();
    void drawPhoto();
    void applyButtons();
    void replaceView(QPointer<QWidget>& slot, QWidget* view, int layoutIndex);

    PhotoGalleryDataSource* m_dataSource = nullptr;
    PhotoGalleryDelegate* m_delegate = nullptr;
    int m_index = 0;
    QImage m_displayed;
    bool m_photoLoaded = false;
    QList<int> m_reloaded;
    QPointer<QWidget> m_window;
    QLabel* m_title = nullptr;
    QLabel* m_photo = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_action = nullptr;
    bool m_actionHidden = false;
    QColor m_closeTint;
    double m_maximumZoomScale = defaultMaximumZoomScale;
    QPointer<QWidget> m_referenceView;
    QPointer<QWidget> m_captionView;
    QPointer<QWidget> m_loadingView;
    bool m_dismissing = false;
    std::optional<QPoint> m_dragStart;
};

} // namespace platform::services
