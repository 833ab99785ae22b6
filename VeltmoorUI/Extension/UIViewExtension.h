#pragma once

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/SceneRegistry.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace platform {
class CollectionViewCell;
class GradientLayer;
class Label;
class Layer;
class View;
} // namespace platform

// What every view of the kit and of the app's screens stands on: nib loading, class names, frame
// accessors, separators, borders, corners, shadows, gradients, fades, slides, springs, rotations,
// snapshots and selected-state accessibility identifiers. Main thread only.
namespace UIViewExtension {

// ---- Nibs and names

// The tag of the content view loadNib() adds.
inline constexpr int nibTag = 201;

// The class's own name without namespaces ("TagListView"): the nib name and reuse identifier of a
// kit cell.
template<class T> QString typeName()
{
    return platform::typeName<T>();
}
// The name of the view's most-derived class, in the same form.
QString otherTypeName(const QWidget* view);
// The view's class name: the last part of its qualified name.
QString nibName(const QWidget* view);
// Fills `view` with the nib registered under `name` (nibName(view) when none): the nib's content,
// built with the view as owner so the view's outlets are connected, is tagged nibTag, made clear
// and pinned to the view's four edges. A nib that is not registered is a packaging error of the
// program and stops it.
void loadNib(platform::View* view, const std::optional<QString>& name = std::nullopt);
// The same for a cell: the nib's outlets connect to `owner`, its content fills `into` (the cell's
// content view).
void loadNib(QObject* owner, platform::View* into, const QString& name);

// ---- Frame accessors (of the target frame; width and height never negative)

double width(const platform::View* view);
double height(const platform::View* view);
QSizeF size(const platform::View* view);
double x(const platform::View* view);
double y(const platform::View* view);
double halfWidth(const platform::View* view);
double halfHeight(const platform::View* view);
double centerX(const platform::View* view);
double centerY(const platform::View* view);
// Moves the centre to `x` (or `y`), keeping the other coordinate.
void setCenterX(platform::View* view, double x);
void setCenterY(platform::View* view, double y);

// ---- Settings

// Seconds a slide, a chevron turn or a plain panel animation takes; spring animations take twice
// as long. Settable: the next animation uses the new value.
inline double panelRevealAnimationSpeed = 0.3;
// Offered to chart animations; nothing here reads it.
inline double chartAnimationSpeed = 0.4;
// The tag of a view's separator subview.
inline constexpr int separatorViewTag = std::numeric_limits<int>::max();
// The tag of the subviews addBottomBorderWithColor() adds.
inline constexpr int bottomBorderTag = -9621;
inline const QString gradientLayerName = QStringLiteral("Gradient Layer");

// ---- Separators and borders

// The view's separator: its first direct subview tagged separatorViewTag, made hidden and added on
// top on first use.
platform::View* separatorView(platform::View* view);
// Shows or hides a 0.5-point line in `color` along the top or bottom edge, `sidePadding` in from
// both sides. The separator keeps one set of constraints, updated by every call, so cells that call
// this at every fill pile nothing up, and a new padding or edge moves the line.
void showSeparatorLine(platform::View* view, bool show, const QColor& color = UIColor::gray96a25(),
    double sidePadding = 0, bool atTop = false);
// A subview strip `thickness` high along the bottom edge, following later size changes.
void addBottomBorderWithColor(platform::View* view, const QColor& color, double thickness);
// Removes the strips addBottomBorderWithColor() added; layer borders stay.
void removeBorder(platform::View* view);
// Strips drawn as sublayers at the view's current size; they do not follow later size changes.
void addTopBorderWithColor(platform::View* view, const QColor& color, double thickness);
void addRightBorderWithColor(platform::View* view, const QColor& color, double thickness);
void addLeftBorderWithColor(platform::View* view, const QColor& color, double width);
// As a sublayer named "border".
void addBottomBorderWithColorOLD(platform::View* view, const QColor& color, double thickness);

// ---- Corners and shadows

// Lays the view out now, then rounds it into a circle of its width, clipping its content.
void makeCircular(platform::View* view);
// A pill of the current height with a border.
void setRoundBorder(platform::View* view, double width, const QColor& color);
void setRoundCorner(platform::View* view, double radius);
// Masks the view to its current bounds with only `corners` rounded; not renewed on resize.
void roundCorners(platform::View* view, platform::Corner corners, double radius);
// An opaque shadow of radius 1 at `offset`; content is no longer clipped.
void setShadowSetting(platform::View* view, const QSizeF& offset, const QColor& color);

// A shadow-path change from the rounded outline of one rectangle to another path.
struct ShadowPathAnimation
{
    QString keyPath = QStringLiteral("shadowPath");
    QPainterPath from;
    QPainterPath to;
};
// The animation from the rounded outline of the current bounds to `path`, not applied.
ShadowPathAnimation shadowAnimation(const platform::View* view, const QPainterPath& path);
// The shadow follows the rounded outline of `fromBounds`: the path the view is left with once its
// shadow animation towards `toBounds` has run.
void animateShadow(platform::View* view, const QRectF& fromBounds, const QRectF& toBounds);

// ---- Gradient background

// Clears the background and puts a top-to-bottom gradient layer named "Gradient Layer" under
// everything, over `frame` or the bounds. Every call adds one more.
void setTopDownGradient(platform::View* view, const QColor& fromColor, const QColor& toColor,
    const std::optional<QRectF>& frame = std::nullopt, const QList<double>& locations = { 0, 1 });
// The first sublayer of that name.
std::shared_ptr<platform::Layer> gradientLayer(const platform::View* view, const QString& name);
// Removes one gradient layer, if any.
void removeGredientLayer(platform::View* view);

// ---- Fades and slides

// The view's next content change fades in over `duration` (the key "fade").
void fadeTransition(platform::View* view, double duration);
void fadeIn(
    platform::View* view, double duration = 0.3, double delay = 0, platform::AnimationCompletion completion = {});
void fadeOut(
    platform::View* view, double duration = 0.3, double delay = 0, platform::AnimationCompletion completion = {});
// Unhides the view and runs `changes` as a 0.3 s cross-dissolve; the view ends hidden exactly when
// its alpha is 0.
void animateTransitionCrossDissolve(
    platform::View* view, const std::function<void()>& changes = {}, platform::AnimationCompletion completion = {});
// Shown: alpha 1 at y 0. Hidden: alpha 0, slid up by its own height.
void animateYOffsetAndAlpha(platform::View* view, bool show);
// A spring of twice panelRevealAnimationSpeed, or a plain ease-out of panelRevealAnimationSpeed.
void animateusingSpringWithDamping(bool spring, double dampingRatio, const std::function<void()>& animations,
    platform::AnimationCompletion completion = {});

// ---- Rotations

void rotateViewUp(platform::View* view);
void rotateViewDown(platform::View* view);
// Turns the view by `degrees` from its transform (0 restores the plain view) over
// panelRevealAnimationSpeed; nothing happens when it already stands within 0.1 degree of that
// angle.
void rotate(platform::View* view, double degrees);
double transformRadians(const platform::View* view);
double transformDegrees(const platform::View* view);
double degree(double radians);
double radian(double degrees);

// ---- Other

// A navigation-bar title label: regular `size`, the first ordinal suffix raised in 7 points.
platform::Label* navigationBarViewWithTitle(const QString& title, double size = UIFont::navigationBarDefaultFontSize);
// The first responder inside the view (the view included), depth first; null when there is none.
QWidget* currentFirstResponder(QWidget* view);
// The view itself or its nearest ancestor that is a collection cell.
platform::CollectionViewCell* findCollectionViewCellSuperView(QWidget* view);
// The view as drawn now at the screen's scale; a view of empty size gives an empty image.
QImage pb_takeSnapshot(platform::View* view);
// `identifier` (empty when none) followed by "-SELECTED" when selected.
void setAccessibilityIdentifier(platform::View* view, const std::optional<QString>& identifier, bool selected);

} // namespace UIViewExtension
