#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include "platform/core/Json.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

std::optional<QDateTime> dateIn(const QJsonObject& json, const QString& key)
{
    const std::optional<QString> text = platform::json::string(json, key);
    if (!text)
        return std::nullopt;
    QString iso = *text;
    if (iso.size() > 5 && (iso.at(iso.size() - 5) == u'+' || iso.at(iso.size() - 5) == u'-'))
        iso.insert(iso.size() - 2, u':');
    const QDateTime date = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(kDateFormat) + QStringLiteral("+0000");
}

} // namespace

ChartSelectionElement::ChartSelectionElement(const QJsonObject& json)
    : id(platform::json::integer(json, QStringLiteral("id")))
    , label(platform::json::string(json, QStringLiteral("label")).value_or(QString()))
    , category(platform::json::string(json, QStringLiteral("category")).value_or(QString()))
    , searchIndex(platform::json::string(json, QStringLiteral("search_index")).value_or(QString()))
    , chart(platform::json::string(json, QStringLiteral("chart")).value_or(QString()))
    , field(platform::json::string(json, QStringLiteral("field")).value_or(QString()))
    , script(platform::json::integer(json, QStringLiteral("script")))
    , dateStart(dateIn(json, QStringLiteral("date_start")))
    , dateEnd(dateIn(json, QStringLiteral("date_end")))
    , button(platform::json::string(json, QStringLiteral("button")).value_or(QString()))
    , chartType(platform::json::string(json, QStringLiteral("chart_type")).value_or(QString()))
    , fieldY(platform::json::string(json, QStringLiteral("field_y")).value_or(QString()))
    , beta(platform::json::boolean(json, QStringLiteral("beta")).value_or(false))
{
}

QJsonObject ChartSelectionElement::jsonParams() const
{
    QJsonObject params { { QStringLiteral("label"), label }, { QStringLiteral("category"), category },
        { QStringLiteral("search_index"), searchIndex }, { QStringLiteral("chart"), chart },
        { QStringLiteral("field"), field }, { QStringLiteral("button"), button },
        { QStringLiteral("chart_type"), chartType }, { QStringLiteral("field_y"), fieldY },
        { QStringLiteral("beta"), beta } };
    if (script)
        params.insert(QStringLiteral("script"), *script);
    if (dateStart)
        params.insert(QStringLiteral("date_start"), dateText(*dateStart));
    if (dateEnd)
        params.insert(QStringLiteral("date_end"), dateText(*dateEnd));
    return params;
}
