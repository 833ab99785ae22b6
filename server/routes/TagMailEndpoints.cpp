#include "routes/TagMailEndpoints.h"
#include "http/RequestIds.h"

#include "http/JsonReply.h"
#include "routes/Outbox.h"
#include "market/TaggedItems.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// The user's tags named by one "tags" item of the mail request: ids joined by ",", else one tag's name.
std::optional<std::vector<std::int64_t>> mailTags(Database& db, std::int64_t userId, const std::string& item)
{
    using namespace tagging;
    static const QRegularExpression idsPattern(QStringLiteral("^\\d+(,\\d+)*$"));
    std::vector<std::int64_t> ids;
    const QString text = QString::fromStdString(item);
    if (idsPattern.match(text).hasMatch()) {
        for (const QString& part : text.split(QLatin1Char(','))) {
            const auto id = positiveId(part.toStdString());
            if (!id || !ownsTag(db, userId, *id))
                return std::nullopt;
            ids.push_back(*id);
        }
        return ids;
    }
    const auto id = tagNamed(db, userId, text);
    if (!id)
        return std::nullopt;
    return std::vector<std::int64_t> { *id };
}

} // namespace

void registerTagMailEndpoints(Router& router, ServerContext& context)
{
    using namespace tagging;
    Database& db = context.database;

    // The mail of a selection of tags' items, recorded in the outbox.
    router.add("GET", "/conversations/mail", { Access::User },
        [&context, &db](const ApiRequest& request, httplib::Response& response) {
            const auto label = request.queryValue("label");
            const auto email = request.queryValue("email");
            if (!label || QString::fromStdString(*label).trimmed().isEmpty() || !email) {
                sendError(response, 400, "\"label\" and \"email\" are required");
                return;
            }
            // What the mail will say, each text within its rule.
            for (const auto& [key, rule] : { std::pair { "label", TextRules::kTitle }, std::pair { "email", TextRules::kEmail },
                     std::pair { "first_name", TextRules::kPersonName }, std::pair { "last_name", TextRules::kPersonName },
                     std::pair { "comments", TextRules::kMessage } }) {
                const auto value = request.queryValue(key);
                if (const auto problem = value ? textProblem(key, QString::fromStdString(*value), rule) : std::nullopt) {
                    sendError(response, 400, *problem);
                    return;
                }
            }
            std::vector<std::int64_t> tagIds;
            for (const std::string& item : queryValues(request, "tags")) {
                if (item.empty())
                    continue;
                const auto ids = mailTags(db, request.userId, item);
                if (!ids) {
                    sendError(response, 404, "No such tag: " + item);
                    return;
                }
                for (std::int64_t id : *ids)
                    if (std::find(tagIds.begin(), tagIds.end(), id) == tagIds.end())
                        tagIds.push_back(id);
            }
            if (tagIds.empty()) {
                sendError(response, 422, "Choose at least one tag to send");
                return;
            }
            const std::string link = request.queryValue("external_link").value_or("0");
            if (link != "0" && link != "1") {
                sendError(response, 400, "\"external_link\" must be 0 or 1");
                return;
            }
            std::vector<std::string> names;
            QJsonArray tagNames;
            for (std::int64_t id : tagIds) {
                auto row = db.queryOne("SELECT name FROM tags WHERE id = ?", { id });
                names.push_back(row ? row->text(0) : std::string());
                tagNames.append(QString::fromStdString(names.back()));
            }
            const MarketSearch::Visibility visibility = visibilityFor(request, context);
            std::vector<TaggedItem> items = taggedItems(db, visibility, request.userId, names);
            if (!sortItems(items, visibility, request.queryValue("sort_field").value_or("created_at"),
                    request.queryValue("sort_order").value_or("desc"))) {
                sendError(
                    response, 400, "Unknown sort: use status_code, open_house_dates, created_at or price, asc or desc");
                return;
            }
            QJsonArray listed;
            for (const TaggedItem& item : items)
                listed.append(
                    QJsonObject { { "type", QString::fromStdString(kindText(item.kind)) }, { "id", double(item.id) } });
            QJsonArray ids;
            for (std::int64_t id : tagIds)
                ids.append(double(id));
            QJsonObject content {
                { "subject", QString::fromStdString(*label) },
                { "first_name", QString::fromStdString(request.queryValue("first_name").value_or("")) },
                { "tag_ids", ids },
                { "tags", tagNames },
                { "items", listed },
                { "external_link", link == "1" },
            };
            if (const auto comments = request.queryValue("comments"))
                content["message"] = QString::fromStdString(*comments);
            if (const auto lastName = request.queryValue("last_name"))
                content["last_name"] = QString::fromStdString(*lastName);
            OutgoingMail mail { "tagged_items", QStringList { QString::fromStdString(*email) }, {}, content };
            if (recordMail(context, request.userId, mail, response))
                sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

} // namespace standin
