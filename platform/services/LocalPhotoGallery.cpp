#include "platform/services/LocalPhotoGallery.h"

#include "platform/services/Share.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace platform::services {

LocalPhotoGallery::LocalPhotoGallery() = default;

LocalPhotoGallery::~LocalPhotoGallery()
{
    if (QCoreApplication::instance())
        delete m_window.data();
}

QString LocalPhotoGallery::title() const
{
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    if (count <= 0)
        return QString();
    if (m_delegate) {
        if (const std::optional<QString> asked = m_delegate->photoGalleryTitle(m_index, count))
            return *asked;
    }
    return tr("%1 of %2").arg(m_index + 1).arg(count);
}

QWidget* LocalPhotoGallery::photoView() const
{
    return m_photo;
}

void LocalPhotoGallery::setActionButtonHidden(bool hidden)
{
    m_actionHidden = hidden;
    applyButtons();
}

void LocalPhotoGallery::setCloseButtonTint(const QColor& colour)
{
    m_closeTint = colour;
    applyButtons();
}

void LocalPhotoGallery::showNotice(const QString& text)
{
    if (!m_notice)
        return;
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

QString LocalPhotoGallery::notice() const
{
    return m_notice && m_notice->isVisibleTo(m_notice->parentWidget()) ? m_notice->text() : QString();
}

void LocalPhotoGallery::applyButtons()
{
    // Made inside a layer that shows already (one that came in without a fade), a child stays hidden until shown.
    for (QPushButton* button : { m_previous, m_next, m_done })
        if (button)
            button->show();
    if (m_action)
        m_action->setVisible(!m_actionHidden);
    if (m_done)
        m_done->setStyleSheet(
            m_closeTint.isValid() ? QStringLiteral("color: %1;").arg(m_closeTint.name(QColor::HexArgb)) : QString());
}

void LocalPhotoGallery::replaceView(QPointer<QWidget>& slot, QWidget* view, int layoutIndex)
{
    if (slot == view)
        return;
    delete slot.data();
    slot = view;
    if (!view || !m_window)
        return;
    view->setParent(m_window);
    if (auto* layout = qobject_cast<QVBoxLayout*>(m_window->layout()))
        layout->insertWidget(layoutIndex, view);
}

void LocalPhotoGallery::show(PhotoGalleryDataSource* dataSource, int index, QWidget* parent)
{
    m_dataSource = dataSource;
    if (!m_window) {
        // The viewer covers the device's screen as a layer of it; only without one (a desktop tool) does it open
        // a window of its own.
        platform::Window* layer = ScreenDialog::openFullScreenLayer(parent);
        QWidget* window
            = layer ? static_cast<QWidget*>(layer) : new QWidget(parent ? parent->window() : nullptr, Qt::Window);
        if (layer)
            layer->setBackgroundColor(Qt::black);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("photoGallery"));
        window->setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto* layout = new QVBoxLayout(window);
        m_title = new QLabel(window);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setObjectName(QStringLiteral("photoGalleryTitle"));
        layout->addWidget(m_title);
        m_photo = new QLabel(window);
        m_photo->setObjectName(QStringLiteral("photoGalleryPhoto"));
        m_photo->setAlignment(Qt::AlignCenter);
        m_photo->setMinimumSize(1, 1);
        m_photo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(m_photo, 1);
        m_photo->installEventFilter(this);
        m_caption = new QLabel(window);
        m_caption->setWordWrap(true);
        m_caption->setTextFormat(Qt::PlainText);
        layout->addWidget(m_caption);
        // What the action did, said in the viewer: a menu of its own would be a window beside it, which the
        // viewer's layer may cover.
        m_notice = new QLabel(window);
        m_notice->setObjectName(QStringLiteral("photoGalleryNotice"));
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setTextFormat(Qt::PlainText);
        // Its line is kept while it says nothing, so that the photo above stays where it stands when it speaks.
        m_notice->setText(tr("Photo copied"));
        m_notice->setFixedHeight(m_notice->sizeHint().height());
        m_notice->clear();
        QSizePolicy keepsItsPlace = m_notice->sizePolicy();
        keepsItsPlace.setRetainSizeWhenHidden(true);
        m_notice->setSizePolicy(keepsItsPlace);
        m_notice->hide();
        layout->addWidget(m_notice);
        auto* buttons = new QHBoxLayout;
        m_previous = new QPushButton(tr("Previous"), window);
        m_next = new QPushButton(tr("Next"), window);
        m_previous->setObjectName(QStringLiteral("photoGalleryPrevious"));
        m_next->setObjectName(QStringLiteral("photoGalleryNext"));
        m_done = new QPushButton(tr("Done"), window);
        m_done->setObjectName(QStringLiteral("photoGalleryClose"));
        m_action = new QPushButton(tr("Share"), window);
        m_action->setObjectName(QStringLiteral("photoGalleryAction"));
        buttons->addWidget(m_done);
        buttons->addWidget(m_previous);
        buttons->addStretch();
        buttons->addWidget(m_next);
        buttons->addWidget(m_action);
        layout->addLayout(buttons);
        connect(m_previous, &QPushButton::clicked, this, &LocalPhotoGallery::showPrevious);
        connect(m_next, &QPushButton::clicked, this, &LocalPhotoGallery::showNext);
        connect(m_done, &QPushButton::clicked, this, &LocalPhotoGallery::dismiss);
        connect(m_action, &QPushButton::clicked, this, &LocalPhotoGallery::performAction);
        connect(window, &QObject::destroyed, this, [this] {
            m_title = nullptr;
            m_photo = nullptr;
            m_caption = nullptr;
            m_notice = nullptr;
            m_previous = m_next = m_done = m_action = nullptr;
            m_dismissing = false;
            if (m_delegate)
                m_delegate->photoGalleryDidDismiss();
        });
        applyButtons();
        window->installEventFilter(this);
        // A button clicked keeps the focus, and a push button moves the focus on an arrow: the viewer's keys are
        // taken from its buttons too, so that the first arrow after Next, Previous or Share turns the photo.
        for (QPushButton* button : { m_previous, m_next, m_done, m_action })
            button->installEventFilter(this);
        if (!layer)
            window->resize(parent ? parent->window()->size() : QSize(390, 844));
        m_window = window;
    }
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    m_index = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    render();
    m_window->show();
    m_window->raise();
    if (!m_window->isWindow())
        m_window->setFocus(Qt::OtherFocusReason);
}

void LocalPhotoGallery::go(int index)
{
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    if (index < 0 || index >= count || index == m_index)
        return;
    m_index = index;
    showNotice(QString());
    render();
    if (m_delegate)
        m_delegate->photoGalleryDidNavigate(m_index);
}

void LocalPhotoGallery::showPhoto(int index)
{
    go(index);
}

void LocalPhotoGallery::showNext()
{
    go(m_index + 1);
}

void LocalPhotoGallery::showPrevious()
{
    go(m_index - 1);
}

void LocalPhotoGallery::performAction()
{
    if (!m_window)
        return;
    if (m_delegate && m_delegate->photoGalleryHandleActionButton(m_index))
        return;
    // A photo still loading has nothing to share yet.
    if (!m_photoLoaded)
        return;
    ShareContent content;
    content.image = m_displayed;
    QPointer<LocalPhotoGallery> self(this);
    showNotice(QString());
    // No anchor: the viewer says itself what the share did.
    Share::shared().share(content, nullptr, [self](bool completed) {
        if (!self || !completed)
            return;
        self->showNotice(tr("Photo copied"));
        if (self->m_delegate)
            self->m_delegate->photoGalleryActionCompleted(std::nullopt);
    });
}

void LocalPhotoGallery::reloadItem(int index)
{
    m_reloaded.append(index);
    if (index == m_index)
        render();
}

void LocalPhotoGallery::dismiss()
{
    if (!m_window || m_dismissing)
        return;
    m_dismissing = true;
    if (m_delegate)
        m_delegate->photoGalleryWillDismiss();
    if (m_window)
        m_window->close();
}

void LocalPhotoGallery::render()
{
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    PhotoGalleryItem item;
    if (m_index >= 0 && m_index < count)
        item = m_dataSource->item(m_index);
    m_displayed = item.image;
    if (m_displayed.isNull() && !item.imageData.isEmpty())
        m_displayed = QImage::fromData(item.imageData);
    const bool loading = m_displayed.isNull();
    m_photoLoaded = !loading;
    if (m_displayed.isNull())
        m_displayed = item.placeholderImage;
    // The delegate's answers for this photo.
    m_maximumZoomScale = defaultMaximumZoomScale;
    QWidget* caption = nullptr;
    QWidget* loadingView = nullptr;
    m_referenceView = nullptr;
    if (m_delegate && count > 0) {
        m_maximumZoomScale = m_delegate->photoGalleryMaximumZoomScale(m_index).value_or(defaultMaximumZoomScale);
        caption = m_delegate->photoGalleryCaptionView(m_index);
        loadingView = loading ? m_delegate->photoGalleryLoadingView(m_index) : nullptr;
        m_referenceView = m_delegate->photoGalleryReferenceView(m_index);
    }
    replaceView(m_captionView, caption, 3);
    replaceView(m_loadingView, loadingView, 2);
    if (!m_window || !m_photo)
        return;
    m_window->setWindowTitle(title());
    m_title->setText(title());
    drawPhoto();
    QStringList lines;
    for (const QString& line : { item.captionTitle, item.captionSummary, item.captionCredit }) {
        if (!line.isEmpty())
            lines.append(line);
    }
    m_caption->setText(lines.join(QLatin1Char('\n')));
    // A caption view of the delegate stands in for the captions.
    m_caption->setVisible(!m_captionView);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < count);
}

void LocalPhotoGallery::drawPhoto()
{
    if (!m_photo)
        return;
    const QSize room = m_photo->size().isEmpty() ? QSize(390, 600) : m_photo->size();
    m_photo->setPixmap(m_displayed.isNull()
            ? QPixmap()
            : QPixmap::fromImage(m_displayed.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool LocalPhotoGallery::eventFilter(QObject* watched, QEvent* event)
{
    const bool viewerKeys = watched == m_window
        || (watched && (watched == m_previous || watched == m_next || watched == m_done || watched == m_action));
    if (viewerKeys && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            showPrevious();
            return true;
        case Qt::Key_Right:
            showNext();
            return true;
        case Qt::Key_Escape:
            dismiss();
            return true;
        default:
            break;
        }
    }
    // A drag across the photo turns it, as a finger's swipe does: to the left the next, to the right the
    // previous. A short or mostly upright drag is a tap or a scroll, and changes nothing.
    if (watched == m_photo && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            m_dragStart = press->position().toPoint();
    }
    if (watched == m_photo && event->type() == QEvent::MouseButtonRelease && m_dragStart) {
        const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - *m_dragStart;
        m_dragStart.reset();
        if (std::abs(moved.x()) >= swipeDistance && std::abs(moved.x()) > std::abs(moved.y())) {
            if (moved.x() < 0)
                showNext();
            else
                showPrevious();
            return true;
        }
    }
    if (watched == m_window && event->type() == QEvent::Resize)
        render();
    // The photo is drawn to the room it has, again whenever its place changes size (a layer of the screen gets
    // its place from the layout after it shows).
    if (watched == m_photo && event->type() == QEvent::Resize)
        drawPhoto();
    return QObject::eventFilter(watched, event);
}

} // namespace platform::services
