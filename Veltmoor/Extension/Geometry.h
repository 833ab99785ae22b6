#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QList>
#include <QPointF>

#include <optional>

// Plane geometry for the custom search boundary. A polygon is its ordered points; the edge
// from the last point back to the first closes it.
namespace PointExtension {

// Even-odd crossing test along a ray towards increasing x. Points on the right and top edges
// count as inside, those on the left and bottom edges as outside. Fewer than three points: false.
bool containedBy(const QPointF& point, const std::optional<QList<QPointF>>& polygon);
// The same question answered by non-zero containment of the closed path.
bool containedByBezierPath(const QPointF& point, const QList<QPointF>& polygon);
double distanceSquared(const QPointF& point, const QPointF& from);
double distance(const QPointF& point, const QPointF& from);

} // namespace PointExtension

// Vertical offsets that keep content clear of the phone's custom tab bar.
namespace CGFloatExtension {

inline constexpr double tabBarViewHeight = 48;
inline constexpr double tabBarBottomConstraint = 31;
inline constexpr double tabBarViewBottomOffset = tabBarViewHeight + tabBarBottomConstraint + 7;
// The bar's own height on a phone with a notch, the full bottom offset elsewhere.
extern const UIConstants::Stored<double> tabBarViewListingBottomOffset;

} // namespace CGFloatExtension
