#include "market/BuildingTypeahead.h"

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

// The active listings for sale and for rent standing in the building that the caller may see. A count the
// building record carries is never answered: it counts listings whoever asks, private and pipeline ones
// included. Each listing's status and whether it is a sale or a rental are the search's own reading of its
// document, held in memory.
std::pair<qint64, qint64> activeCounts(Database& db, const MarketSearch::Visibility& visibility, std::int64_t building)
{
    constexpr std::int64_t kActive = 100;
    std::pair<qint64, qint64> counts;
    // The building's listings from the index of the column alone: a listing's other columns stand after its
    // whole document in its row.
    db.query("SELECT id FROM listings WHERE building_id = ?", { building }, [&](const SqlRow& row) {
        const std::int64_t id = row.integer(0);
        if (visibility.isVisible(id) && visibility.statusCode(id) == kActive) {
            const char saleOrRental = visibility.saleOrRental(id);
            counts.first += saleOrRental == 'S' ? 1 : 0;
            counts.second += saleOrRental == 'R' ? 1 : 0;
        }
        return true;
    });
    return counts;
}

QJsonObject entryFor(Database& db, const MarketSearch::Visibility& visibility, const QJsonObject& doc)
{
    const auto [sales, rentals] = activeCounts(db, visibility, doc.value("id").toInteger());
    QString neighborhood = textOf(doc, { "neighborhood_name", "nh" });
    if (neighborhood.isEmpty() && doc.value("neighborhood").isObject())
        neighborhood = doc.value("neighborhood").toObject().value("name").toString();
    return QJsonObject {
        { "id", doc.value("id").toInteger() },
        { "display_address", textOf(doc, { "display_address", "address" }) },
        { "display_name", textOf(doc, { "display_name", "name" }) },
        { "neighborhood_name", neighborhood },
        { "building_type", textOf(doc, { "building_type" }) },
        { "active_sales", sales },
        { "active_rentals", rentals },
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
    std::string newNames = names;
    for (size_t at = newNames.find("(doc,"); at != std::string::npos; at = newNames.find("(doc,", at))
        newNames.replace(at, 5, "(NEW.doc,");
    // A delete and a plain insert rather than INSERT OR REPLACE: a statement that writes buildings with a
    // conflict clause of its own (an upsert) overrides the trigger's, and the replace then fails as a
    // constraint.
    const std::string keepNames = "DELETE FROM building_names WHERE id = NEW.id; "
                                  "INSERT INTO building_names (id, names) VALUES (NEW.id, "
        + newNames + "); END;\n";
    return {
        { 10, "building names for the typeahead",
            "ALTER TABLE buildings ADD COLUMN names TEXT NOT NULL DEFAULT '';\n" + setNames + ";\n"
                + "CREATE TRIGGER buildings_names_inserted AFTER INSERT ON buildings BEGIN " + setNames
                + " WHERE id = NEW.id; END;\n"
                + "CREATE TRIGGER buildings_names_updated AFTER UPDATE OF doc ON buildings BEGIN " + setNames
                + " WHERE id = NEW.id; END;\n" },
        // The names column comes after the document in each row, so reading it read every building's whole
        // document for every typed letter, holding the database from every other request meanwhile. The
        // names alone, in a table of their own, take a few pages.
        { 13, "building names apart from the documents",
            "CREATE TABLE building_names (id INTEGER PRIMARY KEY, names TEXT NOT NULL);\n"
            "INSERT INTO building_names (id, names) SELECT id, names FROM buildings;\n"
            "CREATE TRIGGER building_names_inserted AFTER INSERT ON buildings BEGIN "
                + keepNames + "CREATE TRIGGER building_names_updated AFTER UPDATE OF doc ON buildings BEGIN "
                + keepNames
                + "CREATE TRIGGER building_names_deleted AFTER DELETE ON buildings BEGIN "
                  "DELETE FROM building_names WHERE id = OLD.id; END;\n" },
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
    // The matches are chosen from the names alone; of their documents only the members an entry is made of
    // are read (a building's document holds its recorded sales too), each as it stands in the document.
    static const std::string sql = R"sql(
        SELECT json_object('id', b.doc -> '$.id', 'display_address', b.doc -> '$.display_address',
            'address', b.doc -> '$.address', 'display_name', b.doc -> '$.display_name', 'name', b.doc -> '$.name',
            'neighborhood_name', b.doc -> '$.neighborhood_name', 'nh', b.doc -> '$.nh',
            'neighborhood', b.doc -> '$.neighborhood', 'building_type', b.doc -> '$.building_type',
            'img', b.doc -> '$.img', 'main_img', b.doc -> '$.main_img', 'main_image', b.doc -> '$.main_image')
        FROM (
            SELECT id, (names LIKE ?2 ESCAPE '\') AS early FROM building_names
            WHERE names LIKE ?1 ESCAPE '\'
            ORDER BY early DESC, id
            LIMIT ?3
        ) AS n JOIN buildings b ON b.id = n.id
        ORDER BY n.early DESC, n.id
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
