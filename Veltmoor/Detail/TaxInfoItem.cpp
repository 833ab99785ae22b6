#include "Veltmoor/Detail/TaxInfoItem.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr double columnGap = 8;

QFont face(const QString& name)
{
    return UIFont::named(name, 13).value_or(UIFont::systemFont(13, QFont::Normal));
}

platform::Label* valueLabel(QWidget* parent)
{
    auto* label = new platform::Label(parent);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setMinimumScaleFactor(0.6);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

} // namespace

TaxInfoItem::TaxInfoItem(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    stackView = new platform::View(this);
    fieldLabel = new platform::Label(stackView);
    fieldLabel->setMinimumScaleFactor(0.6);
    fieldLabel->setAdjustsFontSizeToFitWidth(true);
    currentLabel = valueLabel(stackView);
    previousLabel = valueLabel(stackView);
    m_valueColor = currentLabel->textColor();
    setupViews();
}

void TaxInfoItem::awakeFromNib()
{
    setupViews();
}

void TaxInfoItem::setupViews()
{
    namespace Fonts = Constants::Fonts;
    fieldLabel->setFont(face(bold ? Fonts::GloberKernedSemiBold : Fonts::GloberKernedLight));
    currentLabel->setFont(face(bold ? Fonts::GloberKernedSemiBold : Fonts::GloberKernedBook));
    previousLabel->setFont(face(bold ? Fonts::GloberKernedSemiBold : Fonts::GloberKernedBook));
    fieldLabel->setText(fieldLabelText.toUpper());
    currentLabel->setText(currentLabelText.toUpper());
    if (showBoth)
        previousLabel->setText(previousLabelText.toUpper());
    // Only the columns and the rule of the settings in force remain after a pass.
    previousLabel->setHidden(!showBoth);
    if (bottomBorder && !rule)
        rule = lineView();
    else if (!bottomBorder && rule)
        delete rule.data();
    setNeedsLayout();
}

void TaxInfoItem::layoutSubviews()
{
    platform::View::layoutSubviews();
    const QRectF box = bounds();
    // 8 points in and ending at the item's right edge: a column past the edge would be cut off.
    stackView->setFrame(QRectF(8, 0, std::max(0.0, box.width() - 8), std::max(0.0, box.height() - 1)));
    const double width = stackView->frame().width();
    const double height = stackView->frame().height();
    const double fieldWidth = 0.66 * width;
    const double currentWidth = (showBoth ? 0.17 : 0.34) * width;
    fieldLabel->setFrame(QRectF(0, 0, fieldWidth, height));
    // The two figures (and the headings "CURRENT" and "PREVIOUS") keep a gap between them: each shrinks
    // inside its column rather than running into the next.
    const double pad = columnGap / 2;
    currentLabel->setFrame(QRectF(fieldWidth + pad, 0, std::max(0.0, currentWidth - 2 * pad), height));
    previousLabel->setFrame(
        QRectF(fieldWidth + currentWidth + pad, 0, showBoth ? std::max(0.0, 0.17 * width - 2 * pad) : 0, height));
    if (rule) {
        const double ruleWidth = 0.34 * box.width();
        rule->setFrame(QRectF(box.width() - ruleWidth, box.height() - 0.5, ruleWidth, 0.5));
    }
}

void TaxInfoItem::setValue(const std::optional<Pair>& value)
{
    if (!value) {
        for (platform::Label* label : { currentLabel.data(), previousLabel.data() }) {
            label->setText(QStringLiteral("NA"));
            label->setTextColor(UIColor::standardGray());
        }
        return;
    }
    currentLabel->setText(value->current.toUpper());
    previousLabel->setText(value->previous.toUpper());
    // A pair after "NA" is a real value again: it must not stay grey.
    currentLabel->setTextColor(m_valueColor);
    previousLabel->setTextColor(m_valueColor);
}

void TaxInfoItem::setAttributedValue(const std::optional<AttributedPair>& value)
{
    if (!value) {
        currentLabel->setText(QStringLiteral("NA"));
        previousLabel->setText(QStringLiteral("NA"));
        return;
    }
    currentLabel->setAttributedText(value->current);
    previousLabel->setAttributedText(value->previous);
}

void TaxInfoItem::setLabel(const QString& text)
{
    fieldLabel->setText(text.toUpper());
}

platform::View* TaxInfoItem::lineView()
{
    auto* line = new platform::View(this);
    line->setBackgroundColor(QColor::fromRgbF(192.0 / 255, 192.0 / 255, 192.0 / 255, 1));
    line->show();
    return line;
}
