#pragma once

#include "platform/core/AttributedString.h"

#include <QString>

#include <optional>

namespace platform {
class Label;
class NumberFormatter;
} // namespace platform

// Text put into labels in the product's typographic style: shrink to fit, raised ordinal suffixes
// and ft², a highlighted word, an image before or after the text, a cross-fade and a count-up.
// Raised parts are in the label's font at half its size, 5 points above the baseline. Main thread.
namespace UILabelExtension {

// Metrics of the badges of the app's listing rows, in points.
inline constexpr double listingLabelHeight = 28;
inline constexpr double listingExclusiveLabelHeight = 24;
inline constexpr double listingSeparatorWidth = 1;
inline constexpr double listingSeparatorHeight = 13;
inline constexpr double listingCornerRadius = 3;
inline constexpr double listingTopPadding = 10;
inline constexpr double listingBottompPadding = listingTopPadding;
inline constexpr double listingLeadingpPadding = listingTopPadding;
inline constexpr double listingTrailingPadding = listingTopPadding;

// The label shrinks its font to fit its width, down to 0.65 of its size.
void applyScaling(platform::Label* label);
// Shrink to fit, then the plain text.
void setScaledText(platform::Label* label, const std::optional<QString>& text);
// superscriptText(), then shrink to fit.
void setSuperscriptedText(platform::Label* label, const std::optional<QString>& text);
// sqftSuperscriptText(), then shrink to fit.
void setSqftSuperscriptedText(platform::Label* label, const std::optional<QString>& text);
// The label's plain text (what the three setters above read back).
std::optional<QString> superscriptedText(const platform::Label* label);

// The text with the letters of its first ordinal suffix raised ("1st " raises "st"; a suffix at the
// very end, with no white space after it, stays in line). None clears the label.
void superscriptText(platform::Label* label, const std::optional<QString>& text);
// The text with the 2 of its first "ft2" raised.
void sqftSuperscriptText(platform::Label* label, const std::optional<QString>& text);
// Raises the 2 of the first "ft2" of the label's current attributed text, keeping its other
// attributes, then shrinks to fit.
void updateSqftSuperscriptAttributedText(platform::Label* label);
// The new text fades in over 0.4 s.
void changeLabelTextAnimated(platform::Label* label, const QString& text);
// The label's text in its font and colour, with the first occurrence of `substring` carrying
// exactly `attributes`.
void updateText(platform::Label* label, const QString& substring, const platform::TextAttributes& attributes);
// updateText() in the product's highlight colour.
void highlightText(platform::Label* label, const QString& substring);
// The app's image `imageName` before the text, or after it when `behindText`; nothing without text,
// image or font.
void addImage(platform::Label* label, const QString& imageName, bool behindText);
// The plain text again, without image.
void removeImage(platform::Label* label);
// Counts the label from `oldValue` to `newValue` in eight steps spread over `duration` seconds on
// the animation clock: the seven texts between move from the old value towards the new one by
// eighths of the distance (truncated), up or down, and the last is the new value. A step the
// formatter gives no text for is skipped.
void changeFormattedNumberWithOdometerEffect(
    platform::Label* label, int oldValue, int newValue, const platform::NumberFormatter& formatter, double duration);

} // namespace UILabelExtension
