/*
 * Serves one city tree as a JSON array to everyone and lets an admin replace it whole; the tree
 * lives in a single table row, so a replacement shows on the next read.
 */
#include "routes/GeographyEndpoints.h"

#include "market/GeographyTree.h"
#include "http/JsonReply.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace standin {

void registerGeographyEndpoints(Router& router, ServerContext& context)
{
    router.add(
        "GET", "/api/geographies", { Access::Public }, [&context](const ApiRequest&, httplib::Response& response) {
            // A stored tree wins; else the sample market's neighborhoods make one.
            auto row = context.database.queryOne("SELECT doc FROM geographies WHERE id = 1");
            // A stored empty list still wins: the row exists, so the answer is [] and not the
            // sample tree.
            const QJsonArray tree = row ? QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).array()
                                        : sampleGeographies(context.database);
            sendJson(response, 200, tree);
        });

    // {"geographies": [city, …]} replaces the stored tree.
    router.add("POST", "/__admin/geographies", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // A missing key reads as undefined, which is no array, so it gets the 400 too and the
            // stored tree stays.
            const QJsonValue tree = request.body.value("geographies");
            if (!tree.isArray()) {
                sendError(response, 400, "\"geographies\" must be a list of cities");
                return;
            }
            // The fixed id 1 keeps the table to one row: the first call inserts it, later ones
            // overwrite its doc.
            const bool stored = context.database.execute(
                "INSERT INTO geographies (id, doc) VALUES (1, ?) ON CONFLICT(id) DO UPDATE SET doc = excluded.doc",
                { QJsonDocument(tree.toArray()).toJson(QJsonDocument::Compact).toStdString() });
            if (!stored) {
                sendError(response, 500, "The tree could not be stored");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

} // namespace standin
