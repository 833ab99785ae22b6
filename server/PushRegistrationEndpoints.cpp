#include "PushRegistrationEndpoints.h"

#include "JsonReply.h"
#include "TextRules.h"

#include <httplib.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace standin {

namespace {

struct Registration
{
    QString token;
    QString userId;
    QString pushType;
    QString deviceId;
    bool carriedAuthorization = false;
    bool carriedQuery = false;
};

struct Registrations
{
    std::mutex mutex;
    std::vector<Registration> byDevice;
};

// A user's devices: more than anyone carries. The oldest registration goes first, of the user and of
// all (the list lives in memory).
constexpr size_t kRegistrationsPerUser = 10;
constexpr size_t kRegistrationsKept = 10000;

bool isDeviceToken(const QString& token)
{
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-f]{2})+$"));
    return hex.match(token).hasMatch();
}

} // namespace

void registerPushRegistrationEndpoints(Router& router, ServerContext&)
{
    auto registrations = std::make_shared<Registrations>();

    // The registration is the caller's, the token's user: the body's "user_id" is the app's own note of
    // who it is and is never taken for it. Each user keeps one registration per device, so nobody else
    // replaces or removes it.
    router.add("POST", "/push/token", { Access::User },
        [registrations](const ApiRequest& request, httplib::Response& response) {
            Registration made;
            QString statedUser;
            const std::pair<const char*, QString*> members[] = {
                { "token", &made.token },
                { "user_id", &statedUser },
                { "push_type", &made.pushType },
                { "device_id", &made.deviceId },
            };
            for (const auto& [name, field] : members) {
                const QJsonValue value = request.body.value(QLatin1String(name));
                if (!value.isString() || value.toString().isEmpty()) {
                    sendError(response, 400, std::string("\"") + name + "\" must be a non-empty text");
                    return;
                }
                const TextRule rule
                    = std::string_view(name) == "token" ? TextRules::kDeviceToken : TextRules::kIdentifier;
                if (const auto problem = textProblem(name, value.toString(), rule)) {
                    sendError(response, 400, *problem);
                    return;
                }
                *field = value.toString();
            }
            if (made.pushType != QLatin1String("silent") && made.pushType != QLatin1String("alert")) {
                sendError(response, 400, "\"push_type\" must be \"silent\" or \"alert\"");
                return;
            }
            // A refusal is a failure like any other: a failure status with the error body, so a client
            // that judges the status and one that reads the body both see it.
            if (!isDeviceToken(made.token)) {
                sendError(response, 422, "The token is not a device token");
                return;
            }
            made.userId = QString::number(request.userId);
            made.carriedAuthorization = request.http.has_header("authorization");
            made.carriedQuery = !request.http.params.empty();
            {
                std::lock_guard lock(registrations->mutex);
                auto& all = registrations->byDevice;
                std::erase_if(all, [&made](const Registration& kept) {
                    return kept.deviceId == made.deviceId && kept.userId == made.userId;
                });
                const auto users = std::count_if(
                    all.begin(), all.end(), [&made](const Registration& kept) { return kept.userId == made.userId; });
                if (static_cast<size_t>(users) >= kRegistrationsPerUser) {
                    all.erase(std::find_if(all.begin(), all.end(),
                        [&made](const Registration& kept) { return kept.userId == made.userId; }));
                }
                if (all.size() >= kRegistrationsKept)
                    all.erase(all.begin());
                all.push_back(made);
            }
            sendJson(response, 200, QJsonObject { { "success", "true" } });
        });

    router.add("GET", "/__admin/push/registrations", { Access::Admin },
        [registrations](const ApiRequest&, httplib::Response& response) {
            QJsonArray all;
            std::lock_guard lock(registrations->mutex);
            for (const Registration& kept : registrations->byDevice)
                all.append(QJsonObject { { "token", kept.token }, { "user_id", kept.userId },
                    { "push_type", kept.pushType }, { "device_id", kept.deviceId },
                    { "authorization", kept.carriedAuthorization }, { "query", kept.carriedQuery } });
            sendJson(response, 200, QJsonObject { { "registrations", all } });
        });
}

} // namespace standin
