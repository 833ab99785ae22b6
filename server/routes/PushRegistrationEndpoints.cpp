#include "routes/PushRegistrationEndpoints.h"

#include "http/HttpServer.h"
#include "http/JsonReply.h"
#include "http/PeerKeys.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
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

// A user's devices: more than anyone carries. The user's oldest registration goes first; the bounds
// of an address and of all are the hub's, which refuses a new device past them (the list lives in
// memory).
constexpr size_t kRegistrationsPerUser = 10;

bool isDeviceToken(const QString& token)
{
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-f]{2})+$"));
    return hex.match(token).hasMatch();
}

// The id of the last event a resumed stream had: digits only; anything else resumes from nothing.
std::optional<std::uint64_t> lastEventId(const httplib::Request& request)
{
    const std::string text = request.get_header_value("Last-Event-ID");
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

void registerPushEvents(Router& router, ServerContext& context)
{
    // The device's payloads as an event stream, one event each, for as long as the app keeps it open.
    // The device must be one the token's user registered; its stream is then the device's own.
    router.add("GET", "/push/events", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
        const std::string deviceId = request.queryValue("device_id").value_or(std::string());
        if (deviceId.empty()) {
            sendError(response, 400, "\"device_id\" names the registered device");
            return;
        }
        if (!context.push.hasDevice(request.userId, deviceId)) {
            sendError(response, 404, "This device is not registered for push");
            return;
        }
        const std::shared_ptr<AnswerStream> stream = streamTheAnswer();
        if (!stream) {
            sendError(response, 500, "This server cannot stream an answer");
            return;
        }
        PushHub::Refusal refusal = PushHub::Refusal::None;
        std::unique_ptr<PushHub::Subscription> subscription = context.push.subscribe(request.userId, deviceId,
            request.http.get_header_value("authorization"), lastEventId(request.http),
            [weak = std::weak_ptr<AnswerStream>(stream)](const std::string& bytes) {
                const std::shared_ptr<AnswerStream> open = weak.lock();
                if (!open)
                    return false;
                if (bytes.empty()) {
                    open->end();
                    return false;
                }
                return open->send(bytes);
            },
            refusal, peerKey(request.http.remote_addr));
        if (!subscription) {
            if (refusal == PushHub::Refusal::UnknownDevice) {
                sendError(response, 404, "This device is not registered for push");
                return;
            }
            response.set_header("Retry-After", "30");
            sendError(response, 503,
                refusal == PushHub::Refusal::UserBusy          ? "This account has as many push streams open as it may"
                    : refusal == PushHub::Refusal::AddressBusy ? "This address has as many push streams open as it may"
                                                               : "The push service has as many streams open as it takes");
            return;
        }
        // The stream's place goes when its connection does.
        stream->whenClosed([held = std::shared_ptr<PushHub::Subscription>(std::move(subscription))]() mutable { held.reset(); });
        response.status = 200;
        response.set_header("Content-Type", "text/event-stream");
        response.set_header("Cache-Control", "no-store");
    });

    // What a device keeps to be sent, for the tests that check who is sent what.
    router.add("GET", "/__admin/push/payloads", { Access::Admin }, [&context](const ApiRequest& request, httplib::Response& response) {
        std::int64_t userId = 0;
        const std::string user = request.queryValue("user_id").value_or(std::string());
        std::from_chars(user.data(), user.data() + user.size(), userId);
        QJsonArray payloads;
        for (const PushHub::Payload& payload : context.push.kept(userId, request.queryValue("device_id").value_or(std::string()))) {
            QJsonObject item { { "id", QString::number(payload.id) }, { "Code", QString::number(payload.code) } };
            if (payload.data)
                item.insert("Data", QString::number(*payload.data));
            payloads.append(item);
        }
        sendJson(response, 200, QJsonObject { { "payloads", payloads }, { "streams", qint64(context.push.openStreams()) } });
    });
}

} // namespace

void registerPushRegistrationEndpoints(Router& router, ServerContext& context)
{
    auto registrations = std::make_shared<Registrations>();
    PushHub& hub = context.push;

    // The registration is the caller's, the token's user: the body's "user_id" is the app's own note of
    // who it is and is never taken for it. Each user keeps one registration per device, so nobody else
    // replaces or removes it.
    router.add("POST", "/push/token", { Access::User },
        [registrations, &hub](const ApiRequest& request, httplib::Response& response) {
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
            // The hub decides first: past an address's bound or all it refuses the new device, and
            // nobody's registration goes.
            const PushHub::Refusal refusal = hub.deviceRegistered(request.userId, made.deviceId.toStdString(),
                request.http.get_header_value("authorization"), peerKey(request.http.remote_addr));
            if (refusal != PushHub::Refusal::None) {
                response.set_header("Retry-After", "60");
                sendError(response, 503,
                    refusal == PushHub::Refusal::AddressBusy ? "This address has registered as many devices for push as it may"
                                                             : "The push service keeps as many registrations as it takes");
                return;
            }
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

    registerPushEvents(router, context);
}

} // namespace standin
