/*
 * Lets the user pick a start and an end date from a month calendar under a strip of years.
 * loadView builds the views, the setup methods wire them to this object, and viewDidAppear selects
 * the dates it was given. A tapped day is vetted by calendarCanSelectDate, then stored by
 * calendarDidSelectDate, which moves the title control to the other end and reports the date. The
 * control's selected segment is the only record of the mode, so it exists even where it is hidden.
 * Calendar and strip follow each other through scrollYearPickerView and scrollCalendarView.
 */
#include "Veltmoor/Search/DatePickerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/RangePickerSupport.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarHeaderView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <QIcon>

namespace {

// The scene: the year strip above the calendar, with the month buttons either side of the month's name.
class DatePickerView : public platform::View
{
public:
    // The screen's safe area: the bars above and the home indicator below.
    platform::EdgeInsets safeArea;
    QPointer<platform::HorizontalPickerView> years;
    QPointer<CalendarView> calendar;
    QPointer<platform::Button> previous;
    QPointer<platform::Button> next;

protected:
    // Positions start from safeArea.top, while the bottom inset is taken off the height, so h
    // marks the lowest usable edge and not the end of the bounds.
    void layoutSubviews() override
    {
        const double w = bounds().width();
        const double h = bounds().height() - safeArea.bottom;
        const double safeTop = safeArea.top;
        const double stripHeight = 56;
        years->setFrame(QRectF(0, safeTop + 8, w, stripHeight));
        // Square days: the calendar is as tall as six rows of a seventh of its width, under its header.
        const double calendarWidth = std::min(w, 560.0);
        // A view 390 wide gives rows of 390 / 7 * 6, about 334 in all; one 1024 wide is capped at
        // 560, so the rows take 480 and left becomes 232. The first argument is the room left
        // below the strip and its gaps, so a short screen squeezes the rows instead of pushing
        // them past h.
        const double calendarHeight
            = std::min(h - safeTop - stripHeight - 16, CalendarView::Style::HeaderHeight + calendarWidth / 7 * 6);
        const double left = (w - calendarWidth) / 2;
        const double top = safeTop + stripHeight + 16;
        // With less room than the strip needs, the height above turns negative; the floor of zero
        // keeps the frame well formed.
        calendar->setFrame(QRectF(left, top, calendarWidth, std::max(0.0, calendarHeight)));
        // The buttons share the calendar's top edge and so lie over its header, 8 in from either
        // side: the 52 below is a width of 44 plus that margin.
        previous->setFrame(QRectF(left + 8, top, 44, 29));
        next->setFrame(QRectF(left + calendarWidth - 52, top, 44, 29));
    }
};

} // namespace

DatePickerViewController::DatePickerViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

// Both views hold this object as delegate and data source, so the links are cut in case a view
// outlives it. The outlets are QPointers and read as null once their view is gone, hence the
// checks.
DatePickerViewController::~DatePickerViewController()
{
    if (calendarView) {
        calendarView->dataSource = nullptr;
        calendarView->delegate = nullptr;
    }
    if (yearPickerView) {
        yearPickerView->dataSource = nullptr;
        yearPickerView->delegate = nullptr;
    }
}

void DatePickerViewController::loadView()
{
    auto* root = new DatePickerView;
    root->setBackgroundColor(Qt::white);
    root->years = new platform::HorizontalPickerView;
    root->years->setAccessibilityIdentifier(QStringLiteral("yearPickerView"));
    root->calendar = new CalendarView;
    root->previous = new platform::Button(platform::Button::Type::custom);
    root->next = new platform::Button(platform::Button::Type::custom);
    root->previous->setImage(UIImage::named(QStringLiteral("chevronLeft")).value_or(QImage()));
    root->next->setImage(UIImage::named(QStringLiteral("chevronRight")).value_or(QImage()));
    platform::Accessibility::setName(root->previous, QStringLiteral("Previous month"));
    platform::Accessibility::setName(root->next, QStringLiteral("Next month"));
    // Its bar shows the start and end dates' segments, or nothing for a single date.
    platform::Accessibility::setName(root, QStringLiteral("Dates"));
    // The button closures hold a QPointer, not a bare `this`, so a touch that arrives after the
    // controller is gone does nothing.
    QPointer<DatePickerViewController> self(this);
    root->previous->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->previousMonthButtonTouched();
    });
    root->next->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->nextMonthButtonTouched();
    });
    // Order matters: the month buttons overlap the calendar's header, so they are added after it
    // to lie on top.
    root->addSubview(root->years);
    root->addSubview(root->calendar);
    root->addSubview(root->previous);
    root->addSubview(root->next);
    // The outlets are filled here because the setup methods use them without a null check.
    yearPickerView = root->years;
    calendarView = root->calendar;
    previousMonthButton = root->previous;
    nextMonthButton = root->next;
    setView(root);
}

// layoutSubviews reads safeArea, so the current insets are handed over before the layout runs. The
// cast is needed because safeArea belongs to the scene's own class.
void DatePickerViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    if (auto* root = dynamic_cast<DatePickerView*>(view()))
        root->safeArea = safeAreaInsets();
}

// `showSingleDatePicker` and `dates` are expected to be set before this runs: the bar items and
// title are built once from the flag, and the years are worked out once from the span.
void DatePickerViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    setupLeftNavigationItem();
    setupRightNavigationItem();
    setupTitleNavigation();
    setupYearPickerView();
    setupcalendarView();
}

void DatePickerViewController::setupLeftNavigationItem()
{
    QPointer<DatePickerViewController> self(this);
    auto* close = new platform::BarButtonItem(
        RangePickerSupport::icon(QStringLiteral("x")), platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->dismissButtonTouched();
        });
    platform::Accessibility::setName(close, QStringLiteral("Close"));
    navigationItem()->setLeftBarButtonItem(close);
}

void DatePickerViewController::setupRightNavigationItem()
{
    if (showSingleDatePicker)
        return;
    QPointer<DatePickerViewController> self(this);
    auto* reset = new platform::BarButtonItem(
        RangePickerSupport::icon(QStringLiteral("refresh")), platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->refreshButtonTouched();
        });
    platform::Accessibility::setName(reset, QStringLiteral("Reset"));
    navigationItem()->setRightBarButtonItem(reset);
}

// The control is built in single-date mode as well, only hidden: currentMode() reads its segment,
// and without a mode calendarCanSelectDate refuses every day.
void DatePickerViewController::setupTitleNavigation()
{
    auto* titleView = new platform::View(QRectF(QPointF(0, 0), titleViewSize));
    // For a title of 270 by 31 a pill is 121.5 wide with a corner radius of 15.5. Half the control
    // is 135, so a pill centred on its segment leaves 6.75 free on each side.
    const QSizeF pill(titleViewSize.width() * 0.45, titleViewSize.height());
    auto makePill = [&] {
        auto* view = new platform::View(QRectF(QPointF(0, 0), pill));
        view->setBackgroundColor(UIColor::tradewindLight());
        view->setCornerRadius(pill.height() / 2);
        return view;
    };
    // Both pills start at the left edge; segmentedControlValueChanged moves each under its
    // segment.
    segmentedCntrlSelectedBgView = makePill();
    segmentedCntrlDeselectedBgView = makePill();
    segmentedCntrlDeselectedBgView->setBackgroundColor(UIColor::paleGrey());
    auto* control = new platform::SegmentedControl({ QStringLiteral("Start Date"), QStringLiteral("End Date") });
    QPointer<DatePickerViewController> self(this);
    control->addTarget(platform::ControlEvent::valueChanged, [self](platform::Control* sender) {
        if (self)
            self->segmentedControlValueChanged(sender);
    });
    control->setFrame(titleView->bounds());
    platform::TextAttributes normal;
    normal.font = UIFont::semiBoldFont(12);
    normal.foregroundColor = QColor(Qt::darkGray);
    control->setTitleTextAttributes(normal, platform::ControlState::normal);
    platform::TextAttributes selected = normal;
    selected.foregroundColor = QColor(Qt::white);
    control->setTitleTextAttributes(selected, platform::ControlState::selected);
    // The control paints no background or highlight of its own, so that the pills beneath it show
    // through and mark the selection.
    control->setTintColor(QColor(Qt::transparent));
    control->setSelectedSegmentTintColor(Qt::transparent);
    control->setBackgroundColor(Qt::transparent);
    segmentedControl = control;
    // The pills go in first and the control last, which keeps its texts above them and leaves it
    // the touches.
    titleView->addSubview(segmentedCntrlSelectedBgView);
    titleView->addSubview(segmentedCntrlDeselectedBgView);
    titleView->addSubview(control);
    navigationItem()->setTitleView(titleView);
    // Only hidden here: shown before the bar takes it, a view without a parent becomes a window of its own.
    if (showSingleDatePicker)
        titleView->setHidden(true);
    // The bar shows its title view when it lays out; the control and its pills stay hidden with it.
    for (platform::View* part : { static_cast<platform::View*>(control), segmentedCntrlSelectedBgView.data(),
             segmentedCntrlDeselectedBgView.data() })
        part->setHidden(showSingleDatePicker);
}

void DatePickerViewController::setupYearPickerView()
{
    yearPickerView->delegate = this;
    yearPickerView->dataSource = this;
    const QFont small = UIFont::named(Constants::Fonts::GloberKernedSemiBold, 19).value_or(UIFont::semiBoldFont(19));
    const QFont large = UIFont::named(Constants::Fonts::GloberKernedSemiBold, 25).value_or(UIFont::semiBoldFont(25));
    yearPickerView->font = small;
    yearPickerView->highlightedFont = large;
    // The same grey serves for both colours; half opacity sets the other years back from the
    // highlighted one.
    yearPickerView->textColor = QColor::fromRgbF(96.0 / 255, 96.0 / 255, 96.0 / 255, 0.5);
    yearPickerView->highlightedTextColor = QColor::fromRgbF(96.0 / 255, 96.0 / 255, 96.0 / 255, 1.0);
    yearPickerView->pickerViewStyle = platform::HorizontalPickerView::Style::wheel;
    yearPickerView->maskDisabled = false;
    // Comes last, so the reload finds the data source, fonts and colours already in place.
    yearPickerView->reloadData();
}

void DatePickerViewController::setupcalendarView()
{
    calendarView->delegate = this;
    calendarView->dataSource = this;
    // Only a first position: viewDidAppear scrolls again to the chosen date, or to today if the
    // mode has none.
    calendarView->setDisplayDate(platform::Clock::now(), false);
    calendarView->calendar = platform::Calendar::current();
}

// The order counts: layout, then the selections, then the mode, then the scroll that depends on
// the mode. viewDidAppearOnce is still false the first time, so dates selected here are neither
// reported nor able to close the screen.
void DatePickerViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    // The grid lays its months out on its first layout pass; the dates below need them.
    view()->layoutIfNeeded();
    calendarView->layoutIfNeeded();
    if (minimumDate)
        calendarView->selectDate(*minimumDate);
    // The end is selected only if it falls on another day than the start; for a one-day range the
    // call above has already selected that day.
    if (!Date::equalDatesWithoutTime(minimumDate, maximumDate) && maximumDate)
        calendarView->selectDate(*maximumDate);
    // Set after the selections, because a selection that comes back through calendarDidSelectDate
    // moves the segment to the other end.
    if (dateType)
        setSegmentedControl(*dateType);
    // Today is just the fallback for a mode without a date. The flag doubles as `animated`, so the
    // first appearance jumps into place and later ones glide.
    scroll(platform::Clock::now(), viewDidAppearOnce);
    // Focus is placed on the first appearance only, so coming back to the screen leaves it where
    // it was.
    if (!viewDidAppearOnce)
        focusShownDay();
    viewDidAppearOnce = true;
}

void DatePickerViewController::focusShownDay()
{
    // The day the calendar opened on: the chosen date the title's mode sets, else today, within the span.
    QDateTime day = platform::Clock::now();
    const auto mode = currentMode();
    if (mode == DateType::start && minimumDate)
        day = *minimumDate;
    else if (mode == DateType::end && maximumDate)
        day = *maximumDate;
    // std::clamp needs its lower bound not to exceed its upper one; a reversed span is turned away
    // here and gets no focus.
    if (calendarView->startDateCache > calendarView->endDateCache)
        return;
    // With a span of 10 March to 10 May, a day of 2 June becomes 10 May.
    day = std::clamp(day, calendarView->startDateCache, calendarView->endDateCache);
    calendarView->focusDate(day);
}

// ---- years

const QList<int>& DatePickerViewController::years()
{
    if (!m_years) {
        QList<int> list;
        if (!dates.isEmpty()) {
            for (int y = Date::year(dates.first()); y <= Date::year(dates.last()); ++y)
                list << y;
        }
        m_years = list;
    }
    return *m_years;
}

int DatePickerViewController::numberOfItems(platform::HorizontalPickerView*)
{
    return int(years().size());
}

QString DatePickerViewController::titleForItem(platform::HorizontalPickerView*, int item)
{
    // value() yields 0 for an index outside the list instead of failing. The spaces pad the title
    // on both sides.
    return u' ' + QString::number(years().value(item)) + u' ';
}

// Moves the calendar to the same point of another year. Returning when the year is already shown
// matters, because scrollYearPickerView selects items too: without it the strip and the calendar
// could keep setting each other off.
void DatePickerViewController::didSelectItem(platform::HorizontalPickerView*, int item)
{
    if (item < 0 || item >= years().size() || !calendarView->displayDate)
        return;
    const int year = years().at(item);
    const QDateTime shown = *calendarView->displayDate;
    if (year == Date::year(shown))
        return;
    // No date for that year means no scroll. One outside the span is pulled back by
    // scrollCalendarView.
    if (const auto target = Date::dateWithYear(shown, year))
        scrollCalendarView(*target, true);
}

// ---- mode and scrolling

std::optional<DateType> DatePickerViewController::currentMode() const
{
    if (!segmentedControl)
        return std::nullopt;
    switch (segmentedControl->selectedSegmentIndex()) {
    case 0:
        return DateType::start;
    case 1:
        return DateType::end;
    default:
        return std::nullopt;
    }
}

void DatePickerViewController::setSegmentedControl(DateType selectedType)
{
    // The index is set in code, so the handler is called directly to move the pills and scroll.
    segmentedControl->setSelectedSegmentIndex(selectedType == DateType::end ? 1 : 0);
    segmentedControlValueChanged(segmentedControl);
}

void DatePickerViewController::segmentedControlValueChanged(QObject*)
{
    const int n = segmentedControl->numberOfSegments();
    const int i = segmentedControl->selectedSegmentIndex();
    // With a control 270 wide and two segments, w is 135. Segment 0 puts the selected pill's
    // centre at 67.5 and the other's at 202.5; segment 1 swaps them. The check on n also guards
    // the division.
    if (n > 0 && i >= 0) {
        const double w = segmentedControl->frame().width() / n;
        segmentedCntrlSelectedBgView->setCenter(QPointF(w * i + w / 2, segmentedCntrlSelectedBgView->center().y()));
        segmentedCntrlDeselectedBgView->setCenter(
            QPointF(w * (n - 1 - i) + w / 2, segmentedCntrlDeselectedBgView->center().y()));
    }
    // No fallback here: if the new mode has no date yet, the calendar stays on the month in view.
    scroll(std::nullopt, viewDidAppearOnce);
}

// The current mode's chosen date wins over the fallback. With neither, nothing moves.
void DatePickerViewController::scroll(const std::optional<QDateTime>& fallback, bool animated)
{
    std::optional<QDateTime> target = fallback;
    const auto mode = currentMode();
    if (mode == DateType::start && minimumDate)
        target = minimumDate;
    else if (mode == DateType::end && maximumDate)
        target = maximumDate;
    if (!target)
        return;
    scrollCalendarView(*target, animated);
    scrollYearPickerView(*target, animated);
}

void DatePickerViewController::scrollCalendarView(const QDateTime& date, bool animated)
{
    // The buttons are set from the date asked for, before it is limited to the span.
    showMonthButtons(date);
    QDateTime shown = date;
    // For a span ending on 10 May 2025, a request for 20 August 2025 shows 10 May 2025.
    if (shown > calendarView->endDateCache)
        shown = calendarView->endDateCache;
    else if (shown < calendarView->startDateCache)
        shown = calendarView->startDateCache;
    calendarView->setDisplayDate(shown, animated);
}

void DatePickerViewController::scrollYearPickerView(const QDateTime& date, bool animated)
{
    // Also reached from calendarDidScrollToMonth, which is how the month buttons follow paging. It
    // comes before the lookup, so they are updated even if the strip lacks the year.
    showMonthButtons(date);
    const qsizetype index = years().indexOf(Date::year(date));
    if (index < 0)
        return;
    // Selecting only a different item keeps a scroll that began on the strip from selecting its
    // own year again.
    if (index != yearPickerView->selectedItem())
        yearPickerView->selectItem(int(index), animated);
}

// Hides the button that would lead out of the span. For March 2024 to May 2025, a date in March
// 2024 hides the previous button and one in May 2025 hides the next one. January 2025 shows both:
// its year is past 2024, and month 1 is below 5.
void DatePickerViewController::showMonthButtons(const QDateTime& withDate)
{
    const int m = Date::month(withDate);
    const int y = Date::year(withDate);
    const int ms = Date::month(calendarView->startDateCache);
    const int ys = Date::year(calendarView->startDateCache);
    const int me = Date::month(calendarView->endDateCache);
    const int ye = Date::year(calendarView->endDateCache);
    previousMonthButton->setHidden(y <= ys && m <= ms);
    nextMonthButton->setHidden(y >= ye && m >= me);
}

void DatePickerViewController::previousMonthButtonTouched(QObject*)
{
    calendarView->goToPreviousMonth();
}

void DatePickerViewController::nextMonthButtonTouched(QObject*)
{
    calendarView->goToNextMonth();
}

// ---- the calendar

QDateTime DatePickerViewController::startDate()
{
    // Without a span, both ends fall back to the current time; calendarCanSelectDate still refuses
    // every day then.
    return dates.isEmpty() ? platform::Clock::now() : dates.first();
}

QDateTime DatePickerViewController::endDate()
{
    return dates.isEmpty() ? platform::Clock::now() : dates.last();
}

void DatePickerViewController::calendarDidScrollToMonth(CalendarView*, const QDateTime& date)
{
    scrollYearPickerView(date, true);
}

bool DatePickerViewController::calendarCanSelectDate(CalendarView*, const QDateTime& date)
{
    // Both ends of the span are included. Whole QDateTime values are compared, so the time of day
    // counts as well.
    if (dates.isEmpty() || date < dates.first() || date > dates.last())
        return false;
    const auto mode = currentMode();
    if (!mode)
        return false;
    return canSelectDate(date, mode == DateType::start);
}

// Decides whether a tap may select `date`, and changes state on the way: it can clear one end or
// the whole range, and the handler is told of either.
bool DatePickerViewController::canSelectDate(const QDateTime& date, bool isStartDate)
{
    // Both ends on this day means a one-day range, and the tap clears just the end the mode stands
    // for. With 5 March twice in end mode, maximumDate is emptied and minimumDate stays. False
    // keeps the day from being selected anew.
    if (minimumDate == date && maximumDate == date) {
        report(std::nullopt, isStartDate);
        setMinMaxDate(std::nullopt, isStartDate);
        return false;
    }
    // A start past the end begins a new range if there was a start to replace. With 3 to 10 March,
    // tapping the 12th clears both ends, and true lets the 12th become the new start. With only
    // the end set, the tap is refused with an alert and the end is kept.
    if (isStartDate && maximumDate && *maximumDate < date) {
        if (minimumDate) {
            refreshCalendar();
            return true;
        }
        showAlert(QStringLiteral("START DATE MUST COME BEFORE END DATE"));
        return false;
    }
    // The mirror case: with 3 to 10 March in end mode, tapping the 1st clears both and makes the
    // 1st the end. With only a start set, the alert appears.
    if (!isStartDate && minimumDate && *minimumDate > date) {
        if (maximumDate) {
            refreshCalendar();
            return true;
        }
        showAlert(QStringLiteral("END DATE MUST COME AFTER START DATE"));
        return false;
    }
    return true;
}

void DatePickerViewController::showAlert(const QString& message)
{
    present(Constants::Alert(QStringLiteral("PLEASE SELECT A DIFFERENT DATE"), message, QStringLiteral("OK")), true);
}

// Stores the day under the current mode, then switches to the other end. From an empty range,
// tapping 3 March sets the start, selects "End Date" and reports (3 March, true); tapping 10 March
// then sets the end, reports it and closes the screen.
void DatePickerViewController::calendarDidSelectDate(CalendarView*, const QDateTime& date, const QList<CalendarEvent>&)
{
    const auto mode = currentMode();
    if (!mode)
        return;
    const bool isStart = mode == DateType::start;
    // The old date is copied and deselected while it is still stored. Should that come back
    // through calendarDidDeselectDate, it matches the stored date and is cleared, not taken for a
    // new choice.
    const std::optional<QDateTime> current = isStart ? minimumDate : maximumDate;
    if (current)
        calendarView->deselectDate(*current);
    setMinMaxDate(date, isStart);
    segmentedControl->setSelectedSegmentIndex(isStart ? 1 : 0);
    segmentedControlValueChanged(segmentedControl);
    // Passes the isStart read at the top, since currentMode() already names the other end here.
    dismissViewController(date, isStart);
}

void DatePickerViewController::calendarDidDeselectDate(CalendarView*, const QDateTime& date)
{
    const auto mode = currentMode();
    if (!mode)
        return;
    didDeselectDate(date, mode == DateType::start);
}

// Handles a tap on a day that is already selected. The current mode's own date is cleared and the
// screen stays open. With 3 to 10 March in end mode, tapping the 3rd makes the end the 3rd too,
// and as both ends are then set the screen closes.
void DatePickerViewController::didDeselectDate(const QDateTime& date, bool isStartDate)
{
    const std::optional<QDateTime> current = isStartDate ? minimumDate : maximumDate;
    if (current == date) {
        setMinMaxDate(std::nullopt, isStartDate);
        report(std::nullopt, isStartDate);
        return;
    }
    // Tapping the other end of the range in this mode makes a one-day range.
    setMinMaxDate(date, isStartDate);
    dismissViewController(date, isStartDate);
}

void DatePickerViewController::setMinMaxDate(const std::optional<QDateTime>& date, bool isMin)
{
    if (isMin)
        minimumDate = date;
    else
        maximumDate = date;
}

void DatePickerViewController::report(const std::optional<QDateTime>& date, bool isStartDate)
{
    if (selectionHandler)
        selectionHandler(date, isStartDate);
}

void DatePickerViewController::dismissViewController(const QDateTime& date, bool isStartDate)
{
    // Dates selected while the screen first appears are its input, not the user's choice;
    // reporting them would echo them back, and a complete range would close the screen at once.
    if (!viewDidAppearOnce)
        return;
    // Reports before closing, so the handler has the date by the time the screen goes.
    report(date, isStartDate);
    if (minimumDate && maximumDate)
        dismissButtonTouched();
}

// Empties the calendar's own selection before reloadData, so the reload finds nothing selected,
// then clears both dates and reports each end as empty. canSelectDate also uses it to start a new
// range, so a handler sees two empty reports before the new date.
void DatePickerViewController::refreshCalendar()
{
    calendarView->selectedDates.clear();
    calendarView->selectedIndexPaths.clear();
    calendarView->reloadData();
    minimumDate.reset();
    maximumDate.reset();
    report(std::nullopt, true);
    report(std::nullopt, false);
}

void DatePickerViewController::refreshButtonTouched(QObject*)
{
    refreshCalendar();
    // Both dates are empty by now, so the fallback applies: today, limited to the span.
    scroll(platform::Clock::now(), viewDidAppearOnce);
}

bool DatePickerViewController::performEscapeKeyCommand()
{
    // While the screen is still arriving or leaving, Escape is swallowed without effect, which
    // avoids closing it twice.
    if (!isBeingPresented() && !isBeingDismissed())
        dismissButtonTouched();
    return true;
}

void DatePickerViewController::dismissButtonTouched(QObject*)
{
    platform::NavigationController* navigation = navigationController();
    if (DeviceManager::sharedInstance().iPhone()) {
        // On the phone the whole navigation stack goes, or this controller alone if it has none.
        platform::ViewController* closing = navigation ? static_cast<platform::ViewController*>(navigation) : this;
        if (platform::Window* window = viewWindow()) {
            // The fade is run by the window, so the dismissal inside it is not animated. The
            // target is held weakly in case it goes before the block runs. With no window to fade,
            // the screen is dismissed directly.
            const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
            platform::AnimationOptions options;
            options.transition = fade.type;
            QPointer<platform::ViewController> target(closing);
            platform::transition(window, fade.duration, options, [target] {
                if (target)
                    target->dismiss(false, [] {});
            });
        } else {
            closing->dismiss(false, [] {});
        }
    } else if (navigation) {
        navigation->popViewController(true);
    }
}
