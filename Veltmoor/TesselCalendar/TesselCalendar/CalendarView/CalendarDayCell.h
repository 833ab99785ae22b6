#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

namespace platform {
class Label;
class View;
} // namespace platform

// One day position of the month grid: the day number on a round background, a teal look for today and for
// selected days, and one dot when the day has events. The flags restyle the cell at every assignment.
class CalendarDayCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit CalendarDayCell(QWidget* parent = nullptr);
    ~CalendarDayCell() override;

    int eventsCount() const { return m_eventsCount; }
    void setEventsCount(int count);
    bool isToday() const { return m_isToday; }
    void setIsToday(bool today);
    void setSelected(bool selected) override;

    platform::Label* textLabel() const { return m_textLabel; }
    platform::View* dotsView() const { return m_dotsView; }
    platform::View* bgView() const { return m_bgView; }

    // "<DayCell (text:"17")>"; a single space stands for no text.
    QString description() const;

protected:
    void layoutSubviews() override;

private:
    int m_eventsCount = 0;
    bool m_isToday = false;
    QPointer<platform::Label> m_textLabel;
    QPointer<platform::View> m_dotsView;
    QPointer<platform::View> m_bgView;
};
