#pragma once

#include "platform/ui/Label.h"

#include <QColor>
#include <QString>

#include <optional>

// The listing-status pill: a short text in 11-point semi-bold type, centred in a coloured box with
// small rounded corners, as wide as the text plus a margin on each side.
class PaddingLabel : public platform::Label
{
    Q_OBJECT

public:
    explicit PaddingLabel(QWidget* parent = nullptr);

    // Styles and sizes the pill. A null text only clears the text; the pill keeps its frame.
    void setListingStatusLabel(const std::optional<QString>& text, double height = 20,
        const QColor& textColor = Qt::white, const QColor& backgroundColor = Qt::black);
    // Sets the label's own width and height constraints to its frame size; a label placed without
    // such constraints is left as it is.
    void updateSizeConstraints();

private:
    void setPaddingText(
        const std::optional<QString>& text, double height, double sidePadding = 8, double cornerRadius = 3);
};
