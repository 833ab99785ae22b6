/*
 * Checks which addresses the shared opener accepts and what it records in place of opening. The
 * first test runs a table through canOpen(); the second switches recording on and off around calls
 * to open(). Recording is state of the shared object, so it has to be off again at the end.
 */
#include "platform/net/UrlOpener.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(UrlOpenerTest, SaysWhichAddressesItCanOpen)
{
    struct Case
    {
        const char* url;
        bool openable;
    };
    // Web addresses need a host and tel needs a number, while mailto and sms may be empty. An sms
    // recipient that is given has to be a number.
    const Case cases[] = {
        { "https://example.com/listing/1", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM/", true },
        { "https://", false },
        { "http:///path-only", false },
        { "mailto:agent@example.com?subject=Hello%20there", true },
        { "mailto:", true },
        { "tel:+1 (212) 555-0100", true },
        { "tel://2125550100", true },
        { "tel:", false },
        { "tel://", false },
        { "tel:call-me", false },
        { "sms:2125550100", true },
        { "sms:", true },
        { "sms:hello", false },
        { "ftp://example.com/file", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "", false },
        { "example.com", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::shared().canOpen(QUrl(QString::fromUtf8(c.url))), c.openable);
    }
}

TEST(UrlOpenerTest, TheRecorderKeepsWhatWouldHaveBeenOpened)
{
    UrlOpener& opener = UrlOpener::shared();
    opener.setRecording(true);
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("tel:2125550100"))));
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("https://example.com/a"))));
    // A refused address returns false and leaves no record, so two remain below.
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("ftp://example.com/a"))));
    EXPECT_EQ(opener.recordedUrls(),
        QList<QUrl>({ QUrl(QStringLiteral("tel:2125550100")), QUrl(QStringLiteral("https://example.com/a")) }));

    opener.setRecording(true); // still recording: nothing forgotten
    EXPECT_EQ(opener.recordedUrls().size(), 2);
    // Switching off and on again starts an empty list.
    opener.setRecording(false);
    opener.setRecording(true);
    EXPECT_TRUE(opener.recordedUrls().isEmpty());
    opener.setRecording(false);
}

} // namespace
