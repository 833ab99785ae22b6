#include "VeltmoorUtils/Json.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class JsonTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    testsupport::TempDir m_dir;
};

TEST_F(JsonTest, ObjectFilesGiveObjectsOnly)
{
    const QString path = write("object.json", R"({"steps": [1, 2], "title": "Report"})");
    CaptureStdout();
    const auto dict = Json::dictFromJsonPath(path);
    const auto array = Json::arrayFromJsonPath(path);
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value("title").toString(), QStringLiteral("Report"));
    EXPECT_FALSE(array.has_value());

    // What comes back belongs to the caller.
    QJsonObject mutableDict = *dict;
    mutableDict.insert("added", true);
    EXPECT_EQ(Json::dictFromJsonPath(path)->size(), 2);
}

TEST_F(JsonTest, ArrayFilesGiveArraysOnly)
{
    const QString path = write("array.json", R"([{"a": 1}, "b", null])");
    CaptureStdout();
    const auto array = Json::arrayFromJsonPath(path);
    const auto dict = Json::dictFromJsonPath(path);
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(array->size(), 3);
    EXPECT_FALSE(dict.has_value());
}

TEST_F(JsonTest, BadFilesWriteOneErrorLine)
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
        CaptureStdout();
        EXPECT_FALSE(Json::dictFromJsonPath(path).has_value());
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(out.rfind("error (JSONSerialization): ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        CaptureStdout();
        EXPECT_FALSE(Json::arrayFromJsonPath(path).has_value());
        EXPECT_EQ(GetCapturedStdout().rfind("error (JSONSerialization): ", 0), 0u);
    }
}

TEST_F(JsonTest, MissingResourcesAreSilent)
{
    CaptureStdout();
    EXPECT_FALSE(Json::dictFromJsonFile("no_such_resource").has_value());
    EXPECT_FALSE(Json::arrayFromJsonFile("no_such_resource").has_value());
    EXPECT_FALSE(Json::dictFromJsonFile("").has_value());
    EXPECT_FALSE(Json::dictFromJsonFile("../../etc/passwd").has_value());
    EXPECT_FALSE(Json::dictFromJsonPath(m_dir.filePath("absent.json")).has_value());
    EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(JsonTest, UnreadableFileWritesAnErrorLine)
{
    // A folder where the file should be cannot be read as one.
    const QString path = m_dir.filePath("folder.json");
    ASSERT_TRUE(QDir().mkpath(path));
    CaptureStdout();
    EXPECT_FALSE(Json::dictFromJsonPath(path).has_value());
    EXPECT_EQ(GetCapturedStdout().rfind("error (JSONSerialization): ", 0), 0u);
}

} // namespace
