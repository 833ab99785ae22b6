/*
 * Runs a paging month grid as that grid's own data source and delegate. A reload must pass through
 * numberOfSections, which reads the span and fixes the first month, and numberOfItems, which
 * records where each month starts; the conversions between dates and grid positions rest on both.
 * Cells are then filled by configure from the selection lists, the events by position and today's
 * place. Taps and selectDate meet in didSelectItem, which changes the selection, tells the
 * delegate and reloads. Paging ends in displayDateOnHeader, which also keeps the date that a new
 * layout scrolls back to.
 */
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarDayCell.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarFlowLayout.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarHeaderView.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Label.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>

#include <cmath>

using platform::IndexPath;

// A source that overrides neither bound offers only the present moment, which yields a single
// section, the current month.
QDateTime CalendarViewDataSource::startDate()
{
    return platform::Clock::now();
}

QDateTime CalendarViewDataSource::endDate()
{
    return platform::Clock::now();
}

bool CalendarViewDelegate::calendarCanSelectDate(CalendarView*, const QDateTime&)
{
    return true;
}

void CalendarViewDelegate::calendarDidDeselectDate(CalendarView*, const QDateTime&) { }

CalendarView::CalendarView(QWidget* parent)
    : platform::View(parent)
{
    // Stand in until numberOfSections reads the real span. Until then startOfMonthCache is not the
    // first of a month.
    const QDateTime now = platform::Clock::now();
    startDateCache = now;
    endDateCache = now;
    startOfMonthCache = now;
    setup();
}

CalendarView::CalendarView(const QRectF& frame, QWidget* parent)
    : CalendarView(parent)
{
    // setup() has already run with the earlier frame; layoutSubviews computes the item size again
    // from the current one.
    setFrame(frame);
}

CalendarView::~CalendarView()
{
    // The grid holds plain callbacks into this object and may still exist while the base classes
    // are torn down, so it is detached before the members go.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void CalendarView::setup()
{
    setClipsToBounds(true);
    m_headerView = new CalendarHeaderView;
    addSubview(m_headerView);
    auto layout = std::make_unique<CalendarFlowLayout>();
    layout->setScrollDirection(m_direction);
    layout->setSectionInset(platform::EdgeInsets());
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(cellSize());
    m_collectionView = new platform::CollectionView(std::move(layout));
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setBackgroundColor(Qt::transparent);
    // The grid itself marks one day at most; several chosen days live in selectedIndexPaths, from
    // which configure paints them.
    m_collectionView->setAllowsMultipleSelection(false);
    m_collectionView->registerCellClass<CalendarDayCell>(cellReuseIdentifier);
    addSubview(m_collectionView);
}

CalendarFlowLayout* CalendarView::flowLayout() const
{
    // The cast holds because setup() installs a CalendarFlowLayout; giving the grid a layout of
    // another type would break it.
    return m_collectionView ? static_cast<CalendarFlowLayout*>(m_collectionView->collectionViewLayout()) : nullptr;
}

QSizeF CalendarView::cellSize() const
{
    // Seven columns and six rows fill the area under the header: a 350 by 390 frame with a header
    // of 90 gives 50 by 50. A frame lower than the header gives height 0, not a negative one.
    return QSizeF(frame().width() / 7.0, std::max(0.0, frame().height() - Style::HeaderHeight) / 6.0);
}

void CalendarView::setDirection(platform::CollectionViewFlowLayout::ScrollDirection direction)
{
    // Kept beside the layout's own direction because scrollViewOffset and
    // dateFromScrollViewPosition choose their axis from it; the two must agree.
    m_direction = direction;
    if (CalendarFlowLayout* layout = flowLayout())
        layout->setScrollDirection(direction);
    reloadData();
}

// The order matters: the grid's frame and item size come first, then its layout, and the scroll
// offset last. Offsets are whole pages in pixels, so a resize makes the old one wrong: section 3
// lies at 1050 with pages 350 wide, but at 1200 with pages 400 wide.
void CalendarView::layoutSubviews()
{
    const double w = frame().width();
    m_headerView->setFrame(QRectF(0, 0, w, Style::HeaderHeight));
    m_collectionView->setFrame(
        QRectF(0, Style::HeaderHeight, w, std::max(0.0, frame().height() - Style::HeaderHeight)));
    flowLayout()->setItemSize(cellSize());
    m_collectionView->layoutIfNeeded();
    resetDisplayDate();
}

void CalendarView::reloadData()
{
    if (m_collectionView)
        m_collectionView->reloadData();
}

void CalendarView::setEvents(const QList<CalendarEvent>& events)
{
    m_events = events;
    eventsByIndexPath.clear();
    // Only the start date counts, so an event of several days is listed on its first day. One
    // whose start has no grid position stays in events() but is not put on the grid. Events of the
    // same day keep their order in the list.
    for (const CalendarEvent& event : events) {
        if (const auto path = indexPathForDate(event.startDate))
            eventsByIndexPath[*path].append(event);
    }
    platform::dispatchMain(this, [this] { reloadData(); });
}

// ---- dates and positions

std::optional<CalendarView::MonthInfo> CalendarView::getMonthInfo(const QDateTime& date) const
{
    const auto weekday = calendar.component(platform::Calendar::Weekday, date);
    const auto days = calendar.daysInMonth(date);
    if (!weekday || !days)
        return std::nullopt;
    // Turns a weekday counted from Sunday as 1 into one counted from Monday as 0: Sunday gives (0
    // + 6) % 7 = 6, Monday (1 + 6) % 7 = 0. The weekday is that of `date` itself, so it describes
    // the month only when `date` is its first day.
    return MonthInfo { ((*weekday - 1) + 6) % 7, *days };
}

std::optional<QDateTime> CalendarView::dateFromIndexPath(const IndexPath& indexPath) const
{
    // Filled by numberOfItems; a section the grid has not asked about yet has no dates.
    const auto info = monthInfoForSection.find(indexPath.section);
    if (info == monthInfoForSection.end())
        return std::nullopt;
    platform::DateComponents amounts;
    amounts.month = indexPath.section;
    // Days are counted from the first of the month. With firstDay 2 (a Wednesday), item 2 adds 0
    // days and is the 1st, while item 0 adds -2 and falls in the month before. Places outside the
    // month therefore have dates too, and configure has to tell them apart.
    amounts.day = indexPath.item() - info->firstDay;
    return calendar.dateByAdding(amounts, startOfMonthCache);
}

std::optional<IndexPath> CalendarView::indexPathForDate(const QDateTime& date) const
{
    // The inverse of dateFromIndexPath: whole months from the first month become the section, the
    // days left over the item. From 1 March to 15 April is 1 month and 14 days; if that month has
    // firstDay 2, the item is 16, which is column 2 of row 2.
    const platform::DateComponents difference
        = calendar.components(platform::Calendar::Month | platform::Calendar::Day, startOfMonthCache, date);
    if (!difference.month || !difference.day)
        return std::nullopt;
    const auto info = monthInfoForSection.find(*difference.month);
    if (info == monthInfoForSection.end())
        return std::nullopt;
    const int item = *difference.day + info->firstDay;
    // Only the six weeks the month's page shows have positions.
    if (item < 0 || item > 41)
        return std::nullopt;
    return IndexPath(*difference.month, item);
}

QPointF CalendarView::scrollViewOffset(const QDateTime& date) const
{
    const auto path = indexPathForDate(date);
    // A date without a position leads to the first page.
    if (!path || !m_collectionView)
        return QPointF(0, 0);
    if (m_direction == platform::CollectionViewFlowLayout::ScrollDirection::horizontal)
        return QPointF(path->section * m_collectionView->frame().width(), 0);
    return QPointF(0, path->section * m_collectionView->frame().height());
}

void CalendarView::setDisplayDate(const QDateTime& date, bool animated)
{
    // Both ends belong to the span, and the comparison includes the time of day. A date outside
    // changes neither the page nor the header.
    if (date < startDateCache || date > endDateCache)
        return;
    m_collectionView->setContentOffset(scrollViewOffset(date), animated);
    // Moves displayDate at once, even while an animation is still running.
    displayDateOnHeader(date);
}

void CalendarView::resetDisplayDate()
{
    // Empty until a month has first been named on the header; the offset is then left as it is.
    if (displayDate)
        m_collectionView->setContentOffset(scrollViewOffset(*displayDate), false);
}

void CalendarView::selectDate(const QDateTime& date)
{
    const auto path = indexPathForDate(date);
    if (!path)
        return;
    // Marks the cell in the grid without scrolling to it; the calendar's own lists and the
    // delegate are served by the call that follows.
    m_collectionView->selectItem(*path, false, platform::CollectionView::ScrollPosition::none);
    didSelectItem(m_collectionView, *path);
}

void CalendarView::deselectDate(const QDateTime& date)
{
    const auto path = indexPathForDate(date);
    if (!path)
        return;
    m_collectionView->deselectItem(*path, false);
    didSelectItem(m_collectionView, *path);
}

void CalendarView::goToMonthWithOffet(int offset)
{
    // The count starts from displayDate, which setDisplayDate moves before its animation ends, so
    // two quick calls from March aim at May. A target outside the span leaves the page where it
    // is.
    if (!displayDate)
        return;
    if (const auto target = calendar.dateByAdding(platform::Calendar::Month, offset, *displayDate))
        setDisplayDate(*target, true);
}

bool CalendarView::focusDate(const QDateTime& date)
{
    if (!m_collectionView || date < startDateCache || date > endDateCache)
        return false;
    const auto path = indexPathForDate(date);
    if (!path)
        return false;
    const auto shown = dateFromScrollViewPosition();
    // The year is compared as well, since the same month of another year is a different page.
    if (!shown || calendar.component(platform::Calendar::Month, *shown) != calendar.component(platform::Calendar::Month, date)
        || calendar.component(platform::Calendar::Year, *shown) != calendar.component(platform::Calendar::Year, date)) {
        // The jump is not animated, so the target page can be laid out right away and its cell
        // exists to take the focus. The header and the delegate are then told by hand.
        m_collectionView->setContentOffset(scrollViewOffset(date), false);
        m_collectionView->layoutIfNeeded();
        updateAndNotifyScrolling();
    }
    // Needed also when the month is already shown: after a reload the cells may not have been made
    // again yet.
    m_collectionView->layoutIfNeeded();
    platform::CollectionViewCell* cell = m_collectionView->cellForItem(*path);
    if (!cell || cell->isHidden() || !cell->isUserInteractionEnabled())
        return false;
    cell->setFocus(Qt::OtherFocusReason);
    return true;
}

std::optional<QDateTime> CalendarView::focusedDate() const
{
    auto* cell = qobject_cast<platform::CollectionViewCell*>(QApplication::focusWidget());
    // The focus widget is the application's, so it may be a cell of another grid; only a
    // descendant of this one counts.
    if (!cell || !m_collectionView || !m_collectionView->isAncestorOf(cell))
        return std::nullopt;
    const auto path = m_collectionView->indexPathForCell(cell);
    return path ? dateFromIndexPath(*path) : std::nullopt;
}

bool CalendarView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return platform::View::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with one of these modifiers keep their usual handling. The keypad modifier is not in
    // the list, so arrows from the keypad move the focus too.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return platform::View::eventFilter(watched, event);
    const std::optional<QDateTime> day = focusedDate();
    if (!day)
        return platform::View::eventFilter(watched, event);
    std::optional<QDateTime> next;
    switch (key->key()) {
    case Qt::Key_Left:
        next = calendar.dateByAdding(platform::Calendar::Day, -1, *day);
        break;
    case Qt::Key_Right:
        next = calendar.dateByAdding(platform::Calendar::Day, 1, *day);
        break;
    case Qt::Key_Up:
        // One row of the grid is one week.
        next = calendar.dateByAdding(platform::Calendar::Day, -7, *day);
        break;
    case Qt::Key_Down:
        next = calendar.dateByAdding(platform::Calendar::Day, 7, *day);
        break;
    case Qt::Key_PageUp:
        next = calendar.dateByAdding(platform::Calendar::Month, -1, *day);
        break;
    case Qt::Key_PageDown:
        next = calendar.dateByAdding(platform::Calendar::Month, 1, *day);
        break;
    default:
        return platform::View::eventFilter(watched, event);
    }
    // Beyond the span's ends the focus stays.
    if (next)
        focusDate(*next);
    // The key is consumed even when the focus could not move, so the cell does not handle it as
    // well.
    return true;
}

void CalendarView::goToNextMonth()
{
    goToMonthWithOffet(1);
}

void CalendarView::goToPreviousMonth()
{
    goToMonthWithOffet(-1);
}

// ---- the grid's data source

int CalendarView::numberOfSections(platform::CollectionView*)
{
    if (!dataSource)
        return 0;
    // Read again at every load, so a changed span takes effect with reloadData().
    startDateCache = dataSource->startDate();
    endDateCache = dataSource->endDate();
    if (startDateCache > endDateCache) {
        // A programming error of the data source; the calendar shows nothing rather than end the program.
        DebugManager::debug(QStringLiteral("Start date cannot be later than end date."));
        return 0;
    }
    platform::DateComponents first = calendar.components(
        platform::Calendar::Era | platform::Calendar::Year | platform::Calendar::Month, startDateCache);
    // Sections are whole months counted from this date; starting from the span's own day would
    // shift every position.
    first.day = 1;
    first.hour = 0;
    first.minute = 0;
    first.second = 0;
    if (const auto start = calendar.date(first))
        startOfMonthCache = *start;
    // Plain numbers for numberOfItems, which works out each month without `calendar` or a time
    // zone.
    m_firstYear = first.year.value_or(1970);
    m_firstMonth = first.month.value_or(1);
    const QDateTime today = platform::Clock::now();
    if (startOfMonthCache <= today && today <= endDateCache) {
        // The item stored here is the number of days since the first, not a grid place: the 17th
        // gives 16. configure adds the month's firstDay, so with firstDay 2 today stands at place
        // 18.
        const platform::DateComponents difference
            = calendar.components(platform::Calendar::Month | platform::Calendar::Day, startOfMonthCache, today);
        if (difference.month && difference.day)
            todayIndexPath = IndexPath(*difference.month, *difference.day);
    }
    const auto months = calendar.components(platform::Calendar::Month, startDateCache, endDateCache).month;
    return months.value_or(0) + 1;
}

int CalendarView::numberOfItems(platform::CollectionView*, int section)
{
    // The month `section` months after the first, in plain calendar arithmetic: which weekday it starts on
    // and how long it is depend on its year and month alone.
    const QDate month = QDate(m_firstYear, m_firstMonth, 1).addMonths(section);
    if (!month.isValid())
        return 0;
    // A side effect that dateFromIndexPath, indexPathForDate and configure depend on. March 2026
    // starts on a Sunday, so it is recorded as firstDay 6 with 31 days.
    monthInfoForSection.insert(section, MonthInfo { month.dayOfWeek() - 1, month.daysInMonth() });
    // Six full weeks for every month: 31 days starting on a Sunday reach over 6 + 31 = 37 places,
    // more than five weeks hold.
    return 42;
}

platform::CollectionViewCell* CalendarView::cellForItem(platform::CollectionView* view, const IndexPath& path)
{
    // The cast relies on setup() registering CalendarDayCell under this same identifier.
    auto* cell = static_cast<CalendarDayCell*>(view->dequeueReusableCell(cellReuseIdentifier, path));
    if (!cell)
        return nullptr;
    configure(cell, path);
    // Its keys, while it holds the focus (once for each cell: a second install changes nothing).
    cell->removeEventFilter(this);
    cell->installEventFilter(this);
    // Making the very first cell stands for a scroll that has ended, so the header and the
    // delegate learn the month in view after a load without anyone scrolling.
    if (path.section == 0 && path.item() == 0)
        scrollViewDidEndDecelerating(view);
    return cell;
}

void CalendarView::willDisplayCell(platform::CollectionView*, platform::CollectionViewCell* cell, const IndexPath& path)
{
    // The grid puts its own selection, visibility and alpha on a cell after handing it out; the calendar's
    // own selection list and dimming decide.
    if (auto* day = qobject_cast<CalendarDayCell*>(cell))
        configure(day, path);
}

namespace {

const platform::DateFormatter& spokenDay()
{
    // Built on the first call and then shared, as configure asks for it cell by cell. In English
    // it gives text such as "Tuesday, March 17, 2026".
    static const platform::DateFormatter formatter(QStringLiteral("EEEE, MMMM d, yyyy"));
    return formatter;
}

} // namespace

// Runs both when a cell is handed out and just before it is shown. Cells are reused, so text and
// visibility are set in both branches; otherwise those of the previous day would remain.
void CalendarView::configure(CalendarDayCell* cell, const IndexPath& path)
{
    const auto info = monthInfoForSection.find(path.section);
    if (info == monthInfoForSection.end())
        return;
    const int item = path.item();
    // The upper end is excluded: with firstDay 2 and 30 days, items 2 to 31 carry the numbers 1 to
    // 30.
    if (item >= info->firstDay && item < info->firstDay + info->daysTotal) {
        cell->textLabel()->setFont(UIFont::semiBoldFont(15));
        cell->textLabel()->setText(QString::number(item - info->firstDay + 1));
        cell->setHidden(false);
    } else {
        cell->textLabel()->setText(QString());
        cell->setHidden(true);
    }
    // Must come before setIsToday, which reads the selection and paints over it. The other way
    // round, an unselected today would lose its white background and accent text.
    cell->setSelected(selectedIndexPaths.contains(path));
    if (todayIndexPath)
        cell->setIsToday(todayIndexPath->section == path.section && todayIndexPath->item() + info->firstDay == item);
    // A place without events yields an empty list, hence 0 and no dot.
    cell->setEventsCount(int(eventsByIndexPath.value(path).size()));
    const auto date = dateFromIndexPath(path);
    // A reader hears the whole day, not its number alone.
    const bool inMonth = item >= info->firstDay && item < info->firstDay + info->daysTotal;
    platform::Accessibility::setName(cell, date && inMonth ? spokenDay().string(*date) : QString());
    // A day outside the span is dimmed and takes no touch: it looks and acts as a day that cannot be chosen.
    const bool inSpan = date && startDateCache <= *date && *date <= endDateCache;
    cell->setAlpha(inSpan ? 1.0 : 0.6);
    // A place of the grid before the first day or after the last shows no day and chooses none.
    cell->setUserInteractionEnabled(inSpan && inMonth);
}

// ---- the grid's delegate

bool CalendarView::shouldSelectItem(platform::CollectionView*, const IndexPath& path)
{
    const auto date = dateFromIndexPath(path);
    if (!date)
        return false;
    return delegate ? delegate->calendarCanSelectDate(this, *date) : true;
}

// Toggles one day. Index i of selectedIndexPaths and of selectedDates means the same day, so the
// two lists are appended to and cut together.
void CalendarView::didSelectItem(platform::CollectionView*, const IndexPath& path)
{
    const auto date = dateFromIndexPath(path);
    if (!date)
        return;
    if (selectedIndexPaths.contains(path)) {
        if (delegate)
            delegate->calendarDidDeselectDate(this, *date);
        // The delegate may have changed the selection meanwhile: look the day up again.
        const qsizetype index = selectedIndexPaths.indexOf(path);
        if (index >= 0) {
            selectedIndexPaths.removeAt(index);
            // Both lists are public, so the second may be shorter than the first.
            if (index < selectedDates.size())
                selectedDates.removeAt(index);
        }
    } else {
        selectedIndexPaths.append(path);
        selectedDates.append(*date);
        // A list of its own, so the delegate can replace the calendar's events during the call.
        const QList<CalendarEvent> events = eventsByIndexPath.value(path);
        if (delegate)
            delegate->calendarDidSelectDate(this, *date, events);
    }
    // The grid is made again; a day chosen by a key (Return, Space) keeps the focus, unless the choice closed
    // the calendar.
    const std::optional<QDateTime> focused = focusedDate();
    reloadData();
    if (focused && isVisible())
        focusDate(*focused);
}

void CalendarView::scrollViewDidEndDecelerating(platform::ScrollView*)
{
    updateAndNotifyScrolling();
}

// After an animated setDisplayDate, displayDate changes here from the requested day to the first
// of the month reached.
void CalendarView::scrollViewDidEndScrollingAnimation(platform::ScrollView*)
{
    updateAndNotifyScrolling();
}

void CalendarView::updateAndNotifyScrolling()
{
    const auto date = dateFromScrollViewPosition();
    if (!date)
        return;
    displayDateOnHeader(*date);
    if (delegate)
        delegate->calendarDidScrollToMonth(this, *date);
}

std::optional<QDateTime> CalendarView::dateFromScrollViewPosition() const
{
    const bool horizontal = m_direction == platform::CollectionViewFlowLayout::ScrollDirection::horizontal;
    const QPointF offset = m_collectionView->contentOffset();
    const double extent = horizontal ? m_collectionView->bounds().width() : m_collectionView->bounds().height();
    // The position in pages, rounded down below: offset 1050 with pages of 350 is 3, the fourth
    // month, and 1200 during a swipe is about 3.43 and still counts as 3.
    const double position = extent > 0 ? (horizontal ? offset.x() : offset.y()) / extent : 0;
    // A zero page or a position that is no number means the first month.
    const int n = std::isfinite(position) ? std::max(0, int(std::floor(position))) : 0;
    return calendar.dateByAdding(platform::Calendar::Month, n, startOfMonthCache);
}

void CalendarView::displayDateOnHeader(const QDateTime& date)
{
    const int month = calendar.component(platform::Calendar::Month, date).value_or(1);
    const QStringList symbols = platform::DateFormatter().monthSymbols();
    // Brings the month into 0 to 11 whatever its value: 3 gives 2, and 0 gives (-1 + 12) % 12 =
    // 11.
    const QString name = symbols.value(((month - 1) % 12 + 12) % 12);
    m_headerView->monthLabel()->setText(name.toUpper());
    // The starting point for goToMonthWithOffet and for the scroll position restored after a
    // layout.
    displayDate = date;
}
