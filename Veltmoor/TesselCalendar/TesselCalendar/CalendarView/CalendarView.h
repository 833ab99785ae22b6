#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarHeaderView.h"

#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarEvent.h"

#include "platform/core/Calendar.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QHash>
#include <QPointer>

#include <optional>

class CalendarDayCell;
class CalendarFlowLayout;
class CalendarView;

// The reuse identifier of the day cell.
inline const QString cellReuseIdentifier = QStringLiteral("CalendarDayCell");

// The span the calendar offers: its first and last date; the start must not lie after the end.
class CalendarViewDataSource : public platform::Delegate
{
public:
    virtual ~CalendarViewDataSource() = default;
    virtual QDateTime startDate();
    virtual QDateTime endDate();
};

// (The four calls share one Swift name, calendar(_:...); here each carries its label in its name.)
class CalendarViewDelegate : public platform::Delegate
{
public:
    virtual ~CalendarViewDelegate() = default;
    // Asked before a tapped day joins the selection (not for selectDate()/deselectDate()).
    virtual bool calendarCanSelectDate(CalendarView* calendar, const QDateTime& date);
    // The first day of the month the calendar came to rest on.
    virtual void calendarDidScrollToMonth(CalendarView* calendar, const QDateTime& date) = 0;
    // A day joined the selection, with its events.
    virtual void calendarDidSelectDate(
        CalendarView* calendar, const QDateTime& date, const QList<CalendarEvent>& events)
        = 0;
    // A day is leaving the selection (told before the lists change).
    virtual void calendarDidDeselectDate(CalendarView* calendar, const QDateTime& date);
};

// The month calendar: a header with the month's name and the weekday names over a paging grid of months, each
// six weeks of seven days, Monday first. Its own parallel selection lists hold every day selected and not yet
// deselected; taps toggle. Date arithmetic is done in `calendar` (UTC unless the owner sets another zone).
class CalendarView : public platform::View,
                     public platform::CollectionViewDataSource,
                     public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    // Appearance shared by every calendar of the process.
    struct Style
    {
        struct CellShapeOptions
        {
            enum class Kind { Bevel, Round, Square };
            Kind kind = Kind::Round;
            double radius = 0; // of Bevel
            static CellShapeOptions Bevel(double radius) { return { Kind::Bevel, radius }; }
            static CellShapeOptions Round() { return { Kind::Round, 0 }; }
            static CellShapeOptions Square() { return { Kind::Square, 0 }; }
            bool isRound() const { return kind == Kind::Round; }
        };
        static inline CellShapeOptions CellShape = CellShapeOptions::Round();
        static inline double CellBorderWidth = 1.0;
        static inline QColor CellEventColor = QColor::fromRgbF(254.0 / 255, 73.0 / 255, 64.0 / 255, 0.8);
        static inline QColor CellTextColorDefault = QColor(96, 96, 96);
        static inline QColor HeaderTextColor = QColor(96, 96, 96);
        static inline double HeaderHeight = 90.0;
    };

    // Where a month's first day stands (0 Monday ... 6 Sunday) and how many days it has.
    struct MonthInfo
    {
        int firstDay = 0;
        int daysTotal = 0;
        bool operator==(const MonthInfo&) const = default;
    };

    explicit CalendarView(QWidget* parent = nullptr);
    explicit CalendarView(const QRectF& frame, QWidget* parent = nullptr);
    ~CalendarView() override;

    platform::DelegateRef<CalendarViewDataSource> dataSource;
    platform::DelegateRef<CalendarViewDelegate> delegate;
    platform::Calendar calendar = platform::Calendar::utc();

    platform::CollectionViewFlowLayout::ScrollDirection direction() const { return m_direction; }
    void setDirection(platform::CollectionViewFlowLayout::ScrollDirection direction);

    QDateTime startDateCache;
    QDateTime endDateCache;
    QDateTime startOfMonthCache;
    std::optional<platform::IndexPath> todayIndexPath;
    std::optional<QDateTime> displayDate;
    QList<platform::IndexPath> selectedIndexPaths;
    QList<QDateTime> selectedDates;
    QHash<platform::IndexPath, QList<CalendarEvent>> eventsByIndexPath;
    QHash<int, MonthInfo> monthInfoForSection;

    const QList<CalendarEvent>& events() const { return m_events; }
    // Places the events on their days and reloads the grid on the next turn of the main loop.
    void setEvents(const QList<CalendarEvent>& events);

    CalendarHeaderView* headerView() const { return m_headerView; }
    platform::CollectionView* collectionView() const { return m_collectionView; }
    CalendarFlowLayout* flowLayout() const;

    void reloadData();
    // Pages to the date's month (when the date is within the span) and names it on the header.
    void setDisplayDate(const QDateTime& date, bool animated = false);
    void resetDisplayDate();
    QPointF scrollViewOffset(const QDateTime& date) const;
    // Grid positions (section: months from the first month; item: 0-41) and back. Positions outside a
    // month's six weeks are refused.
    std::optional<platform::IndexPath> indexPathForDate(const QDateTime& date) const;
    std::optional<QDateTime> dateFromIndexPath(const platform::IndexPath& indexPath) const;
    // Both run the tap step, which toggles.
    void selectDate(const QDateTime& date);
    void deselectDate(const QDateTime& date);
    // The focus to the day of `date`, the calendar paged to its month first: false when the day is outside the
    // span or takes no choice. A day holding the focus takes the keys: Left and Right to the day before or after,
    // Up and Down to the week before or after, Page Up and Page Down to the month before or after (the calendar
    // pages along); Return and Space choose it as a tap does, and the focus stays on it.
    bool focusDate(const QDateTime& date);
    // The day whose cell holds the focus, if one does.
    std::optional<QDateTime> focusedDate() const;
    void goToMonthWithOffet(int offset);
    void goToNextMonth();
    void goToPreviousMonth();
    std::optional<MonthInfo> getMonthInfo(const QDateTime& date) const;

    // The grid's answers (its data source and delegate).
    int numberOfSections(platform::CollectionView*) override;
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void willDisplayCell(
        platform::CollectionView*, platform::CollectionViewCell* cell, const platform::IndexPath& path) override;
    bool shouldSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void scrollViewDidEndDecelerating(platform::ScrollView*) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView*) override;

    std::optional<QDateTime> dateFromScrollViewPosition() const;
    void displayDateOnHeader(const QDateTime& date);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setup();
    QSizeF cellSize() const;
    void updateAndNotifyScrolling();
    void configure(CalendarDayCell* cell, const platform::IndexPath& path);

    platform::CollectionViewFlowLayout::ScrollDirection m_direction
        = platform::CollectionViewFlowLayout::ScrollDirection::horizontal;
    QList<CalendarEvent> m_events;
    QPointer<CalendarHeaderView> m_headerView;
    QPointer<platform::CollectionView> m_collectionView;
    // The year and month of the first month, for the month of each section.
    int m_firstYear = 1970;
    int m_firstMonth = 1;
};
