/*
 * Checks that a building's archive format stays stable and readable. One test turns three archives
 * into text, the bytes in hex followed by the decoded dictionary, and compares the result with a
 * stored golden text. The other takes the key lists Building reports and follows each key through
 * writing, decoding and rebuilding. Both also decode a hand-written archive of older keys, made
 * without a Building object.
 */
#include "Veltmoor/Models/Building.h"

#include "support/Golden.h"
#include "support/TestPaths.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QCborMap>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A fixture that cannot be opened or parsed gives an empty object and no error, so the trouble
// shows up later, as a golden mismatch or as failed key checks.
QJsonObject fixture(const char* name)
{
    QFile file(testsupport::testDataPath(u"/building/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// An archive of a building's class whose values are written by `values`: the keys older archives hold.
struct Forged : platform::Coding
{
    // Must be set before the object is archived, because calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    // Reports the building's class name, so that a reader opened for Building accepts entries that
    // no Building wrote.
    QString archivedClassName() const override { return Building::codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override { write(archiver); }
};

// The kind of a value matters as well as its key: zip and active_sales_count go in as integers,
// the rest as strings. A key added to Building::olderArchivedKeys() needs an entry here too.
void olderKeys(platform::KeyedArchiver& a)
{
    a.encodeString(QStringLiteral("b9"), QStringLiteral("id"));
    a.encodeString(QStringLiteral("D4"), QStringLiteral("building_class"));
    a.encodeString(QStringLiteral("attached"), QStringLiteral("garage_type_code"));
    a.encodeString(QStringLiteral("1012340056"), QStringLiteral("pluto_bbl"));
    a.encodeString(QStringLiteral("prewar"), QStringLiteral("building_style_code"));
    a.encodeInteger(10023, QStringLiteral("zip"));
    a.encodeString(QStringLiteral("NY"), QStringLiteral("state"));
    a.encodeString(QStringLiteral("New York"), QStringLiteral("city"));
    a.encodeString(QStringLiteral("X-1"), QStringLiteral("external_code"));
    a.encodeString(QStringLiteral("R-2"), QStringLiteral("riv_code"));
    a.encodeInteger(4, QStringLiteral("active_sales_count"));
    a.encodeString(QStringLiteral("7"), QStringLiteral("num_units")); // another kind: nothing
}

struct Golden
{
    const char* name;
    // Called from inside the test, so the fixture is read then and not during static
    // initialisation.
    std::function<QByteArray()> archive;
};

QByteArray archiveOf(const Building& building)
{
    return platform::KeyedArchiver::archivedData(building);
}

// Names and order are part of the golden text, so renaming, moving or adding an entry changes it.
const Golden kGoldens[] = {
    { "harbor-house", [] { return archiveOf(Building(fixture("harbor-house.json"))); } },
    { "sparse", [] { return archiveOf(Building(QJsonObject { { "id", "b1" } })); } },
    { "older-keys", [] {
         Forged forged;
         forged.write = olderKeys;
         return platform::KeyedArchiver::archivedData(forged);
     } },
};

} // namespace

// A building's archives and their decoded dictionaries as they were written before the archive's keys were
// gathered in one table (tests/data/building/archive-golden.txt); VELTMOOR_WRITE_BUILDING_GOLDEN=1 writes
// them again.
TEST(BuildingArchive, EveryArchiveIsWrittenAndDecodedExactlyAsBefore)
{
    QString written;
    for (const Golden& golden : kGoldens) {
        const QByteArray archive = golden.archive();
        const auto reader = platform::KeyedUnarchiver::rootReader(archive, Building::codingClassName());
        // Without a reader the dictionary is written as {}, so a failed read shows as a difference
        // in the text instead of a crash.
        const QJsonObject dict = reader ? Building::decodeToDict(*reader) : QJsonObject();
        written += QString::fromLatin1(golden.name) + u'\n' + QString::fromLatin1(archive.toHex()) + u'\n'
            + QString::fromUtf8(QJsonDocument(dict).toJson(QJsonDocument::Compact)) + u'\n';
    }
    testsupport::expectMatchesGolden(written, u"/building/archive-golden.txt", "VELTMOOR_WRITE_BUILDING_GOLDEN");
}

// Each key of the archive's one table, for a building that has them all: written, decoded into the
// dictionary the reader takes and read back into a building that writes the same value; each key only
// older archives hold is decoded too; and the archive holds no key the table does not name.
TEST(BuildingArchive, EveryKeyOfTheTableIsWrittenReadAndArchivedAgain)
{
    // In the loop below toBool(true) keeps a flag the fixture already sets, even to false, and
    // gives true only where the key is absent or not a boolean.
    QJsonObject full = fixture("harbor-house.json");
    // What the fixture leaves unset.
    for (const char* key : { "building_storage", "building_rooftop", "building_prewar", "building_pool", "building_pets",
             "building_laundry", "building_gym", "building_elevator", "building_doorman", "building_bike_storage",
             "has_outdoor_space", "building_garage", "garden" })
        full.insert(QLatin1String(key), full.value(QLatin1String(key)).toBool(true));
    const Building building(full);
    const QStringList keys = Building::archivedKeys();
    const QStringList older = Building::olderArchivedKeys();
    const QStringList all = keys + older;
    // A set drops repeats, so the sizes agree only if no key occurs twice within a list or across
    // the two.
    ASSERT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size()) << "a key named twice";

    platform::KeyedArchiver written;
    building.encode(written);
    const QByteArray archive = platform::KeyedArchiver::archivedData(building);
    auto reader = platform::KeyedUnarchiver::rootReader(archive, Building::codingClassName());
    ASSERT_TRUE(reader);
    const QJsonObject dict = Building::decodeToDict(*reader);
    const std::shared_ptr<Building> back = Building::fromCoder(*reader);
    ASSERT_TRUE(back);
    platform::KeyedArchiver rewritten;
    back->encode(rewritten);
    // The two contains checks are needed beside the comparison: a missing key reads as undefined
    // on both sides, and two undefined values are equal.
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(written.values().contains(key)) << "not written";
        EXPECT_TRUE(dict.contains(key)) << "not decoded";
        EXPECT_EQ(rewritten.values().value(key), written.values().value(key)) << "not read back as written";
    }
    // The opposite direction: the object id is the one key allowed in the archive without being in
    // the table.
    for (const QCborValue& key : written.values().keys()) {
        SCOPED_TRACE(key.toString().toStdString());
        EXPECT_TRUE(keys.contains(key.toString()) || key.toString() == BaseModel::kObjectIdKey) << "written outside the table";
    }

    Forged forged;
    forged.write = olderKeys;
    const auto olderReader
        = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(forged), Building::codingClassName());
    ASSERT_TRUE(olderReader);
    const QJsonObject olderDict = Building::decodeToDict(*olderReader);
    for (const QString& key : older) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(olderDict.contains(key)) << "an older archive's key not decoded";
    }
}
