#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"

#include "platform/ui/HorizontalPickerView.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

// Which date the calendar picker's taps set; the raw value is the title control's segment. Unrelated to the
// date range screen's DateRangeType.
enum class DateType : int { start = 0, end = 1 };

// The calendar picker: a paging month calendar with a strip of years, on which the user picks a start and an
// end date (the "Start Date" / "End Date" control in the title says which a tap sets) or, in single-date mode,
// one date. Every choice goes back through `selectionHandler`; the screen closes itself once both dates are
// set, or on its close button. On the phone it is the root of a presented navigation stack and closes with the
// window's 0.2 s fade; on the tablet it is pushed and pops itself.
class DatePickerViewController : public VeltmoorViewController,
                                 public CalendarViewDataSource,
                                 public CalendarViewDelegate,
                                 public platform::HorizontalPickerViewDataSource,
                                 public platform::HorizontalPickerViewDelegate
{
    Q_OBJECT

public:
    static constexpr QSizeF titleViewSize { 270, 31 };

    explicit DatePickerViewController(QObject* parent = nullptr);
    ~DatePickerViewController() override;

    // Outlets of the scene.
    QPointer<platform::HorizontalPickerView> yearPickerView;
    QPointer<CalendarView> calendarView;
    QPointer<platform::Button> previousMonthButton;
    QPointer<platform::Button> nextMonthButton;

    // A chosen or cleared date; the flag is true for the start date.
    std::function<void(const std::optional<QDateTime>&, bool)> selectionHandler;
    // The chosen start (in single-date mode, the chosen date) and end dates: choices, not limits.
    std::optional<QDateTime> minimumDate;
    std::optional<QDateTime> maximumDate;
    // True once the first appearance has ended: later scrolls animate, and choices are reported.
    bool viewDidAppearOnce = false;
    QPointer<platform::View> segmentedCntrlSelectedBgView;
    QPointer<platform::View> segmentedCntrlDeselectedBgView;
    QPointer<platform::SegmentedControl> segmentedControl;
    // The mode to select when the screen appears.
    std::optional<DateType> dateType;
    // The selectable span: the first element is the earliest selectable date, the last the latest.
    QList<QDateTime> dates;
    bool showSingleDatePicker = false;

    // The years of the strip: those of the first and last element of `dates` and every year between.
    const QList<int>& years();
    // The mode, from the title control's selected segment.
    std::optional<DateType> currentMode() const;

    void dismissButtonTouched(QObject* sender = nullptr);
    // Escape closes the calendar as its close button does.
    bool performEscapeKeyCommand() override;
    void refreshButtonTouched(QObject* sender = nullptr);
    void segmentedControlValueChanged(QObject* sender = nullptr);
    void showMonthButtons(const QDateTime& withDate);
    void setSegmentedControl(DateType selectedType);
    void previousMonthButtonTouched(QObject* sender = nullptr);
    void nextMonthButtonTouched(QObject* sender = nullptr);

    // CalendarViewDataSource
    QDateTime startDate() override;
    QDateTime endDate() override;
    // CalendarViewDelegate
    bool calendarCanSelectDate(CalendarView* calendar, const QDateTime& date) override;
    void calendarDidScrollToMonth(CalendarView* calendar, const QDateTime& date) override;
    void calendarDidSelectDate(
        CalendarView* calendar, const QDateTime& date, const QList<CalendarEvent>& events) override;
    void calendarDidDeselectDate(CalendarView* calendar, const QDateTime& date) override;
    // The year strip
    int numberOfItems(platform::HorizontalPickerView*) override;
    QString titleForItem(platform::HorizontalPickerView*, int item) override;
    void didSelectItem(platform::HorizontalPickerView*, int item) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    void setupLeftNavigationItem();
    void setupRightNavigationItem();
    void setupTitleNavigation();
    void setupYearPickerView();
    void setupcalendarView();
    void scroll(const std::optional<QDateTime>& fallback, bool animated);
    // The keys start on the day shown as the calendar opens (its days take the arrows, the Page keys and
    // Return: CalendarView).
    void focusShownDay();
    void scrollCalendarView(const QDateTime& date, bool animated);
    void scrollYearPickerView(const QDateTime& date, bool animated);
    bool canSelectDate(const QDateTime& date, bool isStartDate);
    void didDeselectDate(const QDateTime& date, bool isStartDate);
    void setMinMaxDate(const std::optional<QDateTime>& date, bool isMin);
    void dismissViewController(const QDateTime& date, bool isStartDate);
    void refreshCalendar();
    void showAlert(const QString& message);
    void report(const std::optional<QDateTime>& date, bool isStartDate);

    std::optional<QList<int>> m_years;
};
