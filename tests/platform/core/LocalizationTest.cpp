#include "platform/core/Localization.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace platform;

namespace {

class LocalizationTest : public ::testing::Test
{
protected:
    void TearDown() override { Localization::clear(); }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(LocalizationTest, EnglishTextComesBackWithoutATable)
{
    EXPECT_EQ(localized(QStringLiteral("LOADING")), QStringLiteral("LOADING"));
    EXPECT_EQ(localized(QStringLiteral("%@ ago"), QStringLiteral("Used to say how much time has passed")),
        QStringLiteral("%@ ago"));
    EXPECT_EQ(localized(QString()), QString());
    EXPECT_TRUE(Localization::language().isEmpty());
}

TEST_F(LocalizationTest, LoadedTableIsLookedUpByEnglishText)
{
    Localization::load(QStringLiteral("fr"),
        { { QStringLiteral("%@ ago"), QStringLiteral("il y a %@") },
            { QStringLiteral("Save"), QStringLiteral("Enregistrer") } });
    EXPECT_EQ(Localization::language(), QStringLiteral("fr"));
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Enregistrer"));
    EXPECT_EQ(localized(QStringLiteral("%@ ago")), QStringLiteral("il y a %@"));
    EXPECT_EQ(localized(QStringLiteral("save")), QStringLiteral("save")); // keys are exact
    EXPECT_EQ(localized(QStringLiteral("Cancel")), QStringLiteral("Cancel")); // missing keys fall back
    Localization::clear();
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Save"));
}

TEST_F(LocalizationTest, LoadsJsonFilesAndRefusesBadOnes)
{
    testsupport::TempDir dir;
    const QString good = dir.filePath(QStringLiteral("de.json"));
    writeFile(good, R"({"Save": "Speichern", "Count": 3, "Under a minute ago": "Vor weniger als einer Minute"})");
    ASSERT_TRUE(Localization::loadJsonFile(QStringLiteral("de"), good));
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Speichern"));
    EXPECT_EQ(localized(QStringLiteral("Count")), QStringLiteral("Count")); // non-text values are skipped

    const QString notObject = dir.filePath(QStringLiteral("array.json"));
    writeFile(notObject, R"(["Save"])");
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    writeFile(broken, R"({"Save": )");
    EXPECT_FALSE(Localization::loadJsonFile(QStringLiteral("xx"), notObject));
    EXPECT_FALSE(Localization::loadJsonFile(QStringLiteral("xx"), broken));
    EXPECT_FALSE(Localization::loadJsonFile(QStringLiteral("xx"), dir.filePath(QStringLiteral("missing.json"))));
    // A failed load leaves the table as it was.
    EXPECT_EQ(Localization::language(), QStringLiteral("de"));
    EXPECT_EQ(localized(QStringLiteral("Save")), QStringLiteral("Speichern"));
}

TEST(LocalizationFormat, FillsPlaceholdersInOrder)
{
    struct Case
    {
        QString format;
        QList<FormatArgument> args;
        QString expected;
    };
    const Case cases[] = {
        { QStringLiteral("%@ ago"), { QStringLiteral("2 hours") }, QStringLiteral("2 hours ago") },
        { QStringLiteral("%@+%d"), { "Tower", 3 }, QStringLiteral("Tower+3") },
        { QStringLiteral("%d of %ld"), { 2, 10L }, QStringLiteral("2 of 10") },
        { QStringLiteral("%i%%"), { -5 }, QStringLiteral("-5%") },
        { QStringLiteral("%2$@ %1$@"), { "world", "hello" }, QStringLiteral("hello world") },
        { QStringLiteral("%1$d/%1$d"), { 7 }, QStringLiteral("7/7") },
        { QStringLiteral("%@ and %@"), { "one" }, QStringLiteral("one and ") }, // missing argument
        { QStringLiteral("no placeholders"), { "x" }, QStringLiteral("no placeholders") },
        { QStringLiteral("100%"), {}, QStringLiteral("100%") }, // a trailing percent stays
        { QStringLiteral("%x %s"), { 1 }, QStringLiteral("%x %s") }, // not ours: unchanged
        { QStringLiteral("%d"), { 2.9 }, QStringLiteral("2") },
        { QStringLiteral("%@"), { 2.5 }, QStringLiteral("2.5") },
        { QStringLiteral("%@ \u00E9t\u00E9"), { QStringLiteral("\U0001F600") },
            QStringLiteral("\U0001F600 \u00E9t\u00E9") },
        { QStringLiteral("%0$@|%999999999999$@"), { "a" }, QStringLiteral("%0$@|%999999999999$@") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(formatted(c.format, c.args), c.expected);
    }
    EXPECT_EQ(formatted(localized(QStringLiteral("%@ ago")), { QStringLiteral("5 minutes") }),
        QStringLiteral("5 minutes ago"));
}
