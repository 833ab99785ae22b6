#pragma once

#include "Veltmoor/Views/VeltmoorLabel.h"

#include "platform/ui/CollectionViewCell.h"

#include <QDateTime>
#include <QPointer>

// A day of the date-and-time picker's strip: the weekday over the day of the month on a white tile that fills
// with the picker's highlight colour when selected.
class DateCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit DateCollectionViewCell(QWidget* parent = nullptr);
    ~DateCollectionViewCell() override;

    QPointer<VeltmoorLabel> dayLabel;
    QPointer<VeltmoorLabel> numberLabel;
    QColor darkColor { 0, 22, 39 };
    QColor highlightColor { 0, 199, 194 };

    void populateItem(const QDateTime& date, const QColor& highlightColor, const QColor& darkColor);
    void setSelected(bool selected) override;

private:
    void applySelectionLook();
};
