// What a start works out from the market (the search's values of every listing, the charts' records) is
// kept beside it, and a start on the same market reads the copy back: it must answer exactly as a start
// that read every document, and a market changed since, or a damaged copy, must be read again.
#include "store/Database.h"
#include "market/MarketCharts.h"
#include "market/MarketSearch.h"
#include "seed/SampleMarket.h"
#include "Migrations.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using testsupport::StandInServer;

constexpr int kSeedSize = 300;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject columns(const char* field, const char* direction)
{
    return QJsonObject { { "0", QJsonObject { { "field", field }, { "dir", direction } } },
        { "1", QJsonObject { { "field", "id" }, { "dir", "desc" } } } };
}

// Searches that go through every kind of value a listing keeps: prices, rooms, dates, the text, the
// address order, amenities, open houses and activities.
const std::vector<std::pair<const char*, QJsonObject>>& searches()
{
    static const std::vector<std::pair<const char*, QJsonObject>> table {
        { "no criteria", {} },
        { "price range, cheapest first",
            { { "price_min", 500000 }, { "price_max", 1500000 }, { "columns", columns("listing_price", "asc") } } },
        { "bedrooms, most first", { { "beds_min", "2" }, { "beds_max", 4 }, { "columns", columns("beds", "desc") } } },
        { "by address", { { "columns", columns("address", "asc") } } },
        { "free text", { { "text_search", "park" } } },
        { "newest listed", { { "status_code", "100,200" }, { "columns", columns("list_date", "desc") } } },
        { "with a doorman and a laundry", { { "must_have_doorman", "true" }, { "unit_laundry", "true" } } },
        { "duplexes", { { "configuration", "duplex" } } },
        { "open houses", { { "open_house_dates_min", "2019-03-01T00:00:00.000-0500" } } },
        { "price drops and new listings", { { "listing_updates", "price_drop,listed" } } },
        { "rentals", { { "sale_or_rental", "R" } } },
    };
    return table;
}

// The instants a chart counts from the time it was asked (any day at about the time of day it was asked) as
// "NOW": those near any of `asked`, in every answer compared alike, so that an instant of the market's own
// data near that time of day is masked in both reads or in neither.
QByteArray withoutTheMoment(const QByteArray& answer, const QList<QTime>& asked)
{
    static const QRegularExpression instant(
        QStringLiteral("\\d{4}-\\d\\d-\\d\\dT(\\d\\d:\\d\\d:\\d\\d\\.\\d{3})\\+0000"));
    const auto nearAsked = [&](const QTime& at) {
        return at.isValid() && std::any_of(asked.begin(), asked.end(), [&](const QTime& when) {
            const int apart = std::abs(at.msecsTo(when));
            return std::min(apart, 86400000 - apart) < 10 * 60 * 1000;
        });
    };
    QString text = QString::fromUtf8(answer);
    QString kept;
    qsizetype from = 0;
    for (auto match = instant.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        kept += text.mid(from, found.capturedStart() - from);
        kept += nearAsked(QTime::fromString(found.captured(1), QStringLiteral("HH:mm:ss.zzz"))) ? QStringLiteral("NOW")
                                                                                               : found.captured();
        from = found.capturedEnd();
    }
    kept += text.mid(from);
    return kept.toUtf8();
}

// Everything a few searches, every chart of the catalogue and the three detail lists answer, as the
// answers' texts, for a guest and for an agent with every chart privilege.
std::vector<std::pair<std::string, QByteArray>> answers(StandInServer& server, const QString& agentToken)
{
    std::vector<std::pair<std::string, QByteArray>> all;
    auto post = [&](const std::string& what, const char* path, const QJsonObject& body, const QString& token) {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        const StandInServer::Reply reply = server.request("POST", QString::fromLatin1(path), json(body), headers);
        // The answers name the server's own address (its photos'), which differs from start to start, and
        // some charts count days back from the moment they are asked.
        all.emplace_back(what + " (" + std::to_string(reply.status) + ")",
            QByteArray(reply.body).replace(server.rootURL().toUtf8(), "ORIGIN"));
    };
    for (const QString& token : { QString(), agentToken }) {
        const std::string who = token.isEmpty() ? "guest: " : "agent: ";
        for (const auto& [name, criteria] : searches()) {
            QJsonObject body = criteria;
            body["page"] = 1;
            body["per_page"] = 50;
            post(who + name, "/search/fetch", body, token);
        }
        const QJsonArray catalogue
            = QJsonDocument::fromJson(server.request("GET", "/api/chart_selections").body).array();
        EXPECT_FALSE(catalogue.isEmpty());
        for (const QJsonValue& entry : catalogue) {
            QJsonObject definition = entry.toObject();
            definition["state"] = QJsonObject { { "search_params", QJsonObject {} }, { "is_saved", "false" } };
            post(who + "chart " + definition.value("label").toString().toStdString(), "/api/report/fetch", definition,
                token);
        }
        for (const char* index : { "listings", "historicals", "houses" })
            post(who + "details of " + index, "/report/details", { { "index", index }, { "page", 1 } }, token);
    }
    return all;
}

TEST(PreparedMarket, AStartOnTheSameMarketAnswersExactlyAsOneThatReadEveryDocument)
{
    testsupport::TempDir dir;
    const QString database = dir.filePath("market.sqlite");
    std::vector<std::pair<std::string, QByteArray>> first;
    QString agentToken;
    // When each read began and ended.
    QList<QTime> asked;
    {
        StandInServer server({ "--seed", "--seed-size", QString::number(kSeedSize), "--db", database });
        ASSERT_TRUE(server.isRunning());
        const QJsonObject brokerage { { "id", 1 }, { "name", "Veltmoor Realty" } };
        agentToken = server
                         .createUser({ { "email", "kept-copy-agent@agents.example" }, { "role", "broker" },
                             { "brokerage", brokerage },
                             { "privileges", QJsonArray { "townhouse_charts", "management_charts" } } })
                         .token;
        ASSERT_FALSE(agentToken.isEmpty());
        asked << QDateTime::currentDateTimeUtc().time();
        first = answers(server, agentToken);
        asked << QDateTime::currentDateTimeUtc().time();
    }
    // The copies are kept, and the second start reads them (the same program, the same market).
    {
        std::string error;
        auto stored = standin::Database::open(database.toStdString(), error);
        ASSERT_TRUE(stored) << error;
        const auto kept = stored->queryOne("SELECT COUNT(*) FROM prepared_market");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->integer(0), 3);
    }
    StandInServer again({ "--seed", "--seed-size", QString::number(kSeedSize), "--db", database });
    ASSERT_TRUE(again.isRunning());
    asked << QDateTime::currentDateTimeUtc().time();
    std::vector<std::pair<std::string, QByteArray>> second = answers(again, agentToken);
    asked << QDateTime::currentDateTimeUtc().time();
    for (auto* read : { &first, &second })
        for (auto& [what, answer] : *read)
            answer = withoutTheMoment(answer, asked);
    ASSERT_EQ(second.size(), first.size());
    size_t found = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].first);
        EXPECT_EQ(second[i].first, first[i].first);
        // Where the two first differ, with a little of what surrounds it.
        const QByteArray& a = first[i].second;
        const QByteArray& b = second[i].second;
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        EXPECT_TRUE(a == b) << "from byte " << at << ": first read "
                            << a.mid(std::max<qsizetype>(0, at - 80), 200).toStdString() << "\n  then "
                            << b.mid(std::max<qsizetype>(0, at - 80), 200).toStdString();
        found += first[i].first.find("(200)") != std::string::npos;
    }
    // Most of them found something: identical empty answers would prove nothing.
    EXPECT_GT(found, first.size() / 2);
}

// The search and the charts, in this process, over one market file.
class PreparedMarketCopies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        database = standin::Database::open(dir.filePath("market.sqlite").toStdString(), error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->migrate(standin::schemaMigrations(), error)) << error;
        ASSERT_TRUE(standin::seedSampleMarket(*database, 120, error)) << error;
    }

    std::vector<std::vector<std::int64_t>> searchAnswers(standin::MarketSearch& search)
    {
        std::vector<std::vector<std::int64_t>> ids;
        for (const auto& [name, body] : searches()) {
            std::string error;
            const auto criteria = standin::criteriaFromBody(body, error);
            EXPECT_TRUE(criteria) << name << ": " << error;
            if (criteria)
                ids.push_back(search.search(*criteria, standin::SearchCaller {})->ids());
        }
        return ids;
    }

    testsupport::TempDir dir;
    std::unique_ptr<standin::Database> database;
};

TEST_F(PreparedMarketCopies, AreReadBackOnlyWhileTheMarketStaysAsTheyWereMadeOf)
{
    standin::MarketSearch read(*database);
    EXPECT_FALSE(read.prepare()); // the first start reads every document
    EXPECT_FALSE(standin::prepareMarketCharts(*database));
    const auto answers = searchAnswers(read);

    standin::MarketSearch kept(*database);
    EXPECT_TRUE(kept.prepare());
    EXPECT_TRUE(standin::prepareMarketCharts(*database));
    EXPECT_EQ(searchAnswers(kept), answers);

    // A listing changed by another process: the copies of the listings are no longer of this market.
    const auto cheapest = database->queryOne("SELECT id FROM listings ORDER BY price LIMIT 1");
    ASSERT_TRUE(cheapest);
    ASSERT_TRUE(database->execute(
        "UPDATE listings SET doc = json_set(doc, '$.listing_price', 999999999), price = 999999999 WHERE id = ?",
        { cheapest->integer(0) }));
    standin::MarketSearch changed(*database);
    EXPECT_FALSE(changed.prepare());
    EXPECT_FALSE(standin::prepareMarketCharts(*database));
    std::string error;
    const auto dearest = standin::criteriaFromBody({ { "price_min", 999999999 } }, error);
    ASSERT_TRUE(dearest) << error;
    EXPECT_EQ(
        changed.search(*dearest, standin::SearchCaller {})->ids(), std::vector<std::int64_t> { cheapest->integer(0) });
    // Read again, they are kept again.
    EXPECT_TRUE(standin::MarketSearch(*database).prepare());
    EXPECT_TRUE(standin::prepareMarketCharts(*database));

    // A building changed: the charts read their records again; the search keeps no building's values.
    ASSERT_TRUE(database->execute("UPDATE buildings SET doc = json_set(doc, '$.year_built', 1899) WHERE id = "
                                  "(SELECT MIN(id) FROM buildings)"));
    EXPECT_TRUE(standin::MarketSearch(*database).prepare());
    EXPECT_FALSE(standin::prepareMarketCharts(*database));
}

// The listings' chart records of a kept copy ("chart listings: " and its data), by id: the copy holds them in
// no order of its own. Each is its fields' text and its hit text.
std::map<qint64, std::pair<QByteArray, QByteArray>> keptRecords(const std::string& copy)
{
    const std::string data = copy.substr(copy.find(": ") + 2);
    QDataStream in(QByteArray(data.data(), qsizetype(data.size())));
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    in >> count;
    std::map<qint64, std::pair<QByteArray, QByteArray>> records;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint64 id = 0;
        QByteArray fields;
        QByteArray hits;
        in >> id >> fields >> hits;
        records.emplace(id, std::pair(fields, hits));
    }
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    return records;
}

// The start moves the sample market's open houses on by whole weeks, which stores their listings: the copies
// move on with them, so that the first start of a week reads them back, and they hold what a reading of every
// document makes of the moved market.
TEST_F(PreparedMarketCopies, MoveOnWithTheWeeklyMoveOfTheOpenHouses)
{
    standin::MarketSearch first(*database);
    ASSERT_FALSE(first.prepare());
    ASSERT_FALSE(standin::prepareMarketCharts(*database));
    const std::int64_t before = standin::MarketSearch::revisionOf(*database);
    std::string error;
    int moved = 0;
    standin::ListingsStored stored;
    ASSERT_TRUE(standin::keepSampleOpenHousesAhead(
        *database, standin::sampleOpenHousesStoredDay(*database).addDays(7), error, &moved, &stored))
        << error;
    ASSERT_GT(moved, 0);
    EXPECT_EQ(stored.ids.size(), size_t(moved));
    EXPECT_EQ(stored.revisionBefore, before);
    ASSERT_EQ(standin::MarketSearch::revisionOf(*database), stored.revisionAfter);
    ASSERT_NE(stored.revisionAfter, before);

    // The search's copy moved on with the open houses; the charts' copy is brought forward as the start
    // prepares them, beside its first answers.
    standin::MarketSearch kept(*database);
    EXPECT_TRUE(kept.prepare());
    EXPECT_TRUE(standin::prepareMarketCharts(*database, &stored));
    const auto keptAnswers = searchAnswers(kept);
    // The same copies, made again from every document of the moved market.
    auto copies = [&] {
        std::vector<std::string> data;
        database->query("SELECT name, data FROM prepared_market ORDER BY name", {}, [&](const standin::SqlRow& row) {
            data.push_back(row.text(0) + ": " + row.text(1));
            return true;
        });
        return data;
    };
    const std::vector<std::string> carried = copies();
    ASSERT_TRUE(database->execute("DELETE FROM prepared_market"));
    standin::MarketSearch read(*database);
    EXPECT_FALSE(read.prepare());
    EXPECT_FALSE(standin::prepareMarketCharts(*database));
    EXPECT_EQ(keptAnswers, searchAnswers(read));
    const std::vector<std::string> made = copies();
    ASSERT_EQ(carried.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].substr(0, made[i].find(':')));
        if (made[i].starts_with("chart listings:"))
            EXPECT_EQ(keptRecords(carried[i]), keptRecords(made[i]));
        else
            EXPECT_TRUE(carried[i] == made[i]);
    }
}

TEST_F(PreparedMarketCopies, ADamagedCopyIsReadAgainFromTheDocuments)
{
    standin::MarketSearch read(*database);
    ASSERT_FALSE(read.prepare());
    ASSERT_FALSE(standin::prepareMarketCharts(*database));
    const auto answers = searchAnswers(read);
    for (const char* damage : { "substr(data, 1, length(data) / 2)", "X'00'", "X''", "X'FFFFFFFF00'" }) {
        SCOPED_TRACE(damage);
        ASSERT_TRUE(database->execute(std::string("UPDATE prepared_market SET data = ") + damage));
        standin::MarketSearch search(*database);
        EXPECT_FALSE(search.prepare());
        EXPECT_EQ(searchAnswers(search), answers);
        ASSERT_TRUE(database->execute(std::string("UPDATE prepared_market SET data = ") + damage));
        EXPECT_FALSE(standin::prepareMarketCharts(*database));
    }
}

} // namespace
