#include "platform/core/DateFormatter.h"
#include "platform/core/IcuSupport.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/parsepos.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <mutex>

namespace platform {

using namespace icusupport;

namespace {



// The locale with its calendar pinned to Gregorian, so that month and weekday names and
// fixed-format fields are always Gregorian ones.
icu::Locale gregorianLocale(const QString& id)
{
    icu::Locale locale = icuLocale(id);
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}


icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

QStringList symbolList(const icu::UnicodeString* names, int32_t count, int32_t first)
{
    QStringList out;
    for (int32_t i = first; i < count; ++i)
        out << fromIcu(names[i]);
    return out;
}

} // namespace

struct DateFormatter::Impl
{
    QString pattern;
    bool usePattern = true;
    Style dateStyle = Style::None;
    Style timeStyle = Style::None;
    QString locale;
    QString zoneId;
    QTimeZone qtZone; // the zone parsed dates are expressed in, when one is set
    bool lenient = false;
    bool keepsOffsets = false;

    mutable std::mutex mutex;
    // Built on first use after a settings change; null when the settings cannot be built.
    mutable std::unique_ptr<icu::DateFormat> format;
    mutable bool dirty = true;

    icu::DateFormat* formatter() const;
    std::unique_ptr<icu::DateFormat> build() const;
    void copySettings(const Impl& other);
    QDateTime toDateTime(qint64 msecs) const;
};

std::unique_ptr<icu::DateFormat> DateFormatter::Impl::build() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = gregorianLocale(locale);
    std::unique_ptr<icu::DateFormat> fmt;
    if (usePattern || (dateStyle == Style::None && timeStyle == Style::None)) {
        fmt = std::make_unique<icu::SimpleDateFormat>(toIcu(usePattern ? pattern : QString()), loc, status);
    } else {
        fmt.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), loc));
    }
    if (U_FAILURE(status) || !fmt)
        return nullptr;
    std::unique_ptr<icu::TimeZone> zone = icuZone(zoneId);
    if (!zone)
        return nullptr;
    auto* calendar = new icu::GregorianCalendar(zone.release(), loc, status);
    if (U_FAILURE(status)) {
        delete calendar;
        return nullptr;
    }
    fmt->adoptCalendar(calendar);
    // After the calendar, since leniency is also the calendar's.
    fmt->setLenient(lenient);
    return fmt;
}

icu::DateFormat* DateFormatter::Impl::formatter() const
{
    if (dirty) {
        format = build();
        dirty = false;
    }
    return format.get();
}

void DateFormatter::Impl::copySettings(const Impl& other)
{
    pattern = other.pattern;
    usePattern = other.usePattern;
    dateStyle = other.dateStyle;
    timeStyle = other.timeStyle;
    locale = other.locale;
    zoneId = other.zoneId;
    qtZone = other.qtZone;
    lenient = other.lenient;
    keepsOffsets = other.keepsOffsets;
    dirty = true;
}

QDateTime DateFormatter::Impl::toDateTime(qint64 msecs) const
{
    if (zoneId.isEmpty())
        return QDateTime::fromMSecsSinceEpoch(msecs);
    if (!qtZone.isValid())
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(msecs, qtZone);
}

DateFormatter::DateFormatter()
    : d(std::make_unique<Impl>())
{
}

DateFormatter::DateFormatter(const QString& pattern)
    : DateFormatter()
{
    d->pattern = pattern;
}

DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other)
    : d(std::make_unique<Impl>())
{
    std::lock_guard lock(other.d->mutex);
    d->copySettings(*other.d);
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other)
{
    if (this != &other) {
        std::scoped_lock lock(d->mutex, other.d->mutex);
        d->copySettings(*other.d);
    }
    return *this;
}

QString DateFormatter::dateFormat() const
{
    std::lock_guard lock(d->mutex);
    if (d->usePattern)
        return d->pattern;
    // With styles set, the pattern is the one the styles stand for in this locale.
    if (const auto* fmt = dynamic_cast<const icu::SimpleDateFormat*>(d->formatter())) {
        icu::UnicodeString out;
        return fromIcu(fmt->toPattern(out));
    }
    return {};
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    std::lock_guard lock(d->mutex);
    // The same pattern again keeps the built formatter: shared formatters are handed the pattern at
    // every use, and building one costs far more than formatting.
    if (d->usePattern && d->pattern == pattern && d->dateStyle == Style::None && d->timeStyle == Style::None)
        return;
    d->pattern = pattern;
    d->usePattern = true;
    d->dateStyle = Style::None;
    d->timeStyle = Style::None;
    d->dirty = true;
}

void DateFormatter::setDateStyle(Style style)
{
    std::lock_guard lock(d->mutex);
    d->dateStyle = style;
    d->usePattern = false;
    d->dirty = true;
}

void DateFormatter::setTimeStyle(Style style)
{
    std::lock_guard lock(d->mutex);
    d->timeStyle = style;
    d->usePattern = false;
    d->dirty = true;
}

QString DateFormatter::locale() const
{
    std::lock_guard lock(d->mutex);
    return d->locale;
}

void DateFormatter::setLocale(const QString& localeId)
{
    std::lock_guard lock(d->mutex);
    d->locale = localeId;
    d->dirty = true;
}

QString DateFormatter::timeZone() const
{
    std::lock_guard lock(d->mutex);
    return d->zoneId;
}

bool DateFormatter::setTimeZone(const QString& zoneId)
{
    if (!zoneId.isEmpty() && !icuZone(zoneId))
        return false;
    QTimeZone qtZone;
    if (zoneId == u"UTC" || zoneId == u"GMT")
        qtZone = QTimeZone::utc();
    else if (!zoneId.isEmpty())
        qtZone = QTimeZone(zoneId.toUtf8());
    std::lock_guard lock(d->mutex);
    d->zoneId = zoneId;
    d->qtZone = qtZone;
    d->dirty = true;
    return true;
}

bool DateFormatter::isLenient() const
{
    std::lock_guard lock(d->mutex);
    return d->lenient;
}

void DateFormatter::setLenient(bool lenient)
{
    std::lock_guard lock(d->mutex);
    d->lenient = lenient;
    d->dirty = true;
}

bool DateFormatter::keepsOffsets() const
{
    std::lock_guard lock(d->mutex);
    return d->keepsOffsets;
}

void DateFormatter::setKeepsOffsets(bool keeps)
{
    std::lock_guard lock(d->mutex);
    d->keepsOffsets = keeps;
}

QString DateFormatter::string(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    std::lock_guard lock(d->mutex);
    icu::DateFormat* fmt = d->formatter();
    if (!fmt)
        return {};
    icu::UnicodeString out;
    if (d->keepsOffsets) {
        // The date's own offset stands in for the formatter's zone, for this one text.
        std::unique_ptr<icu::Calendar> calendar(fmt->getCalendar()->clone());
        UErrorCode status = U_ZERO_ERROR;
        if (calendar) {
            calendar->adoptTimeZone(
                new icu::SimpleTimeZone(date.offsetFromUtc() * 1000, icu::UnicodeString(u"Written")));
            calendar->setTime(static_cast<UDate>(date.toMSecsSinceEpoch()), status);
        }
        if (!calendar || U_FAILURE(status))
            return {};
        icu::FieldPosition position;
        fmt->format(*calendar, out, position);
        return fromIcu(out);
    }
    fmt->format(static_cast<UDate>(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

namespace {

// The longest run of digits a date text may hold: enough for any field (nine fraction digits are
// nanoseconds). The date library's numeric fields go wrong on longer runs — a long run of fraction digits
// makes it divide by zero — so such a text is refused before it gets there.
constexpr int kLongestDigitRun = 9;

bool hasOverlongDigitRun(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isDigit() ? run + 1 : 0;
        if (run > kLongestDigitRun)
            return true;
    }
    return false;
}

} // namespace

std::optional<QDateTime> DateFormatter::date(const QString& text) const
{
    if (text.isEmpty() || hasOverlongDigitRun(text))
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    const icu::DateFormat* fmt = d->formatter();
    if (!fmt)
        return std::nullopt;
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    // Parsed into a calendar of our own, which takes on the zone the text names, if it names one.
    std::unique_ptr<icu::Calendar> calendar(fmt->getCalendar()->clone());
    if (!calendar)
        return std::nullopt;
    calendar->clear();
    fmt->parse(input, *calendar, position);
    // The whole text must be the date; a matching start followed by anything else is no match.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate when = calendar->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(when))
        return std::nullopt;
    const qint64 msecs = static_cast<qint64>(std::floor(when));
    if (d->keepsOffsets && calendar->getTimeZone() != fmt->getCalendar()->getTimeZone()) {
        int32_t raw = 0;
        int32_t dst = 0;
        calendar->getTimeZone().getOffset(when, false, raw, dst, status);
        if (U_SUCCESS(status))
            return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone((raw + dst) / 1000));
    }
    return d->toDateTime(msecs);
}

QStringList DateFormatter::monthSymbols() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(gregorianLocale(locale()), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const auto* names = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    return symbolList(names, count, 0);
}

QStringList DateFormatter::shortMonthSymbols() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(gregorianLocale(locale()), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const auto* names = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    return symbolList(names, count, 0);
}

QStringList DateFormatter::weekdaySymbols() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(gregorianLocale(locale()), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // ICU's weekday arrays start with an empty entry so that Sunday is 1.
    const auto* names = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    return symbolList(names, count, 1);
}

QStringList DateFormatter::shortWeekdaySymbols() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(gregorianLocale(locale()), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const auto* names = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    return symbolList(names, count, 1);
}

} // namespace platform
