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

// The active listings of that kind standing in the building that the caller may see. A count the building
// record carries is never answered: it counts listings whoever asks, private and pipeline ones included.
qint64 activeCount(
    Database& db, const MarketSearch::Visibility& visibility, const QJsonObject& doc, const char* saleOrRental)
{
    constexpr std::int64_t kActive = 100;
    qint64 count = 0;
    db.query("SELECT id FROM listings WHERE building_id = ? AND status_code = ? "
             "AND json_extract(doc, '$.sale_or_rental') = ?",
        { static_cast<std::int64_t>(doc.value("id").toInteger()), kActive, std::string(saleOrRental) },
        [&](const SqlRow& row) {
            if (visibility.isVisible(row.integer(0)))
                ++count;
            return true;
        });
    return count;
}

QJsonObject entryFor(Database& db, const MarketSearch::Visibility& visibility, const QJsonObject& doc)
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
        { "active_sales", activeCount(db, visibility, doc, "S") },
        { "active_rentals", activeCount(db, visibility, doc, "R") },
        { "img", textOf(doc, { "img", "main_img", "main_image" }) },
    };
}

} // namespace

std::vector<Migration> buildingTypeaheadMigrations()
{
    // The four texts a typed query is looked for in, kept beside the document so that a query reads one
    // plain column instead of taking the JSON document apart for every building. Triggers keep the column in
    // step with every document written.
    const std::string names = "char(31) || ifnull(json_extract(doc, '$.address'), '') || char(31)"
                              " || ifnull(json_extract(doc, '$.display_address'), '') || char(31)"
                              " || ifnull(json_extract(doc, '$.name'), '') || char(31)"
                              " || ifnull(json_extract(doc, '$.display_name'), '')";
    const std::string setNames = "UPDATE buildings SET names = " + names;
    return {
        { 10, "building names for the typeahead",
            "ALTER TABLE buildings ADD COLUMN names TEXT NOT NULL DEFAULT '';\n" + setNames + ";\n"
                + "CREATE TRIGGER buildings_names_inserted AFTER INSERT ON buildings BEGIN " + setNames
                + " WHERE id = NEW.id; END;\n"
                + "CREATE TRIGGER buildings_names_updated AFTER UPDATE OF doc ON buildings BEGIN " + setNames
                + " WHERE id = NEW.id; END;\n" },
    };
}

QJsonArray buildingTypeahead(Database& db, const MarketSearch::Visibility& visibility, const QString& query, int limit)
{
    // The separator of the stored names is no character a name or a typed text holds.
    QString text = query.trimmed();
    text.remove(QChar(kNameSeparator));
    QJsonArray matches;
    if (text.isEmpty() || limit <= 0)
        return matches;
    const std::string escaped = likeEscaped(text);
    // ?1 matches anywhere in the names, ?2 at the start of one of them (the names are kept one after another,
    // each after a separator no typed text holds).
    static const std::string sql = R"sql(
        SELECT doc FROM buildings
        WHERE names LIKE ?1 ESCAPE '\'
        ORDER BY (names LIKE ?2 ESCAPE '\') DESC, id
        LIMIT ?3
    )sql";
    std::vector<QJsonObject> found;
    const std::string anywhere = "%" + escaped + "%";
    const std::string atStart = "%" + std::string(1, kNameSeparator) + escaped + "%";
    db.query(sql, { anywhere, atStart, static_cast<std::int64_t>(limit) }, [&](const SqlRow& row) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(0)));
        if (doc.isObject())
            found.push_back(doc.object());
        return true;
    });
    for (const QJsonObject& doc : found)
        matches.append(entryFor(db, visibility, doc));
    return matches;
}

} // namespace standin
