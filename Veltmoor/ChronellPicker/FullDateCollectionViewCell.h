#pragma once

#include "Veltmoor/Views/VeltmoorLabel.h"

#include "platform/ui/CollectionViewCell.h"

#include <QDateTime>
#include <QPointer>

// A day of the date-and-time picker's strip when months are shown: the weekday, the day of the month large,
// and the month's name, on a white card that fills with the highlight colour when selected.
class FullDateCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit FullDateCollectionViewCell(QWidget* parent = nullptr);
    ~FullDateCollectionViewCell() override;

    QPointer<VeltmoorLabel> monthLabel;
    QPointer<VeltmoorLabel> dayLabel;
    QPointer<VeltmoorLabel> numberLabel;
    QColor darkColor { 0, 22, 39 };
    QColor highlightColor { 0, 199, 194 };

    void populateItem(const QDateTime& date, const QColor& highlightColor, const QColor& darkColor);
    void setSelected(bool selected) override;

private:
    void applySelectionLook();
};
