/*
 * Shows a date, a time or both as wheels of a child picker and keeps m_date in step with them.
 * rebuild() chooses the columns for the mode and locale, and the adapter answers the picker from
 * those columns. syncWheels turns m_date into rows and dateFromWheels turns rows back into a date,
 * so both have to agree with the row numbering in title(). A turn by the user ends in userChanged,
 * which clamps the result, moves the wheels to it and reports a change.
 */
#include "platform/ui/DatePicker.h"

#include "platform/ui/PickerView.h"
#include "platform/core/Clock.h"

namespace platform {

// Bridges the picker's callbacks to the owner, translating a component index into a Column through
// m_columns. The index therefore means something different after each rebuild that changes the
// columns.
struct DatePicker::Adapter : PickerViewDataSource, PickerViewDelegate
{
    DatePicker* owner;
    explicit Adapter(DatePicker* o)
        : owner(o)
    {
    }
    int numberOfComponents(PickerView*) override { return int(owner->m_columns.size()); }
    int numberOfRows(PickerView*, int component) override { return owner->rowCount(owner->m_columns.value(component)); }
    QString titleForRow(PickerView*, int row, int component) override
    {
        return owner->title(owner->m_columns.value(component), row);
    }
    double widthForComponent(PickerView*, int component) override
    {
        switch (owner->m_columns.value(component)) {
        case Column::month:
            return owner->m_mode == Mode::date ? 0 : 110;
        case Column::day:
            return 56;
        case Column::year:
            return 80;
        case Column::dayInRange:
            return 0;
        case Column::hour:
        case Column::minute:
            return 52;
        case Column::meridiem:
            return 56;
        }
        return 0;
    }
    void didSelectRow(PickerView*, int, int) override { owner->userChanged(); }
};

DatePicker::DatePicker(QWidget* parent)
    : Control(parent)
    , m_adapter(std::make_unique<Adapter>(this))
    , m_date(Clock::now())
{
    m_picker = new PickerView(this);
    m_picker->show();
    QTime t = m_date.time();
    // Drops seconds, which no wheel can show: dateFromWheels builds whole minutes, so leftover
    // seconds would make an unmoved date compare as changed.
    m_date.setTime(QTime(t.hour(), t.minute()));
    rebuild();
    resize(320, int(PickerView::defaultHeight));
}

// The picker is a child widget, deleted by the base destructor after m_adapter is gone, so it has
// to let go of the adapter here.
DatePicker::~DatePicker()
{
    m_picker->setDataSource(nullptr);
    m_picker->setDelegate(nullptr);
}

void DatePicker::setMode(Mode mode)
{
    m_mode = mode;
    rebuild();
}

// Ignores an invalid date and clamps a valid one to the limits. It sends no valueChanged itself;
// that is left to userChanged.
void DatePicker::setDate(const QDateTime& date, bool animated)
{
    if (!date.isValid())
        return;
    m_date = clamped(date);
    syncWheels(animated);
}

void DatePicker::setMinimumDate(const std::optional<QDateTime>& date)
{
    // An absent or invalid date removes the limit. The rebuild then brings m_date within the new
    // limits and recounts the rows.
    m_minimum = date && date->isValid() ? date : std::nullopt;
    rebuild();
}

void DatePicker::setMaximumDate(const std::optional<QDateTime>& date)
{
    m_maximum = date && date->isValid() ? date : std::nullopt;
    rebuild();
}

void DatePicker::setLocale(const QLocale& locale)
{
    m_locale = locale;
    rebuild();
}

void DatePicker::setMinuteInterval(int minutes)
{
    // The interval has to divide 60 so that the rows fill the hour evenly: 15 gives four rows, 00
    // to 45, while 25 is refused and the old interval stays.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0)
        return;
    m_minuteInterval = minutes;
    rebuild();
}

bool DatePicker::uses12HourClock() const
{
    const QString f = m_locale.timeFormat(QLocale::ShortFormat);
    // The letter "a" in a Qt time format belongs to the AM/PM marker, as in "h:mm AP"; a format
    // such as "HH:mm" has none.
    return f.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

void DatePicker::rebuild()
{
    m_columns.clear();
    if (m_mode == Mode::date) {
        // The locale's own order of day, month and year.
        const QString f = m_locale.dateFormat(QLocale::ShortFormat);
        // Sorting by where each letter first appears gives the column order: "M/d/yy" has M at 0,
        // d at 2 and y at 4, so month, day, year; "dd.MM.yy" gives day, month, year.
        QList<std::pair<qsizetype, Column>> order {
            { f.indexOf(QLatin1Char('M')), Column::month },
            { f.indexOf(QLatin1Char('d')), Column::day },
            { f.indexOf(QLatin1Char('y')), Column::year },
        };
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& p : order)
            m_columns.append(p.second);
    } else {
        if (m_mode == Mode::dateAndTime)
            m_columns.append(Column::dayInRange);
        m_columns.append(Column::hour);
        m_columns.append(Column::minute);
        if (uses12HourClock())
            m_columns.append(Column::meridiem);
    }
    m_picker->setDataSource(m_adapter.get());
    m_picker->setDelegate(m_adapter.get());
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column col = m_columns.at(c);
        m_picker->setWraps(
            col == Column::month || col == Column::day || col == Column::hour || col == Column::minute, c);
    }
    // Runs after m_columns is filled, as the adapter answers row counts and titles from it. The
    // wheels are set last, from the clamped date.
    m_picker->reloadAllComponents();
    m_date = clamped(m_date);
    syncWheels(false);
}

int DatePicker::firstYear() const
{
    return m_minimum ? m_minimum->date().year() : 1900;
}

int DatePicker::lastYear() const
{
    return m_maximum ? m_maximum->date().year() : 2100;
}

QDate DatePicker::firstDay() const
{
    // Without a minimum the range is counted from m_date, so the current day sits at row 1000.
    return m_minimum ? m_minimum->date() : m_date.date().addDays(-1000);
}

int DatePicker::dayCount() const
{
    const QDate last = m_maximum ? m_maximum->date() : m_date.date().addDays(1000);
    // Both ends count, hence the + 1: with no limits, 1000 days either side make 2001 rows. A
    // maximum before the first day still leaves one row.
    return int(std::max<qint64>(1, firstDay().daysTo(last) + 1));
}

int DatePicker::rowCount(Column column) const
{
    switch (column) {
    case Column::month:
        return 12;
    case Column::day:
        // Fixed at 31 whatever the month; dateFromWheels trims a day the month lacks.
        return 31;
    case Column::year:
        return std::max(1, lastYear() - firstYear() + 1);
    case Column::dayInRange:
        return dayCount();
    case Column::hour:
        return uses12HourClock() ? 12 : 24;
    case Column::minute:
        return 60 / m_minuteInterval;
    case Column::meridiem:
        return 2;
    }
    return 0;
}

QString DatePicker::title(Column column, int row) const
{
    switch (column) {
    case Column::month:
        return m_locale.standaloneMonthName(row + 1, QLocale::LongFormat);
    case Column::day:
        return QString::number(row + 1);
    case Column::year:
        return QString::number(firstYear() + row);
    case Column::dayInRange: {
        const QDate day = firstDay().addDays(row);
        if (day == Clock::now().date())
            return QStringLiteral("Today");
        return m_locale.toString(day, QStringLiteral("ddd MMM d"));
    }
    case Column::hour:
        // On a 12-hour clock row 0 reads 12, so rows run 12, 1, 2 up to 11 and the row equals the
        // hour modulo 12.
        return uses12HourClock() ? QString::number(row == 0 ? 12 : row)
                                 : QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    case Column::minute:
        return QStringLiteral("%1").arg(row * m_minuteInterval, 2, 10, QLatin1Char('0'));
    case Column::meridiem:
        return row == 0 ? m_locale.amText() : m_locale.pmText();
    }
    return {};
}

// The maximum is applied last, so it wins if the limits cross.
QDateTime DatePicker::clamped(const QDateTime& date) const
{
    QDateTime d = date;
    if (m_minimum && d < *m_minimum)
        d = *m_minimum;
    if (m_maximum && d > *m_maximum)
        d = *m_maximum;
    return d;
}

void DatePicker::syncWheels(bool animated)
{
    const QDate day = m_date.date();
    const QTime time = m_date.time();
    for (int c = 0; c < m_columns.size(); ++c) {
        int row = 0;
        switch (m_columns.at(c)) {
        case Column::month:
            row = day.month() - 1;
            break;
        case Column::day:
            row = day.day() - 1;
            break;
        case Column::year:
            row = day.year() - firstYear();
            break;
        case Column::dayInRange:
            row = int(firstDay().daysTo(day));
            break;
        case Column::hour:
            // 0:00 and 12:00 both land on row 0 and 15:00 on row 3; the meridiem wheel tells the
            // halves of the day apart.
            row = uses12HourClock() ? time.hour() % 12 : time.hour();
            break;
        case Column::minute:
            // Rounds down to a row: minute 50 with an interval of 15 gives row 3, shown as 45.
            row = time.minute() / m_minuteInterval;
            break;
        case Column::meridiem:
            row = time.hour() >= 12 ? 1 : 0;
            break;
        }
        m_picker->selectRow(row, c, animated);
    }
}

QDateTime DatePicker::dateFromWheels() const
{
    // Starts from m_date so that parts without a wheel keep their value: the day in a time-only
    // mode, the hour and minute in date mode.
    QDate day = m_date.date();
    int year = day.year(), month = day.month(), dayOfMonth = day.day();
    QTime time = m_date.time();
    int hour = time.hour(), minute = time.minute();
    for (int c = 0; c < m_columns.size(); ++c) {
        const int row = m_picker->selectedRow(c);
        switch (m_columns.at(c)) {
        case Column::month:
            month = row + 1;
            break;
        case Column::day:
            dayOfMonth = row + 1;
            break;
        case Column::year:
            year = firstYear() + row;
            break;
        case Column::dayInRange: {
            const QDate d = firstDay().addDays(row);
            year = d.year();
            month = d.month();
            dayOfMonth = d.day();
            break;
        }
        case Column::hour:
            hour = uses12HourClock() ? row + (hour >= 12 ? 12 : 0) : row;
            break;
        case Column::minute:
            minute = row * m_minuteInterval;
            break;
        case Column::meridiem:
            break;
        }
    }
    // The hour wheel only gives a position within half a day, so the half is settled here, once
    // the loop is done. With m_date at 15:00, hour row 4 first gives 16; AM selected makes that 16
    // % 12 = 4, PM makes it 4 + 12 = 16.
    if (int c = columnIndex(Column::meridiem); c >= 0)
        hour = hour % 12 + (m_picker->selectedRow(c) == 1 ? 12 : 0);
    // The 31st of a shorter month is its last day.
    dayOfMonth = std::min(dayOfMonth, QDate(year, month, 1).daysInMonth());
    // Copying m_date keeps its time zone; only the date and time of day are replaced.
    QDateTime out = m_date;
    out.setDate(QDate(year, month, dayOfMonth));
    out.setTime(QTime(hour, minute));
    return out;
}

void DatePicker::userChanged()
{
    const QDateTime wanted = dateFromWheels();
    const QDateTime allowed = clamped(wanted);
    // Compared before m_date is overwritten, and against the clamped date: turning past the
    // maximum while already on it moves the wheels back and sends nothing.
    const bool changed = allowed != m_date;
    m_date = allowed;
    // Wheels left on an impossible or forbidden date turn back to the date taken.
    syncWheels(true);
    // Comes last, when m_date and the wheels already agree, so a target reads the new date, and
    // nothing here touches the picker after a target that deletes it.
    if (changed)
        sendActions(ControlEvent::valueChanged);
}

void DatePicker::layoutSubviews()
{
    m_picker->setFrame(bounds());
}

QSizeF DatePicker::sizeThatFits(const QSizeF& size) const
{
    // Takes the offered width, or 320 when none is given; the height is the picker's default
    // whatever is offered.
    return QSizeF(size.width() > 0 ? size.width() : 320, PickerView::defaultHeight);
}

QSizeF DatePicker::intrinsicContentSize() const
{
    return QSizeF(-1, PickerView::defaultHeight);
}

} // namespace platform
