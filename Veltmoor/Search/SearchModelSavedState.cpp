// Reading a search state of the service into a search: the top-level keys, the filters of
// "search_params", their ranges, and the column entries with the sort they carry.

#include "Veltmoor/Search/SearchModelFields.h"

#include "Veltmoor/App/DebugManager.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"

#include <QJsonArray>
#include <QUrl>


namespace {

// Percent-encodes everything but the unreserved characters, so a key or value never adds a parameter.
QString queryEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString writtenOut(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return platform::json::shortestText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isNull() || value.isUndefined())
        return QString();
    return QString::fromUtf8(platform::json::serialize(value));
}

} // namespace

SearchModel::SearchModel(const QJsonObject& rawData)
    : SearchModel(qint64(0))
{
    // An identifier that is no whole number (text, null) is no identifier.
    if (const std::optional<qint64> id = platform::json::integer(rawData, APIkIdkey)) {
        m_searchId = *id;
        DebugManager::debug(QStringLiteral("SearchId: ") + QString::number(*id));
    }

    if (const std::optional<QString> created = platform::json::string(rawData, APIkDateSavedKey)) {
        platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        m_dateSaved = formatter.date(*created);
    }
    if (const std::optional<QString> name = platform::json::string(rawData, APIkNameKey))
        m_name = *name;

    if (const std::optional<QJsonArray> buildings = platform::json::array(rawData, u"buildings")) {
        for (const QJsonValue& building : *buildings) {
            if (!building.isObject())
                continue;
            Polygon outline(building.toObject());
            outline.color = UIColor::tradewindLight();
            m_buildings.append(outline);
        }
    }

    if (const std::optional<QJsonObject> params = platform::json::object(rawData, APIkSearchParamsKey)) {
        m_searchParams = *params;
        readSearchParams(*params);
    }

    if (const std::optional<QJsonObject> report = platform::json::object(rawData, APIkVisualReportKey)) {
        const QJsonValue id = report->value(APIkVisualReportIDKey);
        if (const std::optional<QString> text = platform::json::string(id)) {
            m_hasVisualReport = true;
            m_visualReportID = *text;
        } else if (const std::optional<qint64> number = platform::json::integer(id)) {
            m_hasVisualReport = true;
            m_visualReportID = QString::number(*number);
        }
    } else {
        m_hasVisualReport = false;
    }
}

void SearchModel::readSearchParams(const QJsonObject& params)
{
    for (const Field& field : fields()) {
        if (field.read)
            field.read(*this, params, field.keys);
    }
}

QString SearchModel::parseSavedSearch(const QJsonObject& params)
{
    QStringList pairs;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (it.key() == APIkColumnsKey) {
            const std::optional<QList<QJsonObject>> columns = platform::json::arrayOfObjects(it.value());
            if (!columns)
                continue;
            for (qsizetype i = 0; i < columns->size(); ++i) {
                const QJsonObject& column = columns->at(i);
                for (auto entry = column.begin(); entry != column.end(); ++entry) {
                    pairs.append(queryEncoded(QStringLiteral("columns[%1][%2]").arg(i).arg(entry.key())) + u'='
                        + queryEncoded(writtenOut(entry.value())));
                }
            }
            continue;
        }
        pairs.append(queryEncoded(it.key()) + u'=' + queryEncoded(writtenOut(it.value())));
    }
    return pairs.join(u'&');
}
