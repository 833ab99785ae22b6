/*
 * Checks that the JSON readers return an object or an array only when the file's top level is of
 * that kind, and what they print otherwise. Tests write files to a temporary folder, start a
 * DebugLines capture, call the readers and then inspect the captured lines. Three outcomes are
 * kept apart: valid content of the other container kind and missing files are silent, while
 * unreadable or unacceptable content prints one error line. That line depends on the debug
 * setting.
 */
#include "VeltmoorUtils/Json.h"

#include "support/DebugLines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using testsupport::DebugLines;

class JsonTest : public ::testing::Test
{
protected:
    // Writes a file into the test's own folder and returns its path. The file is closed when the
    // local QFile is destroyed on return, so the content is on disk before a reader opens it.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // googletest builds a new fixture object for each test, so each one starts with a folder of
    // its own.
    testsupport::TempDir m_dir;
};

TEST_F(JsonTest, ObjectFilesGiveObjectsOnly)
{
    const QString path = write("object.json", R"({"steps": [1, 2], "title": "Report"})");
    const DebugLines printed;
    const auto dict = Json::dictFromJsonPath(path);
    const auto array = Json::arrayFromJsonPath(path);
    // Asking for an array from a valid object file is an ordinary miss, not an error, so nothing
    // may be printed.
    EXPECT_EQ(printed.all(), QStringList());
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value("title").toString(), QStringLiteral("Report"));
    EXPECT_FALSE(array.has_value());

    // What comes back belongs to the caller.
    QJsonObject mutableDict = *dict;
    mutableDict.insert("added", true);
    // The file has two keys and the changed copy three. Reading again must give two, so the
    // insertion did not reach anything the reader keeps.
    EXPECT_EQ(Json::dictFromJsonPath(path)->size(), 2);
}

TEST_F(JsonTest, ArrayFilesGiveArraysOnly)
{
    const QString path = write("array.json", R"([{"a": 1}, "b", null])");
    const DebugLines printed;
    const auto array = Json::arrayFromJsonPath(path);
    const auto dict = Json::dictFromJsonPath(path);
    EXPECT_EQ(printed.all(), QStringList());
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(array->size(), 3);
    EXPECT_FALSE(dict.has_value());
}

TEST_F(JsonTest, BadFilesWriteOneErrorLineWithTheDebugSettingOnly)
{
    const QList<std::pair<const char*, QByteArray>> files {
        { "empty.json", "" },
        { "broken.json", "{\"a\": " },
        { "number.json", "42" },
        { "text.json", "\"text\"" },
        { "trailing.json", "{} {}" },
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const QString path = write(QString::fromLatin1(name), content);
        {
            // Each capture lives in its own block, so it has ended before the next one starts and
            // the lines of the two readers are counted apart.
            const DebugLines printed;
            EXPECT_FALSE(Json::dictFromJsonPath(path).has_value());
            ASSERT_EQ(printed.all().size(), 1) << printed.all().join(u'\n').toStdString();
            EXPECT_TRUE(printed.all().first().startsWith("error (JSONSerialization): ")) << printed.all().first().toStdString();
            // The parser's message must be kept to one line, so that one failure stays one entry
            // in the output.
            EXPECT_FALSE(printed.all().first().contains(u'\n'));
        }
        {
            const DebugLines printed;
            EXPECT_FALSE(Json::arrayFromJsonPath(path).has_value());
            EXPECT_EQ(printed.startingWith("error (JSONSerialization): ").size(), 1);
        }
        // With the debug setting off, the same failure still gives no value but prints nothing.
        const DebugLines quiet(false);
        EXPECT_FALSE(Json::dictFromJsonPath(path).has_value());
        EXPECT_EQ(quiet.all(), QStringList());
    }
}

TEST_F(JsonTest, MissingResourcesAreSilent)
{
    const DebugLines printed;
    EXPECT_FALSE(Json::dictFromJsonFile("no_such_resource").has_value());
    EXPECT_FALSE(Json::arrayFromJsonFile("no_such_resource").has_value());
    EXPECT_FALSE(Json::dictFromJsonFile("").has_value());
    // A resource name is not followed as a path out of the resources; it counts as missing,
    // without a message.
    EXPECT_FALSE(Json::dictFromJsonFile("../../etc/passwd").has_value());
    EXPECT_FALSE(Json::dictFromJsonPath(m_dir.filePath("absent.json")).has_value());
    EXPECT_EQ(printed.all(), QStringList());
}

TEST_F(JsonTest, UnreadableFileWritesAnErrorLine)
{
    // A folder where the file should be cannot be read as one.
    const QString path = m_dir.filePath("folder.json");
    // The path exists, which separates this from the silent missing file above: something is there
    // but cannot be read.
    ASSERT_TRUE(QDir().mkpath(path));
    const DebugLines printed;
    EXPECT_FALSE(Json::dictFromJsonPath(path).has_value());
    EXPECT_EQ(printed.startingWith("error (JSONSerialization): ").size(), 1);
}

} // namespace
