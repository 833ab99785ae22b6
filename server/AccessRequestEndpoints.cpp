/*
 * Decides whether a client should show a pre-permission prompt, and records the answers clients
 * send back. The four handlers share one in-memory record, guarded by its mutex, so nothing here
 * outlives the process. A posted answer is appended to the list, and a later show_pre request with
 * the same type and vendor identifier then gets false. The admin routes can force the decision for
 * one such pair, withdraw that override, and list what was recorded.
 */
#include "AccessRequestEndpoints.h"

#include "JsonReply.h"
#include "ListingAccess.h"
#include "UserStore.h"

#include <httplib.h>

#include <QJsonArray>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace standin {

namespace {

// The prompts the app asks before the platform's own question: location ("pre-geo") and
// notifications ("pre-push"). Each is answered per type, so one prompt's answer never governs the other.
bool isPrePrompt(const QString& type)
{
    return type == QLatin1String("pre-geo") || type == QLatin1String("pre-push");
}

// One posted answer. Text fields that were absent or not strings in the request are kept as empty
// texts.
struct Recorded
{
    QString type;
    QString vendorId;
    bool result = false;
    QString deviceType;
    // Empty when optionalCaller gives no user for the request; listed as JSON null.
    std::optional<std::int64_t> userId;
};

// The state behind the four routes. Handlers lock the mutex around each use of either container,
// and showPre relies on its caller holding it.
struct AccessRequests
{
    std::mutex mutex;
    std::vector<Recorded> recorded;
    // Answers a test set, by (type, vendor identifier).
    std::map<std::pair<QString, QString>, bool> answers;

    bool showPre(const QString& type, const QString& vendorId)
    {
        // A set answer wins over both the type check and the recorded history, so it can also
        // force true for a type that is no pre-prompt.
        if (const auto set = answers.find({ type, vendorId }); set != answers.end())
            return set->second;
        if (!isPrePrompt(type))
            return false;
        // The recorded result plays no part: a refusal ends the asking just as consent does. After
        // "pre-geo" is recorded for vendor "v1", that pair gives false, while "pre-push" for "v1"
        // still gives true.
        for (const Recorded& kept : recorded) {
            if (kept.type == type && kept.vendorId == vendorId)
                return false;
        }
        return true;
    }
};

} // namespace

void registerAccessRequestEndpoints(Router& router, ServerContext& context)
{
    // Each handler captures this pointer by value, so the state lives as long as a handler does.
    // The context is captured by reference and must outlive the router's use of the handlers.
    auto requests = std::make_shared<AccessRequests>();

    router.add("GET", "/api/access_requests/show_pre", { Access::Public },
        [requests](const ApiRequest& request, httplib::Response& response) {
            const std::optional<std::string> type = request.queryValue("r_type");
            if (!type) {
                sendError(response, 400, "\"r_type\" is required");
                return;
            }
            const QString vendorId = QString::fromStdString(request.queryValue("vendor_id").value_or(std::string()));
            std::lock_guard lock(requests->mutex);
            sendJson(response, 200,
                QJsonObject { { "show_pre", requests->showPre(QString::fromStdString(*type), vendorId) } });
        });

    router.add("POST", "/api/access_requests/add", { Access::Public },
        [requests, &context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue wrapped = request.body.value(QStringLiteral("access_request"));
            if (!wrapped.isObject()) {
                sendError(response, 400, "\"access_request\" must be an object");
                return;
            }
            const QJsonObject body = wrapped.toObject();
            const QJsonValue type = body.value(QStringLiteral("r_type"));
            if (!type.isString()) {
                sendError(response, 400, "\"r_type\" must be a text");
                return;
            }
            const QJsonValue result = body.value(QStringLiteral("result"));
            if (!result.isBool()) {
                sendError(response, 400, "\"result\" must be a Boolean");
                return;
            }
            // Built before the lock is taken, so working out the caller does not hold up other
            // requests.
            Recorded made { type.toString(), body.value(QStringLiteral("vendor_id")).toString(), result.toBool(),
                body.value(QStringLiteral("device_type")).toString(), optionalCaller(request, context) };
            {
                std::lock_guard lock(requests->mutex);
                requests->recorded.push_back(std::move(made));
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("POST", "/__admin/access_requests/show_pre", { Access::Admin },
        [requests](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue type = request.body.value(QStringLiteral("r_type"));
            if (!type.isString()) {
                sendError(response, 400, "\"r_type\" must be a text");
                return;
            }
            const std::pair key { type.toString(), request.body.value(QStringLiteral("vendor_id")).toString() };
            const QJsonValue show = request.body.value(QStringLiteral("show_pre"));
            std::lock_guard lock(requests->mutex);
            // A Boolean sets or replaces the override. Anything else, including a missing field,
            // removes it, and the decision goes back to the recorded answers. Erasing a pair that
            // was never set does nothing and still reports success.
            if (show.isBool())
                requests->answers[key] = show.toBool();
            else
                requests->answers.erase(key);
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("GET", "/__admin/access_requests", { Access::Admin },
        [requests](const ApiRequest&, httplib::Response& response) {
            QJsonArray all;
            std::lock_guard lock(requests->mutex);
            // Listed in the order the answers arrived; repeated posts of the same pair appear as
            // separate entries.
            for (const Recorded& kept : requests->recorded)
                all.append(QJsonObject { { "r_type", kept.type }, { "vendor_id", kept.vendorId },
                    { "result", kept.result }, { "device_type", kept.deviceType },
                    { "user_id", kept.userId ? QJsonValue(qint64(*kept.userId)) : QJsonValue() } });
            sendJson(response, 200, QJsonObject { { "requests", all } });
        });
}

} // namespace standin
