#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Label;
} // namespace platform

// One line of a tax and valuation table: a field name on the left and one value column (current)
// or two (current and previous) to its right, with an optional rule under the value columns. The
// six settings are given where the item is placed; awakeFromNib() lays the item out again with
// them, replacing what the defaults made.
class TaxInfoItem : public platform::View
{
    Q_OBJECT

public:
    // A value pair as the valuation row gives it.
    struct Pair
    {
        QString previous;
        QString current;
    };
    struct AttributedPair
    {
        platform::AttributedString previous;
        platform::AttributedString current;
    };

    explicit TaxInfoItem(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Settings, read at each layout pass.
    QString fieldLabelText = QStringLiteral("Something");
    QString currentLabelText = QStringLiteral("1,234");
    QString previousLabelText = QStringLiteral("1,234");
    bool bottomBorder = false;
    bool showBoth = false;
    bool bold = false;

    QPointer<platform::Label> fieldLabel;
    QPointer<platform::Label> currentLabel;
    QPointer<platform::Label> previousLabel;
    // Holds the columns side by side.
    QPointer<platform::View> stackView;
    // The rule under the value columns while bottomBorder is set.
    QPointer<platform::View> rule;

    // Lays the item out again with the settings now in force.
    void awakeFromNib();
    // The layout pass: texts, fonts and columns from the settings.
    void setupViews();

    // Both values in upper case, in the label's normal colour; without a pair "NA" in grey.
    void setValue(const std::optional<Pair>& value);
    // The values as styled; without a pair the plain "NA", colours as they were.
    void setAttributedValue(const std::optional<AttributedPair>& value);
    // The field name in upper case.
    void setLabel(const QString& text);
    // A new rule view, added to the item.
    platform::View* lineView();

protected:
    void layoutSubviews() override;

private:
    QColor m_valueColor;
};
