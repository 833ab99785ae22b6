#include "Veltmoor/Models/Property.h"

#include "ModelFixtures.h"
#include "support/Golden.h"
#include "support/TestPaths.h"
#include "Veltmoor/People/Conversation.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QCborMap>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using modelfixtures::object;

namespace {

QJsonObject loadDetail()
{
    QFile file(testsupport::testDataPath(u"/property/detail.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A listing with every archived field set: the detail answer, a rental's price with cents, on the compare
// list, with discussions.
Property everyArchivedField()
{
    Property p(loadDetail());
    p.updateProperty(object(R"({"sale_or_rental": "R", "listing_price": 1250000.25})"));
    p.toCompare = true;
    p.dateAddedToCompareList = modelfixtures::newYork(2026, 4, 1, 9, 30);
    p.conversations = QList<std::shared_ptr<Conversation>> { std::make_shared<Conversation>(object(R"({"id": "c1"})")),
        std::make_shared<Conversation>(object(R"({"id": "c2"})")) };
    return p;
}

// The archives and their decoded dictionaries as they were written before the archive's keys were
// gathered in one table (tests/data/property/archive-golden.txt). VELTMOOR_WRITE_PROPERTY_GOLDEN=1
// writes them again, for a change that means to change the archive.
struct Golden
{
    const char* name;
    std::function<Property()> make;
};

QString goldenText(const Golden& golden)
{
    const Property p = golden.make();
    const QByteArray archive = platform::KeyedArchiver::archivedData(p);
    const auto reader = platform::KeyedUnarchiver::rootReader(archive, Property::codingClassName());
    const QJsonObject dict = reader ? Property::decodeToDict(*reader) : QJsonObject();
    return QString::fromLatin1(golden.name) + u'\n' + QString::fromLatin1(archive.toHex()) + u'\n'
        + QString::fromUtf8(QJsonDocument(dict).toJson(QJsonDocument::Compact)) + u'\n';
}

const Golden kGoldens[] = {
    { "every-field", [] { return everyArchivedField(); } },
    { "detail", [] { return Property(loadDetail()); } },
    { "sparse", [] { return Property(object(R"({"id": "s1"})")); } },
    { "search-hit", [] {
         return Property(object(R"({"id": [60], "listing_price": [16125], "num_bedrooms": ["2"], "sqft": ["1,200"],
             "address_with_unit": ["10 Harbour Row #4B"], "latitude": ["40.7"], "longitude": ["-73.9"]})"),
             true);
     } },
};

} // namespace

TEST(PropertyArchive, EveryArchiveIsWrittenAndDecodedExactlyAsBefore)
{
    // A discussion made without its dates takes the app's "now".
    platform::Clock::setNow(modelfixtures::newYork(2026, 11, 20, 12, 0));
    const std::shared_ptr<void> resetClock(nullptr, [](void*) { platform::Clock::reset(); });
    QString written;
    for (const Golden& golden : kGoldens)
        written += goldenText(golden);
    testsupport::expectMatchesGolden(written, u"/property/archive-golden.txt", "VELTMOOR_WRITE_PROPERTY_GOLDEN");
}

// Each key of the archive's one table, for a listing that has them all: written, decoded into the
// dictionary the reader takes (the discussions excepted: they are records of their own), and read back into
// a listing that writes the same value; and the archive holds no key the table does not name.
TEST(PropertyArchive, EveryKeyOfTheTableIsWrittenReadAndArchivedAgain)
{
    platform::Clock::setNow(modelfixtures::newYork(2026, 11, 20, 12, 0));
    const std::shared_ptr<void> resetClock(nullptr, [](void*) { platform::Clock::reset(); });
    const Property p = everyArchivedField();
    const QStringList keys = Property::archivedKeys();
    ASSERT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << "a key named twice";

    platform::KeyedArchiver written;
    p.encode(written);
    const QByteArray archive = platform::KeyedArchiver::archivedData(p);
    const auto reader = platform::KeyedUnarchiver::rootReader(archive, Property::codingClassName());
    ASSERT_TRUE(reader);
    const QJsonObject dict = Property::decodeToDict(*reader);
    auto again = platform::KeyedUnarchiver::rootReader(archive, Property::codingClassName());
    ASSERT_TRUE(again);
    const std::shared_ptr<Property> back = Property::fromCoder(*again);
    ASSERT_TRUE(back);
    platform::KeyedArchiver rewritten;
    back->encode(rewritten);

    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(written.values().contains(key)) << "not written";
        // The price is read as the answer's "listing_price".
        const QString readAs = key == u"price" ? QStringLiteral("listing_price") : key;
        if (key != u"recommendations")
            EXPECT_TRUE(dict.contains(readAs)) << "not decoded";
        EXPECT_EQ(rewritten.values().value(key), written.values().value(key)) << "not read back as written";
    }
    for (const QCborValue& key : written.values().keys()) {
        SCOPED_TRACE(key.toString().toStdString());
        EXPECT_TRUE(keys.contains(key.toString()) || key.toString() == BaseModel::kObjectIdKey) << "written outside the table";
    }
}
