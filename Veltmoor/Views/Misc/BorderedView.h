#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QColor>

#include <memory>
#include <optional>

namespace platform {
class ShapeLayer;
} // namespace platform

// A line half a device pixel thin, drawn as a border in the colour given.
class Hairline : public platform::View
{
    Q_OBJECT

public:
    Hairline(const QRectF& frame, const QColor& color, QWidget* parent = nullptr);
    // What a layout makes: the colour is read from the background the layout gave, in awakeFromNib().
    explicit Hairline(QWidget* parent = nullptr);
    void awakeFromNib();

private:
    void applyLook(const QColor& color);
};

// A grey rule exactly 1 point high.
class HorizontalLine : public platform::Label
{
    Q_OBJECT

public:
    explicit HorizontalLine(const QRectF& frame = {}, QWidget* parent = nullptr);
    void awakeFromNib();
    void setupViews();
    // A rule has no width of its own: the layout's stays.
    QSizeF intrinsicContentSize() const override { return QSizeF(-1, 1); }

protected:
    void didMoveToSuperview() override;

private:
    void ruleHeight();
    bool m_heightRuled = false;
};

// A container whose corner radius, border width and border colour apply as soon as they are set.
class BorderedView : public platform::View
{
    Q_OBJECT

public:
    explicit BorderedView(const QRectF& frame = {}, QWidget* parent = nullptr);

    double cornerRadiusValue() const { return m_cornerRadius; }
    // Clips the content to the rounded bounds for a positive radius.
    void setCornerRadiusValue(double radius);
    double borderWidthValue() const { return m_borderWidth; }
    void setBorderWidthValue(double width);
    std::optional<QColor> borderColorValue() const { return m_borderColor; }
    // Absent takes the border colour away; the width stays.
    void setBorderColorValue(const std::optional<QColor>& color);

private:
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    std::optional<QColor> m_borderColor;
};

// A white capsule with a soft shadow behind its content; the phone shell lays its tab bar on one.
// The capsule layer is made once, at the first layout pass with a non-empty size, and then follows
// the view's bounds (a view first laid out at zero size, or rotated, keeps a capsule of its size).
class RoundShadowView : public platform::View
{
    Q_OBJECT

public:
    explicit RoundShadowView(const QRectF& frame = {}, QWidget* parent = nullptr);

    std::shared_ptr<platform::ShapeLayer> shadowLayer() const { return m_shadowLayer; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    platform::View* containerView() const { return m_containerView.get(); }
    // Half the frame height.
    double cornerRadiusValue() const;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ShapeLayer> m_shadowLayer;
    QColor m_fillColor = Qt::white;
    std::unique_ptr<platform::View> m_containerView;
};
