#include "Veltmoor/Search/AskingPriceCell.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"

#include <algorithm>

namespace {

FullCurrencyFormatter& formatter()
{
    return Constants::sharedFullCurrencyFormatter();
}

std::optional<QString> formatted(qint64 value)
{
    return formatter().string(double(value));
}

} // namespace

AskingPriceCell::AskingPriceCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    minimumPriceField = new platform::TextField(contentView());
    minimumPriceField->setPlaceholder(QStringLiteral("No Min"));
    maximumPriceField = new platform::TextField(contentView());
    maximumPriceField->setPlaceholder(QStringLiteral("No Max"));
    for (platform::TextField* field : { minimumPriceField.data(), maximumPriceField.data() })
        field->setKeyboardType(platform::KeyboardType::numberPad);
    awakeFromNib();
}

AskingPriceCell::~AskingPriceCell()
{
    // The fields may outlive this part of the cell's destruction; they must not call back into it.
    for (platform::TextField* field : { minimumPriceField.data(), maximumPriceField.data() }) {
        if (field)
            field->setDelegate(nullptr);
    }
}

void AskingPriceCell::awakeFromNib()
{
    if (minimumPriceField)
        minimumPriceField->setDelegate(this);
    if (maximumPriceField)
        maximumPriceField->setDelegate(this);
}

void AskingPriceCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double padding = 20;
    const double width = std::max(0.0, (bounds.width() - 3 * padding) / 2);
    const double height = std::min(32.0, bounds.height());
    const double top = (bounds.height() - height) / 2;
    if (minimumPriceField)
        minimumPriceField->setFrame(QRectF(padding, top, width, height));
    if (maximumPriceField)
        maximumPriceField->setFrame(QRectF(2 * padding + width, top, width, height));
}

void AskingPriceCell::configureFor(const SearchModel& searchModel)
{
    const VLRange<qint64>& range = searchModel.askingPriceRange();
    // The search's own limits mean no bound, which an empty field says.
    std::optional<QString> minimum;
    if (range.min && *range.min > SearchModel::SearchConstants::priceMin)
        minimum = formatted(*range.min);
    std::optional<QString> maximum;
    if (range.max && *range.max < SearchModel::SearchConstants::priceMax)
        maximum = formatted(*range.max);
    if (minimumPriceField)
        minimumPriceField->setText(minimum.value_or(QString()));
    if (maximumPriceField)
        maximumPriceField->setText(maximum.value_or(QString()));
}

void AskingPriceCell::textFieldDidBeginEditing(platform::TextField*)
{
    if (delegate)
        delegate->askingPriceCell(this, true);
}

bool AskingPriceCell::textFieldShouldReturn(platform::TextField* textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

bool AskingPriceCell::textFieldShouldEndEditing(platform::TextField*)
{
    if (!minimumPriceField || !maximumPriceField)
        return true;
    const QString minimumText = minimumPriceField->text();
    const QString maximumText = maximumPriceField->text();
    if (minimumText.isEmpty() || maximumText.isEmpty())
        return true;
    const std::optional<qint64> minimum = formatter().integerFromString(minimumText);
    const std::optional<qint64> maximum = formatter().integerFromString(maximumText);
    if (!minimum || !maximum)
        return true;
    if (*minimum >= *maximum) {
        if (delegate)
            delegate->askingPriceCellShowsInvalidRange(this, true);
        return false;
    }
    return true;
}

void AskingPriceCell::textFieldDidEndEditing(platform::TextField* textField, EndReason)
{
    if (!textField)
        return;
    const std::optional<qint64> value = formatter().integerFromString(textField->text());
    if (!delegate)
        return;
    if (textField == minimumPriceField)
        delegate->askingPriceCellDidSetMinimumPrice(this, value);
    else if (textField == maximumPriceField)
        delegate->askingPriceCellDidSetMaximumPrice(this, value);
}

bool AskingPriceCell::textFieldShouldChangeCharacters(
    platform::TextField* textField, platform::TextRange range, const QString& replacement)
{
    if (!textField)
        return false;
    const QString current = textField->text();
    // Deletions always go through; a full field takes no more characters.
    if (StringExtension::length(current) > maximumGrowableLength && !replacement.isEmpty())
        return false;
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, current.size());
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, current.size() - location);
    QString changed = current;
    changed.replace(location, length, replacement);
    // The field is written here, always as whole dollars, so the typed text itself never goes in.
    if (formatter().extractNumbers(changed).isEmpty()) {
        textField->setText(QString());
        return false;
    }
    const std::optional<qint64> value = formatter().integerFromString(changed);
    // Digits too many to be an amount (a long paste) leave the field as it was rather than wiping it.
    if (!value)
        return false;
    textField->setText(formatted(*value).value_or(QString()));
    return false;
}
