#pragma once

#include "Veltmoor/ChronellPicker/DateCollectionViewCell.h"

// A day of the date-and-time picker's strip when months are shown: the weekday, the day of the month large,
// and the month's name below, on the same card as the plain day.
class FullDateCollectionViewCell : public DateCollectionViewCell
{
    Q_OBJECT

public:
    explicit FullDateCollectionViewCell(QWidget* parent = nullptr);
    ~FullDateCollectionViewCell() override;

    QPointer<VeltmoorLabel> monthLabel;

    void populateItem(const QDateTime& date, const QColor& highlightColor, const QColor& darkColor) override;

protected:
    void applySelectionLook() override;
};
