#include "Veltmoor/ChronellPicker/FullDateCollectionViewCell.h"

#include "platform/core/DateFormatter.h"

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

constexpr double tileWidth = 75;

VeltmoorLabel* label(const QRectF& frame, double size)
{
    auto* made = new VeltmoorLabel;
    made->setFrame(frame);
    made->setFontSize(size);
    made->setTextAlignment(platform::TextAlignment::Center);
    return made;
}

QString formatted(const QDateTime& date, const QString& pattern)
{
    platform::DateFormatter formatter;
    formatter.setDateFormat(pattern);
    return formatter.string(date);
}

} // namespace

FullDateCollectionViewCell::FullDateCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    dayLabel = label(QRectF(5, 7, tileWidth - 10, 20), 10);
    numberLabel = label(QRectF(5, 20, tileWidth - 10, 40), 25);
    monthLabel = label(QRectF(5, 53, tileWidth - 10, 20), 10);
    contentView()->addSubview(monthLabel);
    contentView()->addSubview(dayLabel);
    contentView()->addSubview(numberLabel);
    contentView()->setBackgroundColor(Qt::white);
    contentView()->setCornerRadius(3);
    contentView()->setClipsToBounds(true);
    contentView()->setBorderWidth(1);
}

FullDateCollectionViewCell::~FullDateCollectionViewCell() = default;

void FullDateCollectionViewCell::populateItem(const QDateTime& date, const QColor& highlight, const QColor& dark)
{
    highlightColor = highlight;
    darkColor = dark;
    const bool selected = isSelected();
    monthLabel->setText(formatted(date, QStringLiteral("MMMM")));
    monthLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(dark, 0.5));
    dayLabel->setText(formatted(date, QStringLiteral("EEEE")).toUpper());
    dayLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(dark, 0.5));
    numberLabel->setText(formatted(date, QStringLiteral("d")));
    numberLabel->setFontColor(selected ? QColor(Qt::white) : dark);
    contentView()->setBorderColor(withAlpha(dark, 0.2));
    contentView()->setBackgroundColor(selected ? highlight : QColor(Qt::white));
}

void FullDateCollectionViewCell::setSelected(bool selected)
{
    platform::CollectionViewCell::setSelected(selected);
    applySelectionLook();
}

void FullDateCollectionViewCell::applySelectionLook()
{
    const bool selected = isSelected();
    monthLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(darkColor, 0.5));
    dayLabel->setFontColor(selected ? QColor(Qt::white) : withAlpha(darkColor, 0.5));
    numberLabel->setFontColor(selected ? QColor(Qt::white) : darkColor);
    contentView()->setBackgroundColor(selected ? highlightColor : QColor(Qt::white));
    contentView()->setBorderWidth(selected ? 0 : 1);
}
