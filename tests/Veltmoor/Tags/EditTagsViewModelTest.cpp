// The tag assignment requests: the join of the listing and building requests against the stand-in
// (each kind alone, both, each failing, both failing, nothing to send, the reload), answers the
// service never sends from a recording peer ("tag_id" missing, text, differing; a list), and the
// partial failure that must leave the service as it was.
#include "Veltmoor/Tags/EditTagsViewModel.h"

#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What one call delivered.
struct Outcome
{
    int tagCalls = 0;
    int errorCalls = 0;
    std::optional<Tag> tag;
    std::optional<platform::Error> error;
    int total() const { return tagCalls + errorCalls; }
};

class EditTagsRequests : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        account = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        APIClient::setRootURL(server.rootURL());
    }

    // The names of the tags the service holds on one item.
    QStringList tagsOn(const QString& type, int id) const
    {
        const StandInServer::Reply reply = server.request("GET",
            QStringLiteral("/api/v2/tags/tags_for_id?taggable_id=%1&type=%2").arg(id).arg(type), {},
            { { "authorization", account.token.toUtf8() } });
        QStringList names;
        for (const QJsonValue& tag : QJsonDocument::fromJson(reply.body).array())
            names << tag.toObject().value("name").toString();
        names.sort();
        return names;
    }

    static Outcome run(const std::function<void(EditTagsViewModel::TagClosure, APIClient::ErrorClosure)>& call)
    {
        auto outcome = std::make_shared<Outcome>();
        call(
            [outcome](const std::optional<Tag>& tag) {
                ++outcome->tagCalls;
                outcome->tag = tag;
            },
            [outcome](const platform::Error& error) {
                ++outcome->errorCalls;
                outcome->error = error;
            });
        EXPECT_TRUE(testsupport::waitUntil([&] { return outcome->total() > 0; }));
        // Nothing further arrives: one callback, once.
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        return *outcome;
    }

    StandInServer server;
    StandInServer::Account account;
};

TEST_F(EditTagsRequests, JoinOutcomesAgainstTheStandIn)
{
    struct Case
    {
        const char* what;
        QStringList listings;
        QStringList buildings;
        bool add;
        bool succeeds;
        QString errorMessage; // empty: the request's own error
        qint64 count;
    };
    // 999 and 998 are items the stand-in does not know: their request is refused with a 404.
    const QList<Case> cases {
        { "one listing", { "101" }, {}, true, true, {}, 1 },
        { "one building", {}, { "501" }, true, true, {}, 1 },
        { "two listings and a building", { "101", "102" }, { "501" }, true, true, {}, 3 },
        { "taken off two listings and a building", { "101", "102" }, { "501" }, false, true, {}, 3 },
        { "the listings fail alone", { "999" }, {}, true, false, {}, 0 },
        { "both kinds fail", { "999" }, { "998" }, true, false, "Creating tag for listing and building ID's failed.", 0 },
    };
    EditTagsViewModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = run([&](auto tagClosure, auto errorClosure) {
            model.setTag(QStringLiteral("Corner units"), c.add, c.listings, c.buildings, false, tagClosure, errorClosure);
        });
        ASSERT_EQ(outcome.total(), 1);
        if (c.succeeds) {
            ASSERT_EQ(outcome.tagCalls, 1);
            ASSERT_TRUE(outcome.tag);
            EXPECT_EQ(outcome.tag->name, QStringLiteral("Corner units"));
            EXPECT_EQ(outcome.tag->originalName, QStringLiteral("Corner units"));
            EXPECT_EQ(outcome.tag->taggingsCount, c.count);
            EXPECT_GT(outcome.tag->id, 0);
            EXPECT_EQ(outcome.tag->context, TagContext::Standard);
        } else {
            ASSERT_EQ(outcome.errorCalls, 1);
            if (!c.errorMessage.isEmpty()) {
                EXPECT_EQ(outcome.error->code, -1);
                EXPECT_EQ(outcome.error->localizedDescription(), c.errorMessage);
            } else {
                EXPECT_EQ(outcome.error->code, 404);
            }
        }
    }
    // The last change took the tag off again.
    EXPECT_EQ(tagsOn("Listing", 101), QStringList());
    EXPECT_EQ(tagsOn("Building", 501), QStringList());
}

// One kind taken and the other refused: the taken change goes back on the service before the
// error arrives, so a screen undoing its own change agrees with the service.
TEST_F(EditTagsRequests, APartialFailureIsTakenBackOnTheService)
{
    EditTagsViewModel model;
    // Put on: the listing takes it, the unknown building refuses.
    Outcome outcome = run([&](auto tagClosure, auto errorClosure) {
        model.setTag(QStringLiteral("Loft"), true, { "101" }, { "998" }, false, tagClosure, errorClosure);
    });
    ASSERT_EQ(outcome.errorCalls, 1);
    EXPECT_EQ(outcome.tagCalls, 0);
    EXPECT_EQ(outcome.error->code, 404);
    EXPECT_EQ(tagsOn("Listing", 101), QStringList());

    // Taken off: the listing lets it go, the unknown building refuses; the listing gets it back.
    ASSERT_EQ(run([&](auto tagClosure, auto errorClosure) {
        model.setTag(QStringLiteral("Loft"), true, { "101" }, {}, false, tagClosure, errorClosure);
    }).tagCalls,
        1);
    ASSERT_EQ(tagsOn("Listing", 101), QStringList { "Loft" });
    outcome = run([&](auto tagClosure, auto errorClosure) {
        model.setTag(QStringLiteral("Loft"), false, { "101" }, { "998" }, false, tagClosure, errorClosure);
    });
    ASSERT_EQ(outcome.errorCalls, 1);
    EXPECT_EQ(tagsOn("Listing", 101), QStringList { "Loft" });

    // The same with the building taking it and the listings refusing.
    outcome = run([&](auto tagClosure, auto errorClosure) {
        model.setTag(QStringLiteral("Views"), true, { "999" }, { "501" }, false, tagClosure, errorClosure);
    });
    ASSERT_EQ(outcome.errorCalls, 1);
    EXPECT_EQ(tagsOn("Building", 501), QStringList());
}

TEST_F(EditTagsRequests, NothingToSend)
{
    EditTagsViewModel model;
    // The screen's entry refuses before it returns.
    int errors = 0;
    std::optional<platform::Error> error;
    model.setTag(QStringLiteral("x"), true, {}, {}, true, [](const std::optional<Tag>&) { ADD_FAILURE(); },
        [&](const platform::Error& e) {
            ++errors;
            error = e;
        });
    ASSERT_EQ(errors, 1);
    EXPECT_EQ(error->code, -1);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("Listing and building ID arrays are empty"));

    // The join alone answers with no tag, later, on the main thread.
    int tags = 0;
    bool hadTag = true;
    EditTagsViewModel::setTag(QStringLiteral("x"), true, QStringList(), QStringList(),
        [&](const std::optional<Tag>& tag) {
            ++tags;
            hadTag = tag.has_value();
        },
        [](const platform::Error&) { ADD_FAILURE(); });
    EXPECT_EQ(tags, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return tags > 0; }));
    EXPECT_FALSE(hadTag);
}

TEST_F(EditTagsRequests, ReloadAfterTheChange)
{
    EditTagsViewModel model;
    std::optional<Tag> delivered;
    bool listedWhenDelivered = false;
    model.setTag(
        QStringLiteral("Brand new"), true, { "101" }, {}, true,
        [&](const std::optional<Tag>& tag) {
            delivered = tag;
            for (const Tag& held : model.tags())
                listedWhenDelivered |= held.originalName == QStringLiteral("Brand new");
        },
        [](const platform::Error&) { ADD_FAILURE(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(listedWhenDelivered);

    // The reload refused: its error, and no tag.
    server.setFault("/tags", QJsonObject { { "status", 500 } });
    const Outcome outcome = run([&](auto tagClosure, auto errorClosure) {
        model.setTag(QStringLiteral("Another"), true, { "101" }, {}, true, tagClosure, errorClosure);
    });
    EXPECT_EQ(outcome.tagCalls, 0);
    ASSERT_EQ(outcome.errorCalls, 1);
    EXPECT_EQ(outcome.error->code, 500);
    // The change itself stays on the service.
    server.clearFaults();
    EXPECT_EQ(tagsOn("Listing", 101), (QStringList { "Another", "Brand new" }));
}

// Answers the service never sends, from a peer answering every request the same.
TEST_F(EditTagsRequests, AnswersOfOtherShapes)
{
    struct Case
    {
        const char* answer;
        bool tag;
        std::optional<qint64> id;
    };
    const QList<Case> cases {
        { R"({"success": true, "tag_id": 17})", true, 17 },
        { R"({"success": true})", true, std::nullopt },
        { R"({"success": true, "tag_id": "17"})", true, std::nullopt },
        { R"({"success": true, "tag_id": 17.5})", true, std::nullopt },
        // A list is no answer to this request: a failure, never silence.
        { R"([1, 2])", false, std::nullopt },
        { R"("text")", false, std::nullopt },
    };
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        peer.answer(200, c.answer);
        peer.requests.clear();
        const Outcome outcome = run([&](auto tagClosure, auto errorClosure) {
            EditTagsViewModel::setTag(QStringLiteral("Name"), false, { "1", "2" }, { "3" }, tagClosure, errorClosure);
        });
        EXPECT_EQ(peer.requests.size(), 2);
        ASSERT_EQ(outcome.total(), 1);
        if (!c.tag) {
            EXPECT_EQ(outcome.errorCalls, 1);
            continue;
        }
        ASSERT_EQ(outcome.tagCalls, 1);
        EXPECT_EQ(outcome.tag.has_value(), c.id.has_value());
        if (c.id) {
            EXPECT_EQ(outcome.tag->id, *c.id);
            EXPECT_EQ(outcome.tag->taggingsCount, 3);
        }
    }

    // The bodies, one per kind.
    peer.answer(200, R"({"success": true})");
    peer.requests.clear();
    run([&](auto tagClosure, auto errorClosure) {
        EditTagsViewModel::setTag(QStringLiteral("Été"), false, { "7", "8" }, { "9" }, tagClosure, errorClosure);
    });
    ASSERT_EQ(peer.requests.size(), 2);
    QStringList bodies;
    for (const LoopbackHttpServer::Request& request : peer.requests) {
        EXPECT_TRUE(request.target.startsWith("/tags/set_tag")) << request.target.toStdString();
        bodies << QString::fromUtf8(request.body);
    }
    bodies.sort();
    ASSERT_EQ(bodies.size(), 2);
    SCOPED_TRACE(bodies.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(QJsonDocument::fromJson(bodies.at(1).toUtf8()).object().value("tag"),
        QJsonDocument::fromJson(R"({"tag": {"type": "Building", "id": ["9"], "name": "Été", "add": false}})").object().value("tag"));
    EXPECT_EQ(QJsonDocument::fromJson(bodies.at(0).toUtf8()).object().value("tag"),
        QJsonDocument::fromJson(R"({"tag": {"type": "Listing", "id": ["7", "8"], "name": "Été", "add": false}})").object().value("tag"));
}

// The last accepted answer decides the id; one without an integer id leaves none.
TEST_F(EditTagsRequests, TheLastAnswerDecidesTheIdentifier)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    peer.answer(200, R"({"success": true, "tag_id": 4})");
    const Outcome same = run([&](auto tagClosure, auto errorClosure) {
        EditTagsViewModel::setTag(QStringLiteral("n"), true, { "1" }, { "2" }, tagClosure, errorClosure);
    });
    ASSERT_TRUE(same.tag);
    EXPECT_EQ(same.tag->id, 4);
    EXPECT_EQ(same.tag->taggingsCount, 2);

    // Each kind answers its own id: whichever answer comes last names the tag, and the call still
    // ends once, with a tag counting both kinds' items.
    peer.answerEach([](const LoopbackHttpServer::Request& request) {
        const bool listings = QJsonDocument::fromJson(request.body).object().value("tag").toObject().value("type").toString()
            == QLatin1String("Listing");
        return QPair<int, QByteArray>(200, listings ? R"({"success": true, "tag_id": 21})" : R"({"success": true, "tag_id": 22})");
    });
    peer.requests.clear();
    const Outcome differing = run([&](auto tagClosure, auto errorClosure) {
        EditTagsViewModel::setTag(QStringLiteral("n"), true, { "1", "2" }, { "3" }, tagClosure, errorClosure);
    });
    EXPECT_EQ(peer.requests.size(), 2);
    ASSERT_EQ(differing.total(), 1);
    ASSERT_TRUE(differing.tag);
    EXPECT_TRUE(differing.tag->id == 21 || differing.tag->id == 22) << differing.tag->id;
    EXPECT_EQ(differing.tag->taggingsCount, 3);
}

} // namespace
