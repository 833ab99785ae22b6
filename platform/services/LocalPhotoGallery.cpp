#include "platform/services/LocalPhotoGallery.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    return count > 0 ? tr("%1 of %2").arg(m_index + 1).arg(count) : QString();
}

void LocalPhotoGallery::show(PhotoGalleryDataSource* dataSource, int index, QWidget* parent)
{
    m_dataSource = dataSource;
    if (!m_window) {
        auto* window = new QWidget(parent ? parent->window() : nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("photoGallery"));
        window->setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto* layout = new QVBoxLayout(window);
        m_photo = new QLabel(window);
        m_photo->setAlignment(Qt::AlignCenter);
        m_photo->setMinimumSize(1, 1);
        m_photo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(m_photo, 1);
        m_caption = new QLabel(window);
        m_caption->setWordWrap(true);
        m_caption->setTextFormat(Qt::PlainText);
        layout->addWidget(m_caption);
        auto* buttons = new QHBoxLayout;
        m_previous = new QPushButton(tr("Previous"), window);
        m_next = new QPushButton(tr("Next"), window);
        auto* done = new QPushButton(tr("Done"), window);
        buttons->addWidget(m_previous);
        buttons->addStretch();
        buttons->addWidget(done);
        buttons->addStretch();
        buttons->addWidget(m_next);
        layout->addLayout(buttons);
        connect(m_previous, &QPushButton::clicked, this, &LocalPhotoGallery::showPrevious);
        connect(m_next, &QPushButton::clicked, this, &LocalPhotoGallery::showNext);
        connect(done, &QPushButton::clicked, this, &LocalPhotoGallery::dismiss);
        connect(window, &QObject::destroyed, this, [this] {
            m_photo = nullptr;
            m_caption = nullptr;
            if (m_delegate)
                m_delegate->photoGalleryDidDismiss();
        });
        window->installEventFilter(this);
        window->resize(parent ? parent->window()->size() : QSize(390, 844));
        m_window = window;
    }
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    m_index = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    render();
    m_window->show();
}

void LocalPhotoGallery::go(int index)
{
    const int count = m_dataSource ? m_dataSource->numberOfItems() : 0;
    if (index < 0 || index >= count || index == m_index)
        return;
    m_index = index;
    render();
    if (m_delegate)
        m_delegate->photoGalleryDidNavigate(m_index);
}

void LocalPhotoGallery::showNext()
{
    go(m_index + 1);
}

void LocalPhotoGallery::showPrevious()
{
    go(m_index - 1);
}

void LocalPhotoGallery::reloadItem(int index)
{
    m_reloaded.append(index);
    if (index == m_index)
        render();
}

void LocalPhotoGallery::dismiss()
{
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
    if (m_displayed.isNull())
        m_displayed = item.placeholderImage;
    if (!m_window || !m_photo)
        return;
    m_window->setWindowTitle(title());
    const QSize room = m_photo->size().isEmpty() ? QSize(390, 600) : m_photo->size();
    m_photo->setPixmap(m_displayed.isNull()
            ? QPixmap()
            : QPixmap::fromImage(m_displayed.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QStringList lines;
    for (const QString& line : { item.captionTitle, item.captionSummary, item.captionCredit }) {
        if (!line.isEmpty())
            lines.append(line);
    }
    m_caption->setText(lines.join(QLatin1Char('\n')));
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < count);
}

bool LocalPhotoGallery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress) {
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
    if (watched == m_window && event->type() == QEvent::Resize)
        render();
    return QObject::eventFilter(watched, event);
}

} // namespace platform::services
