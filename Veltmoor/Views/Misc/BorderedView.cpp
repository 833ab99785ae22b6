/*
 * Draws thin lines, bordered containers and a shadowed capsule on top of the platform's views.
 * Each line class has one styling step, reached from a constructor or from awakeFromNib() when a
 * layout made the view. What depends on the surroundings is settled later: the rule's height once
 * there is a superview, the capsule's shape at each layout pass.
 */
#include "Veltmoor/Views/Misc/BorderedView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/ShapeLayer.h"

using namespace platform;

// ---- Hairline

Hairline::Hairline(const QRectF& frame, const QColor& color, QWidget* parent)
    : View(frame, parent)
{
    applyLook(color);
}

Hairline::Hairline(QWidget* parent)
    : View(parent)
{
}

// The background must be read before applyLook() clears it; a second call would read transparent
// and wipe the line.
void Hairline::awakeFromNib()
{
    applyLook(backgroundColor());
}

void Hairline::applyLook(const QColor& color)
{
    // An unset colour draws no line.
    setBorderColor(color.isValid() ? color : QColor(Qt::transparent));
    // At scale 2 this is 1 / 2 / 2 = 0.25 points.
    setBorderWidth(1.0 / Device::current().scale() / 2);
    setBackgroundColor(Qt::transparent);
}

// ---- HorizontalLine

HorizontalLine::HorizontalLine(const QRectF& frame, QWidget* parent)
    : Label(parent)
{
    // A frame is null when width and height are both zero, so its position alone is not applied.
    if (!frame.isNull())
        setFrame(frame);
    setupViews();
}

void HorizontalLine::awakeFromNib()
{
    setupViews();
}

void HorizontalLine::setupViews()
{
    setBackgroundColor(Constants::Colors::horizontalLineColor());
    setTextColor(Constants::Colors::horizontalLineColor());
    setText(QString());
    ruleHeight();
}

void HorizontalLine::didMoveToSuperview()
{
    ruleHeight();
}

void HorizontalLine::ruleHeight()
{
    // One height rule, however often the look is applied; a rule needs a superview to place the line.
    if (m_heightRuled || !superview())
        return;
    // Set only once a superview exists, so a call from setupViews() that comes too early leaves
    // the work to didMoveToSuperview().
    m_heightRuled = true;
    AnchorLayout::setSize(this, AnchorLayout::Attribute::height, 1);
}

// ---- BorderedView

BorderedView::BorderedView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
}

void BorderedView::setCornerRadiusValue(double radius)
{
    m_cornerRadius = radius;
    setCornerRadius(radius);
    setClipsToBounds(radius > 0);
}

void BorderedView::setBorderWidthValue(double width)
{
    m_borderWidth = width;
    setBorderWidth(width);
}

void BorderedView::setBorderColorValue(const std::optional<QColor>& color)
{
    // Kept as given, so the getter still tells an absent colour from a transparent one.
    m_borderColor = color;
    setBorderColor(color.value_or(QColor(Qt::transparent)));
}

// ---- RoundShadowView

RoundShadowView::RoundShadowView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_containerView(std::make_unique<View>())
{
}

double RoundShadowView::cornerRadiusValue() const
{
    return UIViewExtension::halfHeight(this);
}

void RoundShadowView::layoutSubviews()
{
    const QRectF b = bounds();
    if (!m_shadowLayer) {
        if (b.isEmpty())
            return;
        setBackgroundColor(Qt::transparent);
        m_shadowLayer = std::make_shared<ShapeLayer>();
        // Read once here, so the fill colour has to be set before the first non-empty layout.
        m_shadowLayer->setFillColor(m_fillColor);
        insertSublayer(m_shadowLayer, 0);
        // Soft enough to lift the bar off the content without a hard edge.
        setShadowColor(Qt::black);
        setShadowRadius(2);
        setShadowOpacity(0.2);
        setShadowOffset(QPointF(0, 1));
    }
    // A view 60 points high gets a radius of 30; layer and shadow take the same path, so their
    // outlines match.
    const QPainterPath path = View::roundedRectPath(b, cornerRadiusValue());
    m_shadowLayer->setFrame(b);
    m_shadowLayer->setPath(path);
    setShadowPath(path);
}
