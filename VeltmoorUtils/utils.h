#pragma once

#include "platform/core/AttributedString.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Small operations that screens of the app and of VeltmoorUI share. A namespace, so the app can add its own
// operations beside these.
namespace utils {

// Red from bits 16-23, green 8-15, blue 0-7, opaque; higher bits are ignored.
QColor UIColorFromRGB(std::uint32_t rgbValue);
// The app's one e-mail check (Validator::isValidEmail()).
bool isValidEmail(const QString& text);
// Spaces and tabs trimmed from both ends, then every run of spaces made one space; none gives "".
QString stringWithoutExtraWhiteSpace(const std::optional<QString>& text);
// Spaces and tabs trimmed from both ends; none gives "".
QString stringWithoutWhiteSpace(const std::optional<QString>& text);
// The first character of the name and the one after its first space, upper-cased ("jane doe" -> "JD").
QString getInitials(const QString& name);
// A copy of `image` with `text` drawn over it in white, 9-point "GloberKernedRegular" (the system font of that
// size where the face is missing), wrapped within the image's width from `point`.
QImage textToImage(const QString& text, const QImage& image, const QPointF& point);
// "2 hours ago" and the like, in the largest unit that has passed (years to minutes); "Under a minute ago" for
// less than a minute or a future date. None when the formatter gives no text.
std::optional<QString> timeAgoStringFromDate(const QDateTime& date);
// The map rectangle spanned by the region's north-west and south-east corners.
platform::map::MapRect MKMapRectForCoordinateRegion(const platform::map::CoordinateRegion& region);
// "ft(2)" (the 2 of a square-feet unit) and "\d(st|nd|rd|th)\s" (an ordinal suffix), ignoring case; compiled
// on every call.
std::optional<QRegularExpression> sqftSuperscriptingRegex();
std::optional<QRegularExpression> superscriptingRegex();
// "NaN" for none, "1" and "0" for exactly those values, "< " and the glyph of the first fraction above the
// value, or the value's own shortest text with a fraction part ("2.5", "3.0") when no fraction is above it.
QString convertDoubleToFraction(std::optional<double> value);
// The texts each followed by one space, or, with `dividers`, every text but the last followed by two spaces,
// the "Vertical_hairline_22" image 8 points below the baseline and two spaces. A missing image leaves an
// empty attachment, so the spacing stays.
platform::AttributedString stringWithDividers(const QStringList& texts, bool dividers);

} // namespace utils
