#include "Veltmoor/Models/Building.h"

#include "support/TestPaths.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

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
    std::function<void(platform::KeyedArchiver&)> write;
    QString archivedClassName() const override { return Building::codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override { write(archiver); }
};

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
    std::function<QByteArray()> archive;
};

QByteArray archiveOf(const Building& building)
{
    return platform::KeyedArchiver::archivedData(building);
}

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
        const QJsonObject dict = reader ? Building::decodeToDict(*reader) : QJsonObject();
        written += QString::fromLatin1(golden.name) + u'\n' + QString::fromLatin1(archive.toHex()) + u'\n'
            + QString::fromUtf8(QJsonDocument(dict).toJson(QJsonDocument::Compact)) + u'\n';
    }
    const QString path = testsupport::testDataPath(u"/building/archive-golden.txt");
    if (qEnvironmentVariableIsSet("VELTMOOR_WRITE_BUILDING_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(written.toUtf8());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = written.split(u'\n');
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected.at(i - i % 3).toStdString());
        EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString());
    }
}
