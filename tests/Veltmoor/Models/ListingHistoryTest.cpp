#include "Veltmoor/Models/ListingHistory.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace modelfixtures;

namespace {

using Entries = QList<std::shared_ptr<ListingHistory>>;

QList<QJsonObject> objects(const QJsonArray& array)
{
    QList<QJsonObject> result;
    for (const QJsonValue& value : array)
        result.append(value.toObject());
    return result;
}

QList<QJsonObject> objects(std::initializer_list<const char*> jsons)
{
    QList<QJsonObject> result;
    for (const char* json : jsons)
        result.append(object(json));
    return result;
}

QString ids(const Entries& entries)
{
    QStringList result;
    for (const auto& entry : entries)
        result.append(entry->objectId());
    return result.join(QLatin1Char(' '));
}

std::optional<int> status(const ListingHistory& entry)
{
    return entry.statusCode ? std::optional<int>(entry.statusCode->rawValue()) : std::nullopt;
}

} // namespace

TEST(ListingHistory, ReadsEntries)
{
    ASSERT_TRUE(devicePinned);
    const QJsonArray history = load("history.json").toArray();
    ASSERT_EQ(history.size(), 5);

    const ListingHistory first(history.at(0).toObject());
    EXPECT_EQ(first.objectId(), QStringLiteral("1"));
    EXPECT_EQ(first.listingID, QStringLiteral("77"));
    EXPECT_EQ(first.price, 1000000);
    EXPECT_EQ(first.propertyTax, 900);
    EXPECT_EQ(first.maintenance, 2100);
    EXPECT_EQ(status(first), 100);
    EXPECT_EQ(first.date, newYork(2019, 3, 1, 9, 0));
    EXPECT_EQ(first.remarks, std::nullopt);

    const ListingHistory undated(history.at(3).toObject());
    EXPECT_EQ(status(undated), 240);
    EXPECT_EQ(undated.date, std::nullopt);

    // Mistyped values and a status number that is no status leave their fields absent.
    const ListingHistory odd(history.at(4).toObject());
    EXPECT_EQ(odd.listingID, std::nullopt);
    EXPECT_EQ(odd.price, std::nullopt);
    EXPECT_EQ(odd.propertyTax, std::nullopt);
    EXPECT_EQ(odd.maintenance, std::nullopt);
    EXPECT_EQ(status(odd), std::nullopt);
    EXPECT_EQ(odd.date, std::nullopt);

    const ListingHistory empty(QJsonObject {});
    EXPECT_EQ(empty.objectId(), QStringLiteral("NA"));
    EXPECT_EQ(empty.price, std::nullopt);
    EXPECT_EQ(status(empty), std::nullopt);
}

TEST(ListingHistory, Identity)
{
    const struct
    {
        const char* a;
        const char* b;
        bool identical;
    } cases[] = {
        { R"({"price": 5, "status_code": 100, "created_at": "2019-03-01T09:00:00.000-0500"})",
            R"({"price": 5, "status_code": 100, "created_at": "2019-05-01T09:00:00.000-0400", "maintenance": 3})",
            true },
        { "{}", "{}", true }, { R"({"price": 5, "status_code": 100})", R"({"price": 5, "status_code": 500})", false },
        { R"({"price": 5, "status_code": 100})", R"({"price": 6, "status_code": 100})", false },
        { R"({"price": 5})", R"({"status_code": 100})", false },
        { R"({"price": 5, "status_code": 100})", R"({"price": 5})", false },
        { R"({"price": 5, "status_code": 123})", R"({"price": 5})", true }, // no status code counts as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const ListingHistory a(object(c.a));
        const ListingHistory b(object(c.b));
        EXPECT_EQ(a.isIdenticalTo(b), c.identical);
        EXPECT_EQ(b.isIdenticalTo(a), c.identical);
    }
}

TEST(ListingHistory, RemarkTexts)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    const struct
    {
        qint64 start;
        qint64 end;
        std::optional<QString> text;
    } cases[] = {
        { 1000000, 950000, QStringLiteral("5.00% Price Decrease") },
        { 950000, 1000000, QStringLiteral("5.26% Price Increase") },
        { 1250000, 1000000, QStringLiteral("20.00% Price Decrease") },
        { 100000000, 100000001, QStringLiteral("0.00% Price Increase") },
        { 100000001, 100000000, QStringLiteral("0.00% Price Decrease") },
        { 0, 500000, std::nullopt }, // no percentage of nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.start).arg(c.end).toStdString());
        EXPECT_EQ(ListingHistory::remarkStringForPrices(c.start, c.end), c.text);
    }
    // Absurd prices give some text, without overflowing the difference.
    EXPECT_TRUE(ListingHistory::remarkStringForPrices(least, most).has_value());
    EXPECT_TRUE(ListingHistory::remarkStringForPrices(most, least).has_value());
}

TEST(ListingHistory, RemarksOnlyForAPriceChangeWithTheSameStatus)
{
    const struct
    {
        const char* previous;
        const char* entry;
        std::optional<QString> remark;
    } cases[] = {
        { R"({"price": 1250000, "status_code": 100})", R"({"price": 1000000, "status_code": 100})",
            QStringLiteral("20.00% Price Decrease") },
        { R"({"price": 1250000})", R"({"price": 1000000})", QStringLiteral("20.00% Price Decrease") },
        { R"({"price": 1000000, "status_code": 100})", R"({"price": 1000000, "status_code": 500})", std::nullopt },
        { R"({"price": 1250000, "status_code": 100})", R"({"price": 1000000, "status_code": 500})", std::nullopt },
        { R"({"status_code": 100})", R"({"price": 1000000, "status_code": 100})", std::nullopt },
        { R"({"price": 0, "status_code": 100})", R"({"price": 1000000, "status_code": 100})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.previous) + " then " + c.entry);
        ListingHistory entry(object(c.entry));
        entry.addRemarks(ListingHistory(object(c.previous)));
        EXPECT_EQ(entry.remarks, c.remark);
    }
}

TEST(ListingHistory, ListDropsRepeatsRemarksInArrayOrderAndPutsUndatedLast)
{
    const Entries entries = ListingHistory::historyList(objects(load("history.json").toArray()));
    // 2 repeats 1 and is dropped; 4 and 5 have no date and follow the dated ones in array order.
    EXPECT_EQ(ids(entries), QStringLiteral("3 1 4 5"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.at(0)->remarks, QStringLiteral("5.00% Price Decrease"));
    EXPECT_EQ(entries.at(1)->remarks, std::nullopt);
    EXPECT_EQ(entries.at(2)->remarks, std::nullopt); // same price, new status
    EXPECT_EQ(entries.at(3)->remarks, std::nullopt);
    EXPECT_EQ(ListingHistory::lastPriceChangePercent(entries), -5.0);
}

TEST(ListingHistory, RemarksFollowTheServersOrderNotTheDates)
{
    const char* march = R"({"id": "march", "price": 1000000, "status_code": 100,
                            "created_at": "2019-03-01T09:00:00.000-0500"})";
    const char* may = R"({"id": "may", "price": 950000, "status_code": 100,
                          "created_at": "2019-05-01T09:00:00.000-0400"})";

    const Entries forward = ListingHistory::historyList(objects({ march, may }));
    EXPECT_EQ(ids(forward), QStringLiteral("may march"));
    EXPECT_EQ(forward.at(0)->remarks, QStringLiteral("5.00% Price Decrease"));
    EXPECT_EQ(forward.at(1)->remarks, std::nullopt);

    const Entries backward = ListingHistory::historyList(objects({ may, march }));
    EXPECT_EQ(ids(backward), QStringLiteral("may march"));
    EXPECT_EQ(backward.at(0)->remarks, std::nullopt);
    EXPECT_EQ(backward.at(1)->remarks, QStringLiteral("5.26% Price Increase"));

    EXPECT_EQ(ListingHistory::lastPriceChangePercent(forward), -5.0);
    EXPECT_EQ(ListingHistory::lastPriceChangePercent(backward), -5.0);
}

TEST(ListingHistory, OrderingIsTotalWithUndatedEntriesLast)
{
    // Enough undated entries among dated ones to upset an ordering that is not a strict weak one.
    QList<QJsonObject> list;
    for (int i = 0; i < 64; ++i) {
        QJsonObject json { { "id", i }, { "price", 1000 + i } };
        if (i % 3 != 0)
            json.insert(QStringLiteral("created_at"),
                QStringLiteral("2019-01-%1T09:00:00.000-0500").arg(1 + (i * 7) % 28, 2, 10, QLatin1Char('0')));
        list.append(json);
    }
    const Entries entries = ListingHistory::historyList(list);
    ASSERT_EQ(entries.size(), 64);
    bool undatedSeen = false;
    for (int i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        if (!entries.at(i)->date) {
            undatedSeen = true;
            continue;
        }
        EXPECT_FALSE(undatedSeen);
        if (i > 0 && entries.at(i - 1)->date) {
            EXPECT_GE(*entries.at(i - 1)->date, *entries.at(i)->date);
        }
    }
    // Undated entries keep the server's order.
    QStringList undated;
    for (const auto& entry : entries) {
        if (!entry->date)
            undated.append(entry->objectId());
    }
    EXPECT_EQ(undated.first(), QStringLiteral("0"));
    EXPECT_EQ(undated.last(), QStringLiteral("63"));
}

TEST(ListingHistory, LastPriceChange)
{
    const struct
    {
        std::initializer_list<const char*> newestFirst;
        std::optional<double> change;
    } cases[] = {
        { { R"({"price": 950000})", R"({"price": 1000000})" }, -5.0 },
        { { R"({"price": 1100000})", "{}", R"({"price": 1000000})", R"({"price": 1})" }, 10.0 },
        { { R"({"price": 1000000})" }, std::nullopt },
        { { R"({"price": 1000000})", R"({"price": 1000000})" }, std::nullopt },
        { { R"({"price": 1000050})", R"({"price": 1000000})" }, std::nullopt }, // 0.005 %, below 0.01
        { { R"({"price": 1000000})", R"({"price": 0})" }, std::nullopt }, // no change from a price of 0
        { {}, std::nullopt },
    };
    for (const auto& c : cases) {
        Entries entries;
        for (const char* json : c.newestFirst)
            entries.append(std::make_shared<ListingHistory>(object(json)));
        SCOPED_TRACE(entries.size());
        EXPECT_EQ(ListingHistory::lastPriceChangePercent(entries), c.change);
    }
}

TEST(ListingHistory, ArchiveKeepsEverythingButTheRemark)
{
    for (const QJsonValue& element : load("history.json").toArray()) {
        ListingHistory original(element.toObject());
        original.remarks = QStringLiteral("5.00% Price Decrease");
        SCOPED_TRACE(original.objectId().toStdString());
        const auto restored = roundTrip(original);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->objectId(), original.objectId());
        EXPECT_EQ(restored->listingID, original.listingID);
        EXPECT_EQ(restored->price, original.price);
        EXPECT_EQ(restored->propertyTax, original.propertyTax);
        EXPECT_EQ(restored->maintenance, original.maintenance);
        EXPECT_EQ(status(*restored), status(original));
        EXPECT_EQ(restored->date, original.date);
        EXPECT_EQ(restored->remarks, std::nullopt);
    }

    const auto restored = fromArchiveValues<ListingHistory>([](platform::KeyedArchiver& archive) {
        archive.encodeString(QStringLiteral("4"), QStringLiteral("id"));
        archive.encodeInteger(77, QStringLiteral("listing_id"));
        archive.encodeString(QStringLiteral("950000"), QStringLiteral("price"));
        archive.encodeDouble(2.5, QStringLiteral("maintenance"));
        archive.encodeInteger(123, QStringLiteral("status_code"));
        archive.encodeString(QStringLiteral("2019-03-01T09:00:00.000-0500"), QStringLiteral("created_at"));
    });
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->objectId(), QStringLiteral("4"));
    EXPECT_EQ(restored->listingID, std::nullopt);
    EXPECT_EQ(restored->price, std::nullopt);
    EXPECT_EQ(restored->maintenance, std::nullopt);
    EXPECT_EQ(status(*restored), std::nullopt);
    EXPECT_EQ(restored->date, std::nullopt);
}
