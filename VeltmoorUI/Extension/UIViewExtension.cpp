/*
 * Free functions that build, decorate, measure and animate views, keeping no record of their own
 * about a view. What they add is found again through the view itself: a separator or bottom strip
 * by its tag, a gradient by its layer name, a separator's constraints by item and attribute.
 * Border, shadow and corner helpers work from the size at the time of the call, so layout should
 * be settled first. Animations hold the view through a QPointer, because the view may be destroyed
 * before their blocks run; slides, turns and springs read panelRevealAnimationSpeed when they
 * start. A null view is tolerated throughout.
 */
#include "VeltmoorUI/Extension/UIViewExtension.h"

#include "VeltmoorUI/Extension/CAGradientLayerExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Device.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace UIViewExtension {

using platform::AnchorConstraint;
namespace anchors = platform::AnchorLayout;

// ---- Nibs and names

QString otherTypeName(const QWidget* view)
{
    return view ? platform::dynamicTypeName(*view) : QString();
}

QString nibName(const QWidget* view)
{
    // "Kit.TagListView" gives "TagListView". A null view gives an empty name, and splitting that
    // still yields one empty part, so last() has an element to return.
    return otherTypeName(view).split(u'.').last();
}

void loadNib(platform::View* view, const std::optional<QString>& name)
{
    if (!view)
        return;
    // The view plays both roles here: its outlets are connected and it receives the content. A
    // cell calls the other overload, where owner and container differ.
    loadNib(view, view, name.value_or(nibName(view)));
}

void loadNib(QObject* owner, platform::View* view, const QString& nib)
{
    if (!view)
        return;
    // Must come before the lookup below: the registry is asked for the nib right after, and a nib
    // it cannot supply ends the program.
    VeltmoorUI::registerViews();
    QWidget* content = platform::NibRegistry::shared().instantiate(nib, owner);
    if (!content)
        qFatal("The nib %s is not part of the program", qPrintable(nib));
    // Content that is a plain QWidget is still added and pinned, but gets neither the tag nor the
    // clear background, so a search by nibTag does not find it.
    if (auto* contentView = qobject_cast<platform::View*>(content)) {
        contentView->setTag(nibTag);
        contentView->setBackgroundColor(Qt::transparent);
    }
    view->addSubview(content);
    anchors::pinEdges(content, view);
    view->setNeedsLayout();
}

// ---- Frame accessors

double width(const platform::View* view)
{
    // A QRectF may carry a negative width; the absolute value keeps halfWidth(), size() and the
    // border strips built on this from going negative.
    return view ? std::fabs(view->frame().width()) : 0;
}

double height(const platform::View* view)
{
    return view ? std::fabs(view->frame().height()) : 0;
}

QSizeF size(const platform::View* view)
{
    return QSizeF(width(view), height(view));
}

double x(const platform::View* view)
{
    return view ? view->frame().x() : 0;
}

double y(const platform::View* view)
{
    return view ? view->frame().y() : 0;
}

double halfWidth(const platform::View* view)
{
    return width(view) * 0.5;
}

double halfHeight(const platform::View* view)
{
    return height(view) * 0.5;
}

double centerX(const platform::View* view)
{
    return view ? view->center().x() : 0;
}

double centerY(const platform::View* view)
{
    return view ? view->center().y() : 0;
}

void setCenterX(platform::View* view, double x)
{
    // The other coordinate is read back from the view, so setCenterX() and setCenterY() can be
    // called in either order.
    if (view)
        view->setCenter(QPointF(x, view->center().y()));
}

void setCenterY(platform::View* view, double y)
{
    if (view)
        view->setCenter(QPointF(view->center().x(), y));
}

// ---- Separators and borders

platform::View* separatorView(platform::View* view)
{
    if (!view)
        return nullptr;
    // Looking first makes repeated calls return the same separator instead of stacking new ones.
    // The tag is the only link, so no other direct subview may use separatorViewTag.
    for (platform::View* subview : view->subviewViews()) {
        if (subview->tag() == separatorViewTag)
            return subview;
    }
    auto* separator = new platform::View;
    separator->setTag(separatorViewTag);
    view->addSubview(separator);
    // A new separator has no colour or constraints yet; it stays hidden until showSeparatorLine()
    // has given it both.
    separator->setHidden(true);
    return separator;
}

void showSeparatorLine(platform::View* view, bool show, const QColor& color, double sidePadding, bool atTop)
{
    // This creates the separator even when `show` is false, so a first call that hides the line
    // still leaves a hidden, fully placed subview behind.
    platform::View* separator = separatorView(view);
    if (!separator)
        return;
    separator->setBackgroundColor(color);
    separator->setHidden(!show);
    using Attribute = AnchorConstraint::Attribute;
    // One constraint per edge, made on the first call and updated by the later ones.
    auto find = [separator](Attribute attribute) -> AnchorConstraint* {
        for (AnchorConstraint* c : anchors::constraintsOf(separator)) {
            // The first item is compared as well as the attribute, so a constraint that merely
            // involves the separator is not mistaken for one of its own edges.
            if (c->firstItem() == separator && c->firstAttribute() == attribute)
                return c;
        }
        return nullptr;
    };
    auto place = [&](Attribute attribute, double constant, float priority) {
        AnchorConstraint* c = find(attribute);
        if (!c) {
            // Height is a size of the separator alone, while the other attributes are tied to an
            // edge of the view. setSize() is given no priority, which is why the priority is set
            // separately below.
            c = attribute == Attribute::height ? anchors::setSize(separator, attribute, constant)
                                               : anchors::pinEdge(separator, attribute, view, constant, priority);
        }
        // Runs for found and new constraints alike: a found one may still hold the padding or
        // priority of an earlier call.
        c->setConstant(constant);
        c->setPriority(priority);
    };
    place(Attribute::left, sidePadding, AnchorConstraint::required);
    // The right offset is negative because it is measured from the view's right edge: with a
    // padding of 16 in a view 320 wide, the line runs from 16 to 304.
    place(Attribute::right, -sidePadding, AnchorConstraint::required);
    place(Attribute::height, 0.5, AnchorConstraint::required);
    // The weaker edge gives way to the fixed height.
    place(Attribute::top, 0, atTop ? 1000 : 250);
    // With `atTop` false, bottom has 1000 and top 250, so the line rests on the bottom edge. A
    // later call with `atTop` true swaps the two numbers and the same line moves up.
    place(Attribute::bottom, 0, atTop ? 250 : 1000);
    view->setNeedsLayout();
}

void addBottomBorderWithColor(platform::View* view, const QColor& color, double thickness)
{
    if (!view)
        return;
    // The frame places the strip at once; the constraints below keep it on the bottom edge
    // afterwards. Each call adds another strip, and removeBorder() takes them all.
    auto* border = new platform::View(QRectF(0, view->frame().height() - thickness, view->frame().width(), thickness));
    border->setBackgroundColor(color);
    border->setTag(bottomBorderTag);
    view->addSubview(border);
    anchors::pinEdge(border, AnchorConstraint::Attribute::left, view);
    anchors::pinEdge(border, AnchorConstraint::Attribute::right, view);
    anchors::pinEdge(border, AnchorConstraint::Attribute::bottom, view);
    anchors::setSize(border, AnchorConstraint::Attribute::height, thickness);
}

void removeBorder(platform::View* view)
{
    if (!view)
        return;
    for (platform::View* subview : view->subviewViews()) {
        if (subview->tag() == bottomBorderTag) {
            subview->removeFromSuperview();
            // Once out of its superview the strip has no parent to delete it. Deletion is left to
            // the event loop, so the object still exists while this loop runs.
            subview->deleteLater();
        }
    }
}

namespace {

// Shared by the four layer borders. They are layers, not tagged subviews, so removeBorder() does
// not see them, and a second call draws a second strip.
void addBorderLayer(platform::View* view, const QColor& color, const QRectF& frame, const QString& name = {})
{
    if (!view)
        return;
    auto layer = std::make_shared<platform::Layer>();
    layer->setBackgroundColor(color);
    layer->setFrame(frame);
    layer->setName(name);
    view->addSublayer(layer);
}

} // namespace

void addTopBorderWithColor(platform::View* view, const QColor& color, double thickness)
{
    addBorderLayer(view, color, QRectF(0, 0, width(view), thickness));
}

void addRightBorderWithColor(platform::View* view, const QColor& color, double thickness)
{
    // The strip lies inside the view: at width 100 and thickness 2 it starts at x 98.
    addBorderLayer(view, color, QRectF(width(view) - thickness, 0, thickness, height(view)));
}

void addLeftBorderWithColor(platform::View* view, const QColor& color, double width)
{
    // Here `width` is the strip's thickness and hides the function width(), so the function cannot
    // be called by that plain name in this body.
    addBorderLayer(view, color, QRectF(0, 0, width, height(view)));
}

void addBottomBorderWithColorOLD(platform::View* view, const QColor& color, double thickness)
{
    addBorderLayer(view, color, QRectF(0, height(view) - thickness, width(view), thickness), QStringLiteral("border"));
}

// ---- Corners and shadows

void makeCircular(platform::View* view)
{
    if (!view)
        return;
    // Forces pending layout to run now; otherwise the radius below could come from a frame that is
    // about to change.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // Only the width counts: 40 gives a radius of 20, which makes a true circle only if the view
    // is 40 high as well.
    const double radius = view->frame().width() * 0.5;
    view->setCornerRadius(radius);
    view->setClipsToBounds(true);
    // A view that puts its own corner radius back at each drawing pass (the action button's `radius`) is given
    // the circle's, or its next pass would draw it with corners again.
    if (view->metaObject()->indexOfProperty("radius") >= 0)
        view->setProperty("radius", radius);
}

void setRoundBorder(platform::View* view, double width, const QColor& color)
{
    if (!view)
        return;
    // A height of 30 gives a radius of 15. The value is not renewed, so call this again after the
    // height changes.
    view->setCornerRadius(view->frame().height() * 0.5);
    view->setBorderWidth(width);
    view->setBorderColor(color);
}

void setRoundCorner(platform::View* view, double radius)
{
    if (view)
        view->setCornerRadius(radius);
}

void roundCorners(platform::View* view, platform::Corner corners, double radius)
{
    if (view)
        view->setMaskPath(platform::View::roundedRectPath(view->bounds(), radius, corners));
}

void setShadowSetting(platform::View* view, const QSizeF& offset, const QColor& color)
{
    if (!view)
        return;
    view->setShadowColor(color);
    view->setShadowOpacity(1.0);
    view->setShadowOffset(QPointF(offset.width(), offset.height()));
    view->setShadowRadius(1.0);
    // Clipping would cut off the shadow, which falls outside the bounds. makeCircular() turns
    // clipping on, so whichever of the two is called last decides.
    view->setClipsToBounds(false);
}

ShadowPathAnimation shadowAnimation(const platform::View* view, const QPainterPath& path)
{
    ShadowPathAnimation animation;
    // Without a view the starting path stays empty, while the target path is still filled in.
    if (view)
        animation.from = platform::View::roundedRectPath(view->bounds(), view->cornerRadius());
    animation.to = path;
    return animation;
}

void animateShadow(platform::View* view, const QRectF& fromBounds, const QRectF& toBounds)
{
    if (!view)
        return;
    // The platform draws shadow paths without animating them, so the view goes straight to the path
    // it keeps once such an animation has run and been removed: the one it starts from.
    Q_UNUSED(toBounds);
    view->setShadowPath(platform::View::roundedRectPath(fromBounds, view->cornerRadius()));
}

// ---- Gradient background

void setTopDownGradient(platform::View* view, const QColor& fromColor, const QColor& toColor,
    const std::optional<QRectF>& frame, const QList<double>& locations)
{
    if (!view)
        return;
    // A background colour left in place could show through translucent gradient colours.
    view->setBackgroundColor(Qt::transparent);
    std::shared_ptr<platform::GradientLayer> gradient
        = CAGradientLayerExtension::topDownGradient(fromColor, toColor, locations);
    // The bounds are copied at the time of the call; nothing here resizes the layer when the view
    // grows.
    gradient->setFrame(frame.value_or(view->bounds()));
    gradient->setName(gradientLayerName);
    view->insertSublayer(gradient, 0);
}

std::shared_ptr<platform::Layer> gradientLayer(const platform::View* view, const QString& name)
{
    if (!view)
        return nullptr;
    for (const auto& layer : view->sublayers()) {
        if (layer->name() == name)
            return layer;
    }
    return nullptr;
}

void removeGredientLayer(platform::View* view)
{
    // Takes the first match only, so two calls of setTopDownGradient() need two calls of this to
    // undo them.
    if (auto layer = gradientLayer(view, gradientLayerName))
        view->removeSublayer(layer);
}

// ---- Fades and slides

void fadeTransition(platform::View* view, double duration)
{
    if (!view)
        return;
    // This animates the layer's opacity from 0 to 1 and leaves the view's own alpha alone, unlike
    // fadeIn(), which sets it.
    platform::LayerAnimation fade;
    fade.property = platform::LayerAnimation::Property::opacity;
    fade.from = 0;
    fade.to = 1;
    fade.duration = duration;
    fade.curve = platform::AnimationCurve::easeInOut;
    view->addAnimation(QStringLiteral("fade"), fade);
}

namespace {

void fadeTo(platform::View* view, double alpha, double duration, double delay, platform::AnimationCompletion completion)
{
    // With a null view the completion is dropped, not called, so callers must not rely on it to
    // continue their work.
    if (!view)
        return;
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeIn;
    QPointer<platform::View> target(view);
    platform::animate(
        duration, delay, options,
        [target, alpha] {
            if (target)
                target->setAlpha(alpha);
        },
        std::move(completion));
}

} // namespace

void fadeIn(platform::View* view, double duration, double delay, platform::AnimationCompletion completion)
{
    fadeTo(view, 1.0, duration, delay, std::move(completion));
}

void fadeOut(platform::View* view, double duration, double delay, platform::AnimationCompletion completion)
{
    fadeTo(view, 0.0, duration, delay, std::move(completion));
}

void animateTransitionCrossDissolve(
    platform::View* view, const std::function<void()>& changes, platform::AnimationCompletion completion)
{
    if (!view)
        return;
    // Unhidden before the transition so that a hidden view can be seen dissolving in. Whether it
    // stays visible is decided at the end.
    view->setHidden(false);
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    QPointer<platform::View> target(view);
    platform::transition(
        view, 0.3, options, changes ? changes : [] {},
        [target, completion = std::move(completion)](bool finished) {
            // The alpha is read after the transition, so changes that set it to 0 leave the view
            // hidden. If the view is gone by then, this step is skipped but the completion still
            // runs.
            if (target)
                target->setHidden(target->alpha() == 0);
            if (completion)
                completion(finished);
        });
}

void animateYOffsetAndAlpha(platform::View* view, bool show)
{
    if (!view)
        return;
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    QPointer<platform::View> target(view);
    platform::animate(panelRevealAnimationSpeed, 0, options, [target, show] {
        if (!target)
            return;
        QRectF frame = target->frame();
        // A panel 80 high goes to y -80 when hidden and back to y 0 when shown. Its x and size are
        // kept, because the frame is read when the block runs.
        frame.moveTop(show ? 0 : -frame.height());
        target->setAlpha(show ? 1 : 0);
        target->setFrame(frame);
    });
}

void animateusingSpringWithDamping(
    bool spring, double dampingRatio, const std::function<void()>& animations, platform::AnimationCompletion completion)
{
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    // Calling an empty std::function throws, so a missing block is replaced by one that does
    // nothing and the completion still has an animation to follow.
    const auto changes = animations ? animations : [] {};
    // At the default speed the spring lasts 0.6 s and the plain curve 0.3 s. The damping ratio has
    // no effect on the plain curve.
    if (spring)
        platform::animateSpring(
            2 * panelRevealAnimationSpeed, 0, dampingRatio, 0, options, changes, std::move(completion));
    else
        platform::animate(panelRevealAnimationSpeed, 0, options, changes, std::move(completion));
}

// ---- Rotations

namespace {

void animateTransform(platform::View* view, const QTransform& transform)
{
    QPointer<platform::View> target(view);
    platform::animate(panelRevealAnimationSpeed, [target, transform] {
        if (target)
            target->setTransform(transform);
    });
}

} // namespace

void rotateViewUp(platform::View* view)
{
    // The identity transform drops any scaling or shift along with the rotation.
    if (view)
        animateTransform(view, QTransform());
}

void rotateViewDown(platform::View* view)
{
    // The half turn is added to the current transform, so a second call in a row brings the view
    // back to where it was. Pair it with rotateViewUp().
    if (view)
        animateTransform(view, QTransform(view->transform()).rotate(180));
}

void rotate(platform::View* view, double degrees)
{
    if (!view)
        return;
    // Angles a full turn apart stand the same way (the angle read back lies in -180…180).
    double difference = std::fmod(std::fabs(transformDegrees(view) - degrees), 360.0);
    // Takes the shorter way round: standing at -170 and asked for 180, the gap is 350 and becomes
    // 10. At -180 and asked for 180 the gap of 360 has already become 0, so nothing turns.
    difference = std::min(difference, 360.0 - difference);
    if (difference <= 0.1)
        return;
    // Zero is a case of its own because turning by 0 degrees would leave the view as it stands,
    // not upright.
    animateTransform(view, degrees == 0 ? QTransform() : QTransform(view->transform()).rotate(degrees));
}

double transformRadians(const platform::View* view)
{
    if (!view)
        return 0;
    const QTransform t = view->transform();
    // For a pure rotation m11 is the cosine and m12 the sine, so a quarter turn (0 and 1) gives
    // pi/2. A uniform positive scale cancels out.
    return std::atan2(t.m12(), t.m11());
}

double transformDegrees(const platform::View* view)
{
    return degree(transformRadians(view));
}

double degree(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double radian(double degrees)
{
    return degrees * 0.017453292519943295;
}

// ---- Other

platform::Label* navigationBarViewWithTitle(const QString& title, double size)
{
    auto* label = new platform::Label;
    platform::TextAttributes plain;
    plain.font = UIFont::regularFont(size);
    platform::AttributedString text(title, plain);
    // Without a regex, or without a match, the title keeps the plain attributes.
    if (const auto regex = utils::superscriptingRegex()) {
        const QRegularExpressionMatch match = regex->match(title);
        if (match.hasMatch()) {
            platform::TextAttributes raised;
            // The raised size comes from the default title size, not from `size`, so a larger
            // title keeps the same small suffix.
            raised.font = UIFont::regularFont(UIFont::navigationBarDefaultFontSize * 0.5);
            raised.baselineOffset = 5;
            // The match includes one character on either side of the letters, which are left in
            // line: matching "1st " (4 characters) raises the 2 from the second on, "st".
            text.setAttributes(raised, platform::TextRange { match.capturedStart() + 1, match.capturedLength() - 2 });
        }
    }
    label->setAttributedText(text);
    // The size must be taken after the text is set. Should the label later get less width than
    // this, the text shrinks down to 0.65 of its size.
    label->sizeToFit();
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.65);
    return label;
}

QWidget* currentFirstResponder(QWidget* view)
{
    if (!view)
        return nullptr;
    // Only text inputs are recognised; another kind of widget holding the focus is passed over,
    // though its children are still searched.
    if (auto* input = dynamic_cast<platform::TextInput*>(view); input && input->isFirstResponder())
        return view;
    for (QObject* child : view->children()) {
        // A widget's children can also be layouts or other plain objects, which are skipped.
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (QWidget* found = currentFirstResponder(widget))
                return found;
        }
    }
    return nullptr;
}

platform::CollectionViewCell* findCollectionViewCellSuperView(QWidget* view)
{
    for (QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* cell = qobject_cast<platform::CollectionViewCell*>(w))
            return cell;
    }
    return nullptr;
}

QImage pb_takeSnapshot(platform::View* view)
{
    // Stops before a picture with no area is drawn; callers can test the result with isNull().
    if (!view || view->bounds().isEmpty())
        return {};
    return view->snapshot(platform::Device::current().scale());
}

void setAccessibilityIdentifier(platform::View* view, const std::optional<QString>& identifier, bool selected)
{
    // "price" becomes "price-SELECTED" when selected. With no identifier the result is "-SELECTED"
    // or empty, and the empty one replaces what was set before.
    if (view)
        view->setAccessibilityIdentifier(
            identifier.value_or(QString()) + (selected ? QStringLiteral("-SELECTED") : QString()));
}

} // namespace UIViewExtension
