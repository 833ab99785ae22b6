/*
 * Gives a test run two levers over the server: making accounts directly and steering the fault
 * table. Each handler works on the shared ServerContext, through its users store or its faults
 * table, and answers in JSON. The two helpers turn the fault table into objects keyed by path, so
 * that reading and setting faults report the same shape.
 */
#include "routes/AdminEndpoints.h"

#include "http/JsonReply.h"

#include <httplib.h>

namespace standin {

namespace {
QJsonObject faultsJson(const FaultTable& faults)
{
    QJsonObject all;
    for (const auto& [path, fault] : faults.all())
        all[QString::fromStdString(path)] = fault.toJson();
    return all;
}

// The requests the faults' delays hold now, by path.
QJsonObject heldJson(const FaultTable& faults)
{
    QJsonObject held;
    for (const auto& [path, count] : faults.heldNow())
        held[QString::fromStdString(path)] = count;
    return held;
}
} // namespace

// The handlers capture `context` by reference, so it must outlive the router that holds them.
void registerAdminEndpoints(Router& router, ServerContext& context)
{
    router.add("POST", "/__admin/users", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue password = request.body.value("password");
            // Checked before the conversion below, because toString() turns a number, a null or a
            // missing key into an empty text.
            if (!password.isString()) {
                sendError(response, 400, "\"password\" must be a text");
                return;
            }
            UserStore::Failure failure;
            auto created = context.users.create(request.body, password.toString().toStdString(), failure);
            if (!created) {
                sendError(response, failure.status, failure.message);
                return;
            }
            // The reply carries the stored record, read back by its new id, not the fields as they
            // were sent.
            auto record = context.users.record(created->id, request.origin());
            if (!record) {
                sendError(response, 500, "The new account could not be read back");
                return;
            }
            sendJson(response, 201,
                QJsonObject {
                    { "user", *record }, { "authentication_token", QString::fromStdString(created->token) } });
        });

    router.add("GET", "/__admin/faults", { Access::Admin }, [&context](const ApiRequest&, httplib::Response& response) {
        sendJson(response, 200,
            QJsonObject { { "faults", faultsJson(context.faults) }, { "held", heldJson(context.faults) } });
    });

    router.add("POST", "/__admin/faults", { Access::Admin },
        [&context](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            auto fault = FaultTable::fromJson(request.body, error);
            if (!fault) {
                sendError(response, 400, error);
                return;
            }
            // Sets the fault for one path; the reply then shows the whole table, with faults set
            // earlier.
            context.faults.set(fault->first, fault->second);
            sendJson(response, 200,
                QJsonObject { { "success", true }, { "faults", faultsJson(context.faults) },
                    { "held", heldJson(context.faults) } });
        });

    router.add(
        "DELETE", "/__admin/faults", { Access::Admin }, [&context](const ApiRequest&, httplib::Response& response) {
            context.faults.clear();
            // The empty "faults" is written out, not read back, and this reply has no "held" key.
            sendJson(response, 200, QJsonObject { { "success", true }, { "faults", QJsonObject() } });
        });
}

} // namespace standin
