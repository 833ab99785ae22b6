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

    virtual void populateItem(const QDateTime& date, const QColor& highlightColor, const QColor& darkColor);
    void setSelected(bool selected) override;

protected:
    // The weekday's and the day number's places and sizes: the month-showing cell has its own.
    DateCollectionViewCell(const QRectF& dayFrame, double daySize, const QRectF& numberFrame, QWidget* parent);
    static VeltmoorLabel* makeLabel(const QRectF& frame, double size);
    // The texts' colour for the selection: white when selected, else the dark colour at `alpha`.
    QColor textColor(double alpha) const;
    virtual void applySelectionLook();
};
