#include "Veltmoor/ChronellPicker/DateCollectionViewCell.h"

#include "platform/core/DateFormatter.h"

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// The cells are made before the collection gives them a frame: they are laid out for the strip's 75-point
// tiles, as their frame would have said.
constexpr double tileWidth = 75;

} // namespace

DateCollectionViewCell::DateCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    dayLabel = new VeltmoorLabel;
    dayLabel->setFrame(QRectF(5, 15, tileWidth - 10, 20));
    dayLabel->setFontSize(9);
    dayLabel->setTextAlignment(platform::TextAlignment::Center);
    numberLabel = new VeltmoorLabel;
    numberLabel->setFrame(QRectF(5, 30, tileWidth - 10, 40));
    numberLabel->setFontSize(25);
    numberLabel->setTextAlignment(platform::TextAlignment::Center);
    contentView()->addSubview(dayLabel);
    contentView()->addSubview(numberLabel);
    contentView()->setBackgroundColor(Qt::white);
    contentView()->setCornerRadius(3);
    contentView()->setClipsToBounds(true);
    contentView()->setBorderWidth(1);
}

DateCollectionViewCell::~DateCollectionViewCell() = default;

void DateCollectionViewCell::populateItem(const QDateTime& date, const QColor& highlight, const QColor& dark)
{
    highlightColor = highlight;
    darkColor = dark;
    const bool selected = isSelected();
    platform::DateFormatter weekday;
    weekday.setDateFormat(QStringLiteral("EEEE"));
    dayLabel->setText(weekday.string(date).toUpper());
    dayLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(dark, 0.5));
    platform::DateFormatter day;
    day.setDateFormat(QStringLiteral("d"));
    numberLabel->setText(day.string(date));
    numberLabel->setFontColor(selected ? QColor(Qt::white) : dark);
    contentView()->setBorderColor(withAlpha(dark, 0.2));
    contentView()->setBackgroundColor(selected ? highlight : QColor(Qt::white));
}

void DateCollectionViewCell::setSelected(bool selected)
{
    platform::CollectionViewCell::setSelected(selected);
    applySelectionLook();
}

void DateCollectionViewCell::applySelectionLook()
{
    const bool selected = isSelected();
    dayLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(darkColor, 0.5));
    numberLabel->setFontColor(selected ? QColor(Qt::white) : darkColor);
    contentView()->setBackgroundColor(selected ? highlightColor : QColor(Qt::white));
    contentView()->setBorderWidth(selected ? 0 : 1);
}
