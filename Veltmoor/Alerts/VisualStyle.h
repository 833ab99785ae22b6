#pragma once

#include "platform/ui/Geometry.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>

#include <optional>

class AlertAction;

// Every size, inset, colour and font of an alert or action sheet. A style holds nothing but the presentation
// style it was made for; each member works its value out when asked. Members with a body here are defaults
// that a style may keep.
class VisualStyle
{
public:
    virtual ~VisualStyle() = default;

    // For an alert the width in points; for an action sheet the share of the width it gets.
    virtual double width() const = 0;
    virtual double cornerRadius() const = 0;
    // Inner insets of the alert body.
    virtual platform::EdgeInsets contentPadding() const { return { 36, 16, 12, 16 }; }
    // Space kept between the alert and the screen's edges.
    virtual platform::EdgeInsets margins() const = 0;
    // How far the alert drifts with the tilt, each way.
    virtual QPointF parallax() const { return { 15.75, 15.75 }; }
    // No colour: the alert draws a blurred backdrop.
    virtual std::optional<QColor> backgroundColor() const { return std::nullopt; }
    virtual double verticalElementSpacing() const { return 24; }

    virtual QSizeF actionViewSize() const = 0;
    virtual QColor actionHighlightColor() const { return QColor::fromRgbF(0.8, 0.8, 0.8, 0.7); }
    // A missing action takes the colours of a preferred one.
    virtual QColor actionBackgroundColorforAction(const AlertAction* action) const = 0;
    virtual QColor actionViewSeparatorColor() const { return QColor::fromRgbF(0.5, 0.5, 0.5, 0.5); }
    // One pixel of the main screen.
    virtual double actionViewSeparatorThickness() const;
    // Red for a destructive action, the default tint otherwise.
    virtual QColor textColor(const AlertAction* action) const;
    virtual QFont font(const AlertAction* action) const = 0;

    virtual QFont textFieldFont() const;
    virtual double textFieldHeight() const { return 25; }
    virtual QColor textFieldBorderColor() const { return QColor::fromRgbF(64 / 255.0, 64 / 255.0, 64 / 255.0, 1); }
    virtual platform::EdgeInsets textFieldMargins() const { return platform::EdgeInsets::uniform(4); }
};
