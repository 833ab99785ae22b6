#pragma once

// What the report form's cell tests and their gallery share: cells made awake as the form's lists
// make them, laid out at a size, and photos drawn for the photo views.
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/View.h"
#include "support/Settle.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace kittest {

// A kit cell or view made as its list makes it (woken from its nib), laid out at `frame`.
template<class T> std::unique_ptr<T> awake(const QRectF& frame)
{
    VeltmoorUI::registerViews();
    auto view = std::make_unique<T>();
    view->setFrame(frame);
    view->awakeFromNib();
    view->layoutIfNeeded();
    for (auto* child : view->template findChildren<platform::View*>())
        child->layoutIfNeeded();
    return view;
}

// A photo of `size` pixels: a sky over a lawn with a house front, tinted by `seed`.
inline QImage photo(const QSize& size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor sky = QColor::fromHsv((200 + seed * 23) % 360, 90, 230);
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), QColor(96, 150, 80));
    painter.fillRect(QRect(size.width() / 4, size.height() / 3, size.width() / 2, size.height() / 2),
        QColor::fromHsv((20 + seed * 47) % 360, 60, 200));
    painter.fillRect(
        QRect(size.width() * 9 / 20, size.height() / 2, size.width() / 10, size.height() / 3), QColor(80, 60, 50));
    return image;
}

} // namespace kittest
