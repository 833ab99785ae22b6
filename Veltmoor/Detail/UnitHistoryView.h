#pragma once

#include "VeltmoorUtils/Enums/LineStyle.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// One event of a unit's history timeline: date, title and price, a badge with the price change, an optional
// link button, and at the left the event's node with the line down to the next event. The list that shows it
// fills it through the setters; the row keeps nothing else.
class UnitHistoryView : public platform::View
{
    Q_OBJECT

public:
    // A row whose title takes one line; a longer title adds a line's height.
    static constexpr double defaultHeight = 60;
    static constexpr double buttonHeight = 18;

    explicit UnitHistoryView(QWidget* parent = nullptr);

    QPointer<platform::Label> dateLabel;
    QPointer<platform::View> circleView;
    QPointer<platform::ImageView> lineImageView;
    // The room under the node the connector fills; the line image is drawn at its size.
    QPointer<platform::View> lineView;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::Button> button;
    QPointer<platform::Label> subTitleLabel;
    QPointer<platform::ImageView> descriptionImageView;
    QPointer<platform::Label> descriptionLabel;
    QPointer<platform::View> descriptionView;
    std::function<void(platform::Button*)> buttonClosure;

    void setDate(const QString& date, const QString& title, const QString& subtitle);
    void setConnectorLineViewLineColor(
        const QColor& lineColor, const QColor& circleColor, LineStyle lineStyle, bool showLine, bool fillCircle);
    void setDescriptionText(const QString& text, bool isIncreased);
    void setButtonTitle(const std::optional<QString>& title, bool isEnabled);
    void setButtonColor(const QColor& color);
    // Back to the empty look: a white node with a light grey border, no button, no badge.
    void resetSubview();
    void buttonTouched(platform::Button* sender);

    // The link button's size constraints; none until the first layout with a shown button.
    platform::AnchorConstraint* buttonWidthConstraint() const { return m_buttonWidth; }
    platform::AnchorConstraint* buttonHeightConstraint() const { return m_buttonHeight; }

protected:
    void layoutSubviews() override;

private:
    void setupSubview();
    void layoutButton();
    void drawLine();

    // The connector last asked for, and the size it was drawn at.
    struct Line
    {
        QColor color;
        LineStyle style = LineStyle::line;
        QSizeF size;
    };
    Line m_line;

    QPointer<platform::AnchorConstraint> m_buttonWidth;
    QPointer<platform::AnchorConstraint> m_buttonHeight;
};
