/*
 * Holds the table of refusals that the routes are documented to give, and a list of refusals
 * reported as missing from it. The table is fixed once built and is read without a lock. The list
 * grows while the server runs, so the functions that add to it, copy it and empty it share one
 * mutex. An admin endpoint answers with a copy of that list, which lets a caller see what the
 * table lacks without reading the server's error output.
 */
#include "http/RouteRefusals.h"

#include "http/JsonReply.h"
#include "http/Router.h"

#include <httplib.h>

#include <QJsonArray>

#include <iostream>
#include <mutex>

namespace standin {

// Built on the first call, which C++ makes safe among threads, and never changed afterwards, so
// the reference stays valid for callers to keep while the program runs. The rows only describe: a
// bound named in a text, such as 20 mails a minute, is not enforced from here, so a change to that
// bound needs its text changed too. A route with several refusals has a row for each status; POST
// /accounts has four, for 409, 422, 429 and 503. Paths are route patterns with their placeholders,
// and a trailing slash, as in /tags/copy_tag/, is part of the pattern.
const std::vector<RouteRefusal>& routeRefusals()
{
    // One row a route and status, by path; `when` is what docs/API.md says of it.
    static const std::vector<RouteRefusal> table {
        { "POST", "/accounts", 409,
            "an account of that address exists" },
        { "POST", "/accounts", 422,
            "no name; an address that is no e-mail address; a name or an address over 254 characters; a password under 6 characters or over 1,024 bytes" },
        { "POST", "/accounts", 429,
            "past 20 accounts an hour from one peer, or 60 from one network (an IPv4 /24, an IPv6 /48); with `Retry-After`" },
        { "POST", "/accounts", 503,
            "every one of the 16 turns of the password work taken (at most 4 hashings or checks at once); with `Retry-After: 1`" },
        { "POST", "/accounts/auth/google_oauth2_access_token/callback", 401,
            "a token other than the one the server was started with (`--identity-token`; without it, every token)" },
        { "POST", "/accounts/password", 422,
            "an address that is no e-mail address" },
        { "POST", "/accounts/sign_in", 401,
            "an unknown address or a wrong password" },
        { "POST", "/accounts/sign_in", 429,
            "a peer past 5 failed sign-ins for one address, 20 in all, or its network past 100, within 15 minutes; a peer that failed an address failed 5 times in all, for 1 s after its last failure, doubling up to a minute (\"Sign-in and tokens\" below); with `Retry-After`" },
        { "POST", "/accounts/sign_in", 503,
            "every one of the 16 turns of the password work taken (at most 4 hashings or checks at once); with `Retry-After: 1`" },
        { "POST", "/api/access_requests/add", 429,
            "past 50 answers kept from one peer address" },
        { "POST", "/api/clients", 409,
            "the address is already one of the agent's clients" },
        { "POST", "/api/clients", 422,
            "the agent's own address or another agent's (an agent is never a client: nothing is stored or mailed); a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/api/clients", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "DELETE", "/api/comments/:id", 403,
            "a message of the discussion that another wrote" },
        { "POST", "/api/listing_drafts", 409,
            "past 100 drafts of one agent" },
        { "POST", "/api/listing_drafts", 422,
            "a member of the wrong type or past its bound (a field 2,000 characters, the description 10,000), or a picture listed that is not one of the draft's of that kind" },
        { "PUT", "/api/listing_drafts/:id", 422,
            "as for `POST /api/listing_drafts`" },
        { "POST", "/api/listing_drafts/:id/images", 409,
            "past 50 pictures a draft, photos and floor plans together" },
        { "POST", "/api/listing_drafts/:id/images", 413,
            "a picture over 10 MB, or one that takes the agent's pictures over all drafts past 200 MB (checked and kept in one transaction)" },
        { "POST", "/api/listing_drafts/:id/images", 415,
            "a picture that is neither a JPEG nor a PNG" },
        { "POST", "/api/listing_drafts/:id/images", 422,
            "a `kind` other than `photo` or `floorplan`" },
        { "POST", "/api/report/fetch", 403,
            "a chart whose index, chart or field occurs only in catalogue templates that need a privilege the caller lacks, or whose category needs one" },
        { "POST", "/api/report_wizard/reports", 413,
            "a body over 256 KB" },
        { "POST", "/api/report_wizard/reports", 422,
            "an `identifier` that names no report this service makes; `listings` or `listing_edit` that is no list; an item that is unknown or no id; no item at all; a title or a show sheet's text past its bound" },
        { "PUT", "/api/user/update", 409,
            "the address of another account" },
        { "PUT", "/api/user/update", 413,
            "a picture over 5 MB" },
        { "PUT", "/api/user/update", 422,
            "an address that is no e-mail address; a name, a company or an address over 254 characters" },
        { "GET", "/api/users/:id/image_url", 403,
            "another user's picture address" },
        { "POST", "/api/v2/share_with_client", 422,
            "a client who has made no account yet; a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/api/v2/share_with_client", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "POST", "/contact_broker_with_listing", 422,
            "an addressee who is no agent of the listing; a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/contact_broker_with_listing", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "POST", "/contact_brokers_with_listings", 413,
            "`listing_ids` or `cc` of more than 50,000 items" },
        { "POST", "/contact_brokers_with_listings", 422,
            "listings with no agent to write to; a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/contact_brokers_with_listings", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "GET", "/conversations/mail", 422,
            "no tag chosen to send; a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "GET", "/conversations/mail", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "POST", "/invite_agent", 422,
            "the caller's own address; a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/invite_agent", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "GET", "/maps/api/staticmap", 503,
            "a server without its Qt application, which cannot draw maps" },
        { "GET", "/push/events", 503,
            "past 8 streams open of one user or 500 of one address, or 2,000 of all when no user or address holds more than the caller's would (`Retry-After` says when to try again)" },
        { "POST", "/push/token", 422,
            "a token that is no device token" },
        { "POST", "/push/token", 503,
            "a new device past 1,000 registered from one address or 10,000 of all (`Retry-After` says when to try again); a user's 11th device replaces their oldest" },
        { "POST", "/report/details", 403,
            "records that need a privilege the caller lacks: `townhouse_charts` for the townhouse stock or a townhouse field (`width`), `management_charts` for the caller's brokerage's own listings (`agent_brokerage_ids`)" },
        { "POST", "/report/details.pdf", 403,
            "records that need a privilege the caller lacks: `townhouse_charts` for the townhouse stock or a townhouse field (`width`), `management_charts` for the caller's brokerage's own listings (`agent_brokerage_ids`)" },
        { "POST", "/report/details.pdf", 422,
            "a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/report/details.pdf", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "POST", "/report/email", 422,
            "a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/report/email", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "POST", "/share_with_agent", 422,
            "an agent who has not accepted the caller's invitation yet (\"Your agent has not accepted your invitation "
            "yet\"); a mail it sends with no recipient, or with an address that is no e-mail address" },
        { "POST", "/share_with_agent", 429,
            "past 20 mails a minute from one user, this one's with them" },
        { "DELETE", "/tags/:id", 403,
            "a tag an agent shares with the caller: it is read-only to them, and the agent's tag stays as it was" },
        { "PATCH", "/tags/:id", 403,
            "a tag an agent shares with the caller: it is read-only to them, and the agent's tag stays as it was" },
        { "PATCH", "/tags/:id", 409,
            "a name another of the caller's tags has" },
        { "POST", "/tags/copy_tag/", 403,
            "a tag an agent shares with the caller: it is read-only to them, and the agent's tag stays as it was" },
        { "POST", "/tags/copy_tag/", 409,
            "a new name another of the caller's tags has" },
        { "GET", "/tiles/:z/:x/:file", 503,
            "a server without its Qt application, which cannot draw maps" },
    };
    return table;
}

// Picks out the statuses that are not particular to one route. The table has no row for 400, 404
// or 500, so a check of an answer against it has to ask this as well, or such answers would look
// unlisted. Other statuses count as particular even when many routes give them: 429 and 422 have a
// row for each route concerned.
bool isCommonRefusal(int status)
{
    return status == 400 || status == 404 || status == 500;
}

namespace {
// The lock for the list below. As a static inside a function it is made at its first use, so it is
// ready even for a caller that runs while other files' globals are still being set up.
std::mutex& unlistedMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Hands out the list itself and takes no lock, so the caller must hold unlistedMutex() for as long
// as it uses the reference.
std::vector<UnlistedRefusal>& unlistedList()
{
    static std::vector<UnlistedRefusal> list;
    return list;
}
} // namespace

// Gives a copy, made before the lock is let go. The caller can go through it at leisure while
// other threads add refusals; a reference would break when the list grows and moves its elements,
// or when it is emptied.
std::vector<UnlistedRefusal> unlistedRefusals()
{
    const std::lock_guard lock(unlistedMutex());
    return unlistedList();
}

// Reports one refusal twice over: on the error output at once, and in the list for the endpoint to
// show. Repeats are not merged, so a route that gives the same unlisted refusal ten times takes
// ten places. The refusal comes by value so that it can be moved into the list at the end, after
// its texts have been printed.
void noteUnlistedRefusal(UnlistedRefusal refusal)
{
    // Written before the lock is taken, so a slow error output does not hold up threads that read
    // the list. It is written for refusals the full list no longer takes, too.
    std::cerr << "veltmoor-server: " << refusal.method << ' ' << refusal.pattern << " answered " << refusal.status
              << " (" << refusal.error << "), a refusal its rows of routeRefusals() do not list" << std::endl;
    const std::lock_guard lock(unlistedMutex());
    // A few hundred are enough to say what is missing.
    if (unlistedList().size() < 500)
        unlistedList().push_back(std::move(refusal));
}

// Empties the list, which also makes room for 500 new entries once it was full. What was written
// to the error output stays there, and copies taken earlier are not affected.
void forgetUnlistedRefusals()
{
    const std::lock_guard lock(unlistedMutex());
    unlistedList().clear();
}

// Adds the endpoint that shows the list, under admin access. Its handler captures nothing and asks
// for the list on each request, so an answer holds what has been noted up to that moment, in the
// order it was noted. Asking does not empty the list.
void registerRefusalEndpoints(Router& router)
{
    router.add("GET", "/__admin/refusals", { Access::Admin }, [](const ApiRequest&, httplib::Response& response) {
        // With nothing noted this stays an empty array, so the answer still has its "unlisted"
        // member and a client can tell an empty list from a failure.
        QJsonArray unlisted;
        for (const UnlistedRefusal& refusal : unlistedRefusals()) {
            // The route's `pattern` goes out under the key "path". The texts are converted one by
            // one because Qt's JSON types take QString, and fromStdString() reads them as UTF-8.
            unlisted.append(QJsonObject { { "method", QString::fromStdString(refusal.method) },
                { "path", QString::fromStdString(refusal.pattern) }, { "status", refusal.status },
                { "error", QString::fromStdString(refusal.error) } });
        }
        sendJson(response, 200, QJsonObject { { "unlisted", unlisted } });
    });
}

} // namespace standin
