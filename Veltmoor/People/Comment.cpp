#include "Veltmoor/People/Comment.h"

#include "platform/core/Json.h"

#include <QRegularExpression>
#include <QTimeZone>

Comment::Comment(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (const std::optional<QString> text = platform::json::string(rawData, u"updated_at_timestamp"))
        updatedDateTimestamp = timestampFromText(*text);
}

std::optional<QDateTime> Comment::timestampFromText(const QString& text)
{
    // "2026-03-01 10:05:07:123 -0500" (an offset of "+hhmm", "+hh:mm" or "Z"/"GMT" forms).
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:[:.](\d{1,3}))?\s*(?:(Z|GMT|UTC)|(?:GMT)?([+-])(\d{2}):?(\d{2}))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QString millis = match.captured(7);
    const int ms = millis.isEmpty() ? 0 : millis.leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (!match.captured(9).isEmpty()) {
        offset = match.captured(10).toInt() * 3600 + match.captured(11).toInt() * 60;
        if (match.captured(9) == QLatin1String("-"))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset));
}
