#pragma once

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

namespace platform {
class BarButtonItem;
}

// Plain bar-button items of the kit's screens; the caller (or `parent`) owns the item.
namespace UIBarButtonItemExtension {

platform::BarButtonItem* barItem(
    const std::optional<QImage>& image, std::function<void()> action = {}, QObject* parent = nullptr);
// With the app's "iconChevronLeft" image (none when the app lacks it).
platform::BarButtonItem* backBarItem(std::function<void()> action = {}, QObject* parent = nullptr);
// With the app's "x" image (none when the app lacks it).
platform::BarButtonItem* closeBarItem(std::function<void()> action = {}, QObject* parent = nullptr);

} // namespace UIBarButtonItemExtension
