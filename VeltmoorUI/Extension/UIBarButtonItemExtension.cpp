/*
 * Wraps an optional image and an action into a new plain bar-button item; the back and close
 * variants only look up their image by name and go through barItem().
 */
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"

#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/BarButtonItem.h"

#include <QIcon>
#include <QPixmap>

namespace UIBarButtonItemExtension {

platform::BarButtonItem* barItem(const std::optional<QImage>& image, std::function<void()> action, QObject* parent)
{
    // A missing or null image becomes an empty icon, so the item is still made and keeps its
    // action.
    const QIcon icon = image && !image->isNull() ? QIcon(QPixmap::fromImage(*image)) : QIcon();
    return new platform::BarButtonItem(icon, platform::BarButtonItem::Style::plain, std::move(action), parent);
}

platform::BarButtonItem* backBarItem(std::function<void()> action, QObject* parent)
{
    return barItem(UIImage::named(QStringLiteral("iconChevronLeft")), std::move(action), parent);
}

platform::BarButtonItem* closeBarItem(std::function<void()> action, QObject* parent)
{
    return barItem(UIImage::named(QStringLiteral("x")), std::move(action), parent);
}

} // namespace UIBarButtonItemExtension
