#include "seed/PeopleSeed.h"

#include "market/ListingAccess.h"
#include "market/PeopleLinks.h"
#include "store/Secrets.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace standin {

namespace {

struct SeedClient
{
    const char* name;
    const char* email;
    int group; // index into the groups below; -1: "Not Grouped"
};

} // namespace

bool seedDemoPeople(Database& database, UserStore& users, std::int64_t agentId, std::int64_t clientId, std::string& error)
{
    // One name begins with a small letter: lists sort and show names as their agents typed them.
    const QStringList groups { "Buyers", "Renters", "Investors", "past clients" };
    const auto clientDoc = users.document(clientId);
    const QString clientEmail = clientDoc ? clientDoc->value("email").toString() : QString();
    const SeedClient clients[] { { "Jordan Lee", "jordan.lee@example.com", 0 }, { "Priya Raman", "priya.raman@example.com", 0 },
        { "Sam O'Neill", "sam.oneill@example.com", 1 }, { "Mara Quist", "mara.quist@example.com", 1 },
        { "Theo Brandt", "theo.brandt@example.com", 1 }, { "Ines Duval", "ines.duval@example.com", 2 },
        { "Kofi Mensah", "kofi.mensah@example.com", 2 }, { "Lena Voss", "lena.voss@example.com", 3 },
        { "Ravi Shah", "ravi.shah@example.com", 3 }, { "Noor Haddad", "noor.haddad@example.com", -1 },
        { "Elliot Park", "elliot.park@example.com", -1 } };

    const bool stored = database.transaction([&] {
        const auto ungrouped = ungroupedList(database, agentId);
        if (!ungrouped)
            return false;
        std::vector<std::int64_t> listIds;
        for (const QString& name : groups) {
            const std::optional<std::int64_t> list = database.insert(
                "INSERT INTO client_lists (agent_id, name, is_default) VALUES (?, ?, 0)", { agentId, name.toStdString() });
            if (!list)
                return false;
            listIds.push_back(*list);
        }
        if (!addClient(database, agentId, listIds.at(0), clientEmail, QStringLiteral("Casey Client"), LinkAsker::both))
            return false;
        for (const SeedClient& client : clients) {
            const std::int64_t list = client.group < 0 ? *ungrouped : listIds.at(size_t(client.group));
            if (!addClient(database, agentId, list, QString::fromLatin1(client.email), QString::fromUtf8(client.name),
                    LinkAsker::both))
                return false;
        }
        return true;
    });
    if (!stored) {
        error = "cannot store the demo clients: " + database.lastError();
        return false;
    }

    // The demo client's second agent, an account of its own that nobody signs in to.
    UserStore::Failure failure;
    const auto second = users.create(
        QJsonObject { { "email", "morgan.reyes@veltmoor.example" }, { "first_name", "Morgan" }, { "last_name", "Reyes" },
            { "internal_full_name", "Morgan Reyes" }, { "role", "broker" }, { "company", "Harbourlight Realty" },
            { "login_method", "email" } },
        Secrets::newToken(), failure);
    if (second) {
        const auto list = ungroupedList(database, second->id);
        if (!list || !addClient(database, second->id, *list, clientEmail, QStringLiteral("Casey Client"), LinkAsker::both)) {
            error = "cannot link the demo client to a second agent";
            return false;
        }
    } else if (failure.status != 409) {
        error = "cannot create the second demo agent: " + failure.message;
        return false;
    }

    // Three listings anyone may see, to talk about.
    std::vector<std::int64_t> listings;
    database.query("SELECT id, doc FROM listings WHERE status_code IN (100, 200) ORDER BY id LIMIT 200", {},
        [&](const SqlRow& row) {
            const ListingOwner owner
                = listingOwnerOf(QJsonDocument::fromJson(QByteArray::fromStdString(row.text(1))).object());
            if (!owner.isPrivate && !owner.isBrokeragePipeline)
                listings.push_back(row.integer(0));
            return listings.size() < 3;
        });
    const char* talks[][3] = {
        { "Thought of you for this one: the light in the living room is lovely.", "It looks great! Is there a doorman?",
            "Yes, full-time, and a gym on the second floor." },
        { "New on the market this week, within your budget.", "Could we see it on Saturday morning?",
            "Saturday at 10 works; I'll confirm with the listing agent." },
        { "The sellers just cut the price.", "How much room is there to negotiate?", nullptr },
    };
    for (size_t i = 0; i < listings.size(); ++i) {
        bool fromAgent = true;
        for (const char* message : talks[i]) {
            if (!message)
                break;
            if (!startDiscussion(database, agentId, clientId, false, listings[i], fromAgent ? agentId : clientId,
                    QString::fromUtf8(message))) {
                error = "cannot store the demo discussions: " + database.lastError();
                return false;
            }
            fromAgent = !fromAgent;
        }
    }

    // One building the agent brought up and the client has not read yet.
    if (const auto building = database.queryOne("SELECT id FROM buildings ORDER BY id LIMIT 1", {})) {
        if (!startDiscussion(database, agentId, clientId, true, building->integer(0), agentId,
                QStringLiteral("Have a look at this building: two of its units come up for sale this month."))) {
            error = "cannot store the demo building discussion: " + database.lastError();
            return false;
        }
    }
    return true;
}

} // namespace standin
