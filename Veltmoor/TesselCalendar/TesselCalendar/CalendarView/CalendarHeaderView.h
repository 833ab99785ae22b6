#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Label;
}

// The strip above the month grid: the month's name across the top and, in the lower half, the weekday names
// Monday to Sunday over the grid's columns. The calendar writes the month name.
class CalendarHeaderView : public platform::View
{
    Q_OBJECT

public:
    explicit CalendarHeaderView(QWidget* parent = nullptr);
    ~CalendarHeaderView() override;

    // Made on first use.
    platform::Label* monthLabel();
    platform::View* dayLabelContainerView();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_monthLabel;
    QPointer<platform::View> m_dayLabelContainerView;
};
