#pragma once

#include <QString>

#include <memory>

class AlertController;
class Property;
namespace platform {
class ViewController;
}

// What every screen that puts listings on the compare list, or takes them off, tells the user:
// the list is full, or a change could not be kept (its file could not be written or deleted).
// The alerts are ready to present; the presenter owns them then.
namespace CompareToggle {

// "You already have 6 properties in Quick Compare. …"
AlertController* limitAlert();
// "COULD NOT ADD TO QUICK COMPARE" / "COULD NOT REMOVE FROM QUICK COMPARE", "Please try again."
AlertController* couldNotAddAlert();
AlertController* couldNotRemoveAlert();

// Puts the listing on the compare list or takes it off, as its `toCompare` flag says, and keeps
// the flag as the list is: a full list or a refused change presents its alert from `presenter`
// (animated) and leaves the flag as it was. Answers whether the list changed.
bool toggle(const std::shared_ptr<Property>& property, platform::ViewController* presenter);

// What a compare toggle says of itself, so that its state does not rest on the icon's colour alone:
// "Remove from Quick Compare" while the listing is on the list, "Add to Quick Compare" otherwise.
QString accessibilityText(bool toCompare);

} // namespace CompareToggle
