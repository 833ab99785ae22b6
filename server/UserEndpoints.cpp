/*
 * Gives signed-in callers their own account record and picture address, and gives anyone a user's
 * generated picture. The first two look up the token's user on each request, so an account that is
 * gone answers 404 even while its token is still accepted. The handlers hold the context by
 * reference, so it must outlive the router's use of them.
 */
#include "UserEndpoints.h"

#include "JsonReply.h"
#include "PictureGenerator.h"

#include <httplib.h>

#include <charconv>

namespace standin {

namespace {
// The whole text must be a positive decimal number: "12" gives 12, while "", "12a", "+12", "0",
// "-3" and a number too large for 64 bits give nothing.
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
            // Compared as texts, so "07" is refused for user 7 just as another user's id is.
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

    // The generated picture; public like any picture host, so image loaders need no token.
    router.add("GET", "/api/users/:id/picture", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            // The document is fetched only to learn whether the user exists.
            if (!id || !context.users.document(*id)) {
                sendError(response, 404, "No such user");
                return;
            }
            response.status = 200;
            response.set_header("Cache-Control", "max-age=3600");
            // The id is the only input passed to the generator, and being positive it survives the
            // cast to unsigned unchanged.
            response.set_content(PictureGenerator::png(static_cast<std::uint64_t>(*id)), "image/png");
        });
}

} // namespace standin
