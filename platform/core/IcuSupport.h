#pragma once

// Conversions between Qt and ICU shared by the formatters and the calendar (internal).

#include <QLocale>
#include <QString>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform::icusupport {

inline icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

inline QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The locale `id` ("en_US", "en_US_POSIX"), or the current one when empty. The current locale
// is Qt's, so formatters follow the same setting as the rest of the app.
inline icu::Locale icuLocale(const QString& id)
{
    if (!id.isEmpty())
        return icu::Locale(id.toUtf8().constData());
    const QString name = QLocale().name();
    return icu::Locale(name == u"C" ? "en_US_POSIX" : name.toUtf8().constData());
}

// The zone `id` (an IANA name or "UTC"), the system zone when empty, or null when unknown.
inline std::unique_ptr<icu::TimeZone> icuZone(const QString& id)
{
    if (id.isEmpty())
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(id)));
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return nullptr;
    return zone;
}

} // namespace platform::icusupport
