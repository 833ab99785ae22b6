#include "Veltmoor/Models/HistoricalTransaction.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

namespace {

struct Expected
{
    const char* objectId;
    PropertyType::Value propertyType;
    const char* apartmentNumber;
    const char* saleDate;
    std::optional<QDateTime> saleDateObject;
    qint64 grossSQFT;
    double salePrice;
    const char* salePriceString;
    std::optional<QString> sqftPriceString;
    double salePriceSQFT;
    std::optional<QString> url;
    std::optional<QString> buyerName;
    std::optional<QString> sellerName;
    const char* buildingAddress;
};

void expectSale(const HistoricalTransaction& sale, const Expected& expected)
{
    EXPECT_EQ(sale.objectId(), QString::fromLatin1(expected.objectId));
    EXPECT_EQ(sale.propertyType, expected.propertyType);
    EXPECT_EQ(sale.apartmentNumber, QString::fromLatin1(expected.apartmentNumber));
    EXPECT_EQ(sale.saleDate, QString::fromLatin1(expected.saleDate));
    EXPECT_EQ(sale.saleDateObject, expected.saleDateObject);
    EXPECT_EQ(sale.grossSQFT, expected.grossSQFT);
    EXPECT_DOUBLE_EQ(sale.salePrice, expected.salePrice);
    EXPECT_EQ(sale.salePriceString, QString::fromLatin1(expected.salePriceString));
    EXPECT_EQ(sale.sqftPriceString, expected.sqftPriceString);
    EXPECT_DOUBLE_EQ(sale.salePriceSQFT, expected.salePriceSQFT);
    EXPECT_EQ(sale.url, expected.url);
    EXPECT_EQ(sale.buyerName, expected.buyerName);
    EXPECT_EQ(sale.sellerName, expected.sellerName);
    EXPECT_EQ(sale.buildingAddress, QString::fromLatin1(expected.buildingAddress));
}

HistoricalTransaction sale(const char* json)
{
    return HistoricalTransaction(object(json));
}

} // namespace

TEST(HistoricalTransaction, ReadsTheBuildingsRecordedSales)
{
    ASSERT_TRUE(devicePinned);
    const QJsonArray historicals = load("historicals.json").toArray();
    ASSERT_EQ(historicals.size(), 5);
    const Expected expected[] = {
        { "9001", PropertyType::coop, "12B", "Mar. 2015", newYork(2015, 3, 14), 850, 1250000, "$1,250,000",
            QStringLiteral("$1,524"), 1523.7, QStringLiteral("https://records.example/doc/9001"),
            QStringLiteral("Ana Ruiz"), QStringLiteral("Ben Osei"), "245 East 50th Street" },
        // A townhouse is the "HOUSE"; an empty link or name is no link or name.
        { "9002", PropertyType::singleFamilyTownhouse, "HOUSE", "May 2015", newYork(2015, 5, 9), 0, 25000, "Non-Market",
            std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, "245 East 50th Street" },
        // Numbers sent as text and a timestamp in place of a day are not read.
        { "9003", PropertyType::unknown, "4F", "", std::nullopt, 0, 0, "", std::nullopt, -3, std::nullopt, std::nullopt,
            std::nullopt, "" },
        { "9004", PropertyType::unknown, "", "", std::nullopt, 0, 25001, "$25,001", std::nullopt, 0, std::nullopt,
            std::nullopt, std::nullopt, "" },
        // Nothing at all: no date either, never the moment of reading.
        { "NA", PropertyType::unknown, "", "", std::nullopt, 0, 0, "", std::nullopt, 0, std::nullopt, std::nullopt,
            std::nullopt, "" },
    };
    for (int i = 0; i < historicals.size(); ++i) {
        SCOPED_TRACE(i);
        expectSale(HistoricalTransaction(historicals.at(i).toObject()), expected[i]);
    }
}

TEST(HistoricalTransaction, PriceTexts)
{
    const struct
    {
        const char* json;
        const char* priceText;
        std::optional<QString> sqftText;
    } cases[] = {
        { R"({"sale_price": 25000})", "Non-Market", std::nullopt },
        { R"({"sale_price": 25000.5})", "$25,000", std::nullopt }, // above the limit, shown in whole dollars
        { R"({"sale_price": 25001})", "$25,001", std::nullopt },
        { R"({"sale_price": 0})", "Non-Market", std::nullopt },
        { R"({"sale_price": -100})", "Non-Market", std::nullopt },
        { R"({"sale_price": 1000, "sale_price_per_sqft": 850.5})", "Non-Market", QStringLiteral("$850") },
        { R"({"sale_price": 3000000, "sale_price_per_sqft": 0.4})", "$3,000,000", QStringLiteral("$0") },
        { R"({"sale_price": null, "sale_price_per_sqft": "1200"})", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const HistoricalTransaction record = sale(c.json);
        EXPECT_EQ(record.salePriceString, QString::fromLatin1(c.priceText));
        EXPECT_EQ(record.sqftPriceString, c.sqftText);
    }
}

TEST(HistoricalTransaction, SaleMonthText)
{
    const struct
    {
        const char* date;
        const char* text;
    } cases[] = {
        { "2015-05-09", "May 2015" },
        { "2015-03-14", "Mar. 2015" },
        { "2015-09-01", "Sep. 2015" },
        { "2016-02-29", "Feb. 2016" },
        { "2015-02-30", "" },
        { "", "" },
        { "09/01/2015", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        QJsonObject json;
        json.insert(HistoricalTransaction::kSaleDateKey, QString::fromLatin1(c.date));
        const HistoricalTransaction record(json);
        EXPECT_EQ(record.saleDate, QString::fromLatin1(c.text));
        EXPECT_EQ(record.saleDateObject.has_value(), !record.saleDate.isEmpty());
    }
}

TEST(HistoricalTransaction, TownhouseCodesReplaceTheApartment)
{
    const struct
    {
        QJsonValue code;
        PropertyType::Value type;
        const char* apartment;
    } cases[] = {
        { 560, PropertyType::singleFamilyTownhouse, "HOUSE" },
        { 580.0, PropertyType::multiFamilyTownhouse, "HOUSE" },
        { 550, PropertyType::coop, "7C" },
        { 999, PropertyType::unknown, "7C" },
        { QStringLiteral("560"), PropertyType::unknown, "7C" },
        { 4294967856.0, PropertyType::unknown, "7C" }, // 2^32 + 560 must not wrap onto 560
        { 560.5, PropertyType::unknown, "7C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::json::serialize(c.code).toStdString());
        QJsonObject json { { "apartment_number", "7C" } };
        json.insert(HistoricalTransaction::kPropertyTypeCodeKey, c.code);
        const HistoricalTransaction record(json);
        EXPECT_EQ(record.propertyType, c.type);
        EXPECT_EQ(record.apartmentNumber, QString::fromLatin1(c.apartment));
    }
}

TEST(HistoricalTransaction, ArchiveKeepsTheSaleAndItsDay)
{
    const QJsonArray historicals = load("historicals.json").toArray();
    ASSERT_FALSE(historicals.isEmpty());
    for (const QJsonValue& element : historicals) {
        const HistoricalTransaction original(element.toObject());
        SCOPED_TRACE(original.objectId().toStdString());
        const auto restored = roundTrip(original);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->objectId(), original.objectId());
        EXPECT_EQ(restored->apartmentNumber, original.apartmentNumber);
        EXPECT_EQ(restored->grossSQFT, original.grossSQFT);
        EXPECT_DOUBLE_EQ(restored->salePrice, original.salePrice);
        EXPECT_EQ(restored->salePriceString, original.salePriceString);
        EXPECT_EQ(restored->saleDateObject, original.saleDateObject);
        EXPECT_EQ(restored->saleDate, original.saleDate);
        // Not archived.
        EXPECT_EQ(restored->propertyType, PropertyType::unknown);
        EXPECT_EQ(restored->buildingAddress, QString());
        EXPECT_EQ(restored->sqftPriceString, std::nullopt);
        EXPECT_EQ(restored->url, std::nullopt);
        EXPECT_EQ(restored->buyerName, std::nullopt);
    }
}

TEST(HistoricalTransaction, DamagedArchiveGivesDefaults)
{
    const auto restored = fromArchiveValues<HistoricalTransaction>([](platform::KeyedArchiver& archive) {
        archive.encodeInteger(12, QStringLiteral("id")); // not a text: no identifier
        archive.encodeInteger(7, QStringLiteral("apartment_number"));
        archive.encodeDate(newYork(2015, 3, 14), QStringLiteral("sale_date"));
        archive.encodeString(QStringLiteral("850"), QStringLiteral("gross_square_feet"));
        archive.encodeDouble(std::numeric_limits<double>::infinity(), QStringLiteral("sale_price"));
    });
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->objectId(), QStringLiteral("NA"));
    EXPECT_EQ(restored->apartmentNumber, QString());
    EXPECT_EQ(restored->saleDateObject, std::nullopt);
    EXPECT_EQ(restored->grossSQFT, 0);
    EXPECT_EQ(restored->salePrice, 0);
    EXPECT_EQ(restored->salePriceString, QString());
}

TEST(HistoricalTransaction, SortsBySaleDateWithUndatedSalesLast)
{
    QList<std::shared_ptr<HistoricalTransaction>> sales;
    for (const char* json : {
             R"({"id": "undated-1"})",
             R"({"id": "2015", "sale_date": "2015-03-14"})",
             R"({"id": "2019-a", "sale_date": "2019-01-02"})",
             R"({"id": "undated-2", "sale_date": "soon"})",
             R"({"id": "2012", "sale_date": "2012-11-30"})",
             R"({"id": "2019-b", "sale_date": "2019-01-02"})",
         })
        sales.append(std::make_shared<HistoricalTransaction>(object(json)));
    sales.append(nullptr);

    const auto ids = [](const QList<std::shared_ptr<HistoricalTransaction>>& list) {
        QStringList result;
        for (const auto& sale : list)
            result.append(sale ? sale->objectId() : QStringLiteral("null"));
        return result.join(QLatin1Char(' '));
    };
    auto newest = sales;
    HistoricalTransaction::sortBySaleDate(newest, HistoricalTransaction::SaleDateOrder::NewestFirst);
    EXPECT_EQ(ids(newest), QStringLiteral("2019-a 2019-b 2015 2012 undated-1 undated-2 null"));
    auto oldest = sales;
    HistoricalTransaction::sortBySaleDate(oldest, HistoricalTransaction::SaleDateOrder::OldestFirst);
    EXPECT_EQ(ids(oldest), QStringLiteral("2012 2015 2019-a 2019-b undated-1 undated-2 null"));
}
