/*
 * Adds a third label with the month's full name to the day cell, sets the other two higher to make
 * room, and recolours it along with them on filling and on selection.
 */
#include "Veltmoor/ChronellPicker/FullDateCollectionViewCell.h"

#include "platform/core/DateFormatter.h"

namespace {

constexpr double tileWidth = 75;

} // namespace

FullDateCollectionViewCell::FullDateCollectionViewCell(QWidget* parent)
    : DateCollectionViewCell(QRectF(5, 7, tileWidth - 10, 20), 10, QRectF(5, 20, tileWidth - 10, 40), parent)
{
    monthLabel = makeLabel(QRectF(5, 53, tileWidth - 10, 20), 10);
    // Index 0 puts the month behind the number: their frames overlap, the number's ending at 60
    // and the month's starting at 53.
    contentView()->insertSubview(monthLabel, 0);
}

FullDateCollectionViewCell::~FullDateCollectionViewCell() = default;

void FullDateCollectionViewCell::populateItem(const QDateTime& date, const QColor& highlight, const QColor& dark)
{
    DateCollectionViewCell::populateItem(date, highlight, dark);
    platform::DateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("MMMM"));
    monthLabel->setText(formatter.string(date));
    monthLabel->setFontColor(textColor(0.5));
}

void FullDateCollectionViewCell::applySelectionLook()
{
    DateCollectionViewCell::applySelectionLook();
    if (monthLabel)
        monthLabel->setFontColor(textColor(0.5));
}
