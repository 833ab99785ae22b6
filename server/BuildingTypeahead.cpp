#include "BuildingTypeahead.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace standin {

namespace {

// The typed text as a LIKE pattern: its own "%", "_" and "\" match only themselves.
std::string likeEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped.toStdString();
}

QString textOf(const QJsonObject& doc, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (doc.value(key).isString())
            return doc.value(key).toString();
    }
    return {};
}

// A count the building record carries, else the active listings of that kind standing in the building.
qint64 activeCount(Database& db, const QJsonObject& doc, const char* key, const char* saleOrRental)
{
    const QJsonValue stored = doc.value(key);
    if (stored.isDouble() && stored.toDouble() >= 0)
        return static_cast<qint64>(stored.toDouble());
    constexpr std::int64_t kActive = 100;
    const auto row = db.queryOne("SELECT COUNT(*) FROM listings WHERE building_id = ? AND status_code = ? "
                                 "AND json_extract(doc, '$.sale_or_rental') = ?",
        { static_cast<std::int64_t>(doc.value("id").toInteger()), kActive, std::string(saleOrRental) });
    return row ? row->integer(0) : 0;
}

QJsonObject entryFor(Database& db, const QJsonObject& doc)
{
    QString neighborhood = textOf(doc, { "neighborhood_name", "nh" });
    if (neighborhood.isEmpty() && doc.value("neighborhood").isObject())
        neighborhood = doc.value("neighborhood").toObject().value("name").toString();
    return QJsonObject {
        { "id", doc.value("id").toInteger() },
        { "display_address", textOf(doc, { "display_address", "address" }) },
        { "display_name", textOf(doc, { "display_name", "name" }) },
        { "neighborhood_name", neighborhood },
        { "building_type", textOf(doc, { "building_type" }) },
        { "active_sales", activeCount(db, doc, "active_sales", "S") },
        { "active_rentals", activeCount(db, doc, "active_rentals", "R") },
        { "img", textOf(doc, { "img", "main_img", "main_image" }) },
    };
}

} // namespace

QJsonArray buildingTypeahead(Database& db, const QString& query, int limit)
{
    const QString text = query.trimmed();
    QJsonArray matches;
    if (text.isEmpty() || limit <= 0)
        return matches;
    const std::string escaped = likeEscaped(text);
    // ?1 matches anywhere, ?2 at the start; both name the same four texts of the building.
    static const std::string sql = R"sql(
        SELECT doc FROM buildings
        WHERE json_extract(doc, '$.address') LIKE ?1 ESCAPE '\'
           OR json_extract(doc, '$.display_address') LIKE ?1 ESCAPE '\'
           OR json_extract(doc, '$.name') LIKE ?1 ESCAPE '\'
           OR json_extract(doc, '$.display_name') LIKE ?1 ESCAPE '\'
        ORDER BY (json_extract(doc, '$.address') LIKE ?2 ESCAPE '\'
           OR json_extract(doc, '$.display_address') LIKE ?2 ESCAPE '\'
           OR json_extract(doc, '$.name') LIKE ?2 ESCAPE '\'
           OR json_extract(doc, '$.display_name') LIKE ?2 ESCAPE '\') DESC, id
        LIMIT ?3
    )sql";
    std::vector<QJsonObject> found;
    db.query(sql, { "%" + escaped + "%", escaped + "%", static_cast<std::int64_t>(limit) }, [&](const SqlRow& row) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(0)));
        if (doc.isObject())
            found.push_back(doc.object());
        return true;
    });
    for (const QJsonObject& doc : found)
        matches.append(entryFor(db, doc));
    return matches;
}

} // namespace standin
