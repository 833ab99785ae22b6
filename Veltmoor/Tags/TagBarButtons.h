#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QIcon>
#include <QString>

#include <functional>

class QObject;

// The navigation bar buttons of the tag screens: an image button that acts only while its screen lives.
namespace TagBarButtons {

// The icon of the image of that name; an empty icon when there is none.
QIcon icon(const QString& imageName);
// The navigation bar's back arrow.
QIcon backArrow();
// A button owned by `owner`, named `identifier` for accessibility, that runs `action` while `owner` lives.
platform::BarButtonItem* make(const QIcon& icon, platform::BarButtonItem::Style style, const QString& identifier,
    QObject* owner, std::function<void()> action);

} // namespace TagBarButtons
