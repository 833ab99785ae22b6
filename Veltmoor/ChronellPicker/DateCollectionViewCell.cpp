/*
 * Shows one day as two stacked labels on a rounded card and keeps its colours in step with the
 * selection. populateItem() stores the two colours and fills in the texts; setSelected() later
 * repaints from those stored colours, so the selection can change without the date being passed in
 * again. Both paths choose the text colour through textColor(), which reads isSelected(). A
 * subclass can hand other label frames to the protected constructor and extend
 * applySelectionLook().
 */
#include "Veltmoor/ChronellPicker/DateCollectionViewCell.h"

#include "platform/core/DateFormatter.h"

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QString formatted(const QDateTime& date, const QString& pattern)
{
    platform::DateFormatter formatter;
    formatter.setDateFormat(pattern);
    return formatter.string(date);
}

// The cells are made before the collection gives them a frame: they are laid out for the strip's 75-point
// tiles, as their frame would have said.
constexpr double tileWidth = 75;

} // namespace

// Both labels are 65 points wide, leaving 5 points free on either side of the 75-point tile.
DateCollectionViewCell::DateCollectionViewCell(QWidget* parent)
    : DateCollectionViewCell(QRectF(5, 15, tileWidth - 10, 20), 9, QRectF(5, 30, tileWidth - 10, 40), parent)
{
}

DateCollectionViewCell::DateCollectionViewCell(
    const QRectF& dayFrame, double daySize, const QRectF& numberFrame, QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    dayLabel = makeLabel(dayFrame, daySize);
    numberLabel = makeLabel(numberFrame, 25);
    contentView()->addSubview(dayLabel);
    contentView()->addSubview(numberLabel);
    contentView()->setBackgroundColor(Qt::white);
    contentView()->setCornerRadius(3);
    contentView()->setClipsToBounds(true);
    contentView()->setBorderWidth(1);
}

DateCollectionViewCell::~DateCollectionViewCell() = default;

VeltmoorLabel* DateCollectionViewCell::makeLabel(const QRectF& frame, double size)
{
    auto* label = new VeltmoorLabel;
    label->setFrame(frame);
    label->setFontSize(size);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

QColor DateCollectionViewCell::textColor(double alpha) const
{
    return isSelected() ? QColor(Qt::white) : withAlpha(darkColor, alpha);
}

void DateCollectionViewCell::populateItem(const QDateTime& date, const QColor& highlight, const QColor& dark)
{
    highlightColor = highlight;
    darkColor = dark;
    dayLabel->setText(formatted(date, QStringLiteral("EEEE")).toUpper());
    dayLabel->setFontColor(textColor(0.5));
    numberLabel->setText(formatted(date, QStringLiteral("d")));
    numberLabel->setFontColor(textColor(1));
    // The border's width is not touched here: it stays as the constructor or the last
    // setSelected() left it.
    contentView()->setBorderColor(withAlpha(dark, 0.2));
    contentView()->setBackgroundColor(isSelected() ? highlight : QColor(Qt::white));
}

void DateCollectionViewCell::setSelected(bool selected)
{
    // The base call comes first because applySelectionLook() reads isSelected(); the other way
    // round the cell would be painted for its previous state.
    platform::CollectionViewCell::setSelected(selected);
    applySelectionLook();
}

void DateCollectionViewCell::applySelectionLook()
{
    dayLabel->setFontColor(textColor(0.5));
    numberLabel->setFontColor(textColor(1));
    contentView()->setBackgroundColor(isSelected() ? highlightColor : QColor(Qt::white));
    contentView()->setBorderWidth(isSelected() ? 0 : 1);
}
