#pragma once

#include <QVariantMap>

namespace platform {
class View;
} // namespace platform

// How every step of the new-listing flow follows the keyboard: on the tablet the flow's modal moves
// above a keyboard that comes up and back to its own frame when it goes; then the step lays itself
// out again with the keyboard's own timing. A notice without its duration, curve or end frame is
// ignored.
namespace NewListingKeyboard {
void keyboardWillChangeFrame(platform::View* view, const QVariantMap& userInfo);
} // namespace NewListingKeyboard
