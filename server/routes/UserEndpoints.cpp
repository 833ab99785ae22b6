/*
 * Registers the handlers that read and change a user's account and serve the user's picture. The
 * account handlers work on the token's user and answer 404 when that account is gone, while the
 * picture handler takes its user from the path. The update handler is the one that writes: it
 * reads the form, changes the account document, stores picture and document in one transaction,
 * then tells the caller's other devices and answers with the fresh record. The two sides meet in
 * the table user_pictures and in the versioned address kept in the document.
 */
#include "routes/UserEndpoints.h"

#include "http/JsonReply.h"
#include "seed/PictureGenerator.h"
#include "routes/ProfileForm.h"
#include "routes/PushEvents.h"

#include <httplib.h>

#include <charconv>

namespace standin {

namespace {
// Takes the text only as a whole: "42" gives 42, "42x" fails because reading stops before the end,
// and "0" or "-3" fail the sign test. Empty or overflowing text fails in from_chars itself.
std::optional<std::int64_t> parseId(const std::string& text)
{
    std::int64_t id = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id <= 0)
        return std::nullopt;
    return id;
}
} // namespace

void registerUserEndpoints(Router& router, ServerContext& context)
{
    router.add(
        "POST", "/api/user/show", { Access::User }, [&context](const ApiRequest& request, httplib::Response& response) {
            auto record = context.users.record(request.userId, request.origin());
            if (!record) {
                sendError(response, 404, "The account no longer exists");
                return;
            }
            sendJson(response, 200, *record);
        });

    // Only the caller's own picture address: the id in the path must be the token's user.
    router.add("GET", "/api/users/:id/image_url", { Access::User },
        [&context](const ApiRequest& request, httplib::Response& response) {
            // Compared as text, so "07" is refused even for user 7.
            if (request.param("id") != std::to_string(request.userId)) {
                sendError(response, 403, "You may read only your own picture address");
                return;
            }
            auto record = context.users.record(request.userId, request.origin());
            if (!record) {
                sendError(response, 404, "The account no longer exists");
                return;
            }
            sendJson(response, 200, QJsonObject { { "image_url", record->value("picture").toString() } });
        });

    // The profile form: the user is the token's, never one the form names.
    router.add("PUT", "/api/user/update", { Access::User, false },
        [&context](const ApiRequest& request, httplib::Response& response) {
            if (!request.http.is_multipart_form_data()) {
                sendError(response, 400, "The profile is sent as a multipart form");
                return;
            }
            std::vector<FormPart> parts;
            for (const auto& [name, part] : request.http.files)
                parts.push_back({ part.name, part.filename, part.content_type, part.content });
            // Starts as a client error, so a refusal by read that sets no other status is still
            // answered as one.
            int status = 400;
            std::string error;
            const auto form = ProfileForm::read(parts, status, error);
            if (!form) {
                sendError(response, status, error);
                return;
            }
            auto doc = context.users.document(request.userId);
            if (!doc) {
                sendError(response, 404, "The account no longer exists");
                return;
            }
            if (form->email && !UserStore::isPlausibleEmail(form->email->toStdString())) {
                sendError(response, 422, "Please enter a valid e-mail address");
                return;
            }
            // Pairs each document key with the form field that feeds it. A field the form left out
            // keeps its stored value, while one sent empty overwrites it.
            const std::pair<const char*, const std::optional<QString>*> fields[] { { "first_name", &form->firstName },
                { "last_name", &form->lastName }, { "email", &form->email }, { "company", &form->company } };
            for (const auto& [key, value] : fields) {
                if (*value)
                    (*doc)[QLatin1String(key)] = **value;
            }
            // Both names are read back from the document, not from the form, so a form with only a
            // new last name is still joined with the stored first name. Trimming drops the space
            // when either is empty.
            const QString first = doc->value("first_name").toString();
            const QString last = doc->value("last_name").toString();
            (*doc)["internal_full_name"] = (first + QLatin1Char(' ') + last).trimmed();
            Database& db = context.database;
            UserStore::Failure failure;
            // Picture and document are written together, so the document can't name a picture
            // version that was not stored.
            const bool stored = db.transaction([&] {
                if (form->pictureJpeg) {
                    // The first picture gets version 1 and each later one the stored version plus
                    // one, so a third upload ends in "?v=3".
                    auto row = db.queryOne("SELECT version FROM user_pictures WHERE user_id = ?", { request.userId });
                    const std::int64_t version = row ? row->integer(0) + 1 : 1;
                    if (!db.execute("INSERT INTO user_pictures (user_id, jpeg_base64, version) VALUES (?, ?, ?) "
                                    "ON CONFLICT(user_id) DO UPDATE SET jpeg_base64 = excluded.jpeg_base64, "
                                    "version = excluded.version",
                            { request.userId, form->pictureJpeg->toBase64().toStdString(), version })) {
                        failure = { 500, "The picture could not be kept" };
                        return false;
                    }
                    // A new address for each picture, so no cache shows the old one.
                    (*doc)["picture"] = QString::fromStdString(
                        UserStore::picturePath(request.userId) + "?v=" + std::to_string(version));
                }
                return context.users.updateDocument(request.userId, *doc, failure);
            });
            if (!stored) {
                // When no step filled in a failure, its status is 0 and the answer falls back to
                // 500.
                sendError(response, failure.status ? failure.status : 500, failure.message);
                return;
            }
            // Sent only after the transaction succeeded, so a device that asks again at once gets
            // the new data.
            pushToCallersOtherDevices(context, request, PushHub::UserChanged);
            if (form->pictureJpeg)
                pushToCallersOtherDevices(context, request, PushHub::PictureChanged);
            sendJson(response, 200, *context.users.record(request.userId, request.origin()));
        });

    // The user's picture (the one they uploaded, else the generated one); public like any picture host,
    // so image loaders need no token.
    router.add("GET", "/api/users/:id/picture", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            // The account is looked up first because the generator would make a picture for any
            // number, even one that belongs to no user.
            if (!id || !context.users.document(*id)) {
                sendError(response, 404, "No such user");
                return;
            }
            response.status = 200;
            // An hour in caches does no harm to a new upload, since its address carries another
            // version. The handler itself doesn't read the version and serves the current picture.
            response.set_header("Cache-Control", "max-age=3600");
            if (auto row = context.database.queryOne("SELECT jpeg_base64 FROM user_pictures WHERE user_id = ?", { *id })) {
                // The table holds the picture as base64 text, which is turned back into bytes
                // here.
                response.set_content(
                    QByteArray::fromBase64(QByteArray::fromStdString(row->text(0))).toStdString(), "image/jpeg");
                return;
            }
            response.set_content(PictureGenerator::png(static_cast<std::uint64_t>(*id)), "image/png");
        });
}

} // namespace standin
