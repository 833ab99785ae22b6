#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>

#include <optional>

class AlertAction;

// What an alert looks like: its width, its buttons' size, colours and font.
class VisualStyle
{
public:
    virtual ~VisualStyle() = default;

    // For an alert the width in points; for an action sheet the share of the width it gets.
    virtual double width() const = 0;
    virtual double cornerRadius() const = 0;
    virtual QSizeF actionViewSize() const = 0;
    // A missing action takes the colours of a preferred one.
    virtual QColor actionBackgroundColorforAction(const AlertAction* action) const = 0;
    virtual QColor textColor(const AlertAction* action) const = 0;
    virtual QFont font(const AlertAction* action) const = 0;
    // No colour: the alert draws a translucent backdrop of its own.
    virtual std::optional<QColor> backgroundColor() const { return std::nullopt; }
};
