/*
 * Checks that LaunchOptions::parse turns an argument list into options, or into a false result
 * with the reason left in the caller's error string.
 */
#include "App/LaunchOptions.h"

#include <gtest/gtest.h>

TEST(LaunchOptions, DefaultsToThePhone)
{
    QString error;
    auto options = LaunchOptions::parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->idiom, LaunchOptions::Idiom::phone);
    EXPECT_TRUE(options->apiRoot.isEmpty());
}

TEST(LaunchOptions, ReadsDeviceApiAndPush)
{
    QString error;
    auto options = LaunchOptions::parse({"--device", "tablet", "--api", "http://127.0.0.1:8787", "--push", "{\"Code\":\"1\"}"}, error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->idiom, LaunchOptions::Idiom::tablet);
    EXPECT_EQ(options->apiRoot, QUrl("http://127.0.0.1:8787"));
    EXPECT_EQ(options->pushPayload, "{\"Code\":\"1\"}");
}

TEST(LaunchOptions, RefusesBadInput)
{
    // One mistake per list: an unknown device, a flag with its value missing, an ftp address, text
    // with no scheme, and an unknown flag.
    const QStringList cases[] = {
        {"--device", "watch"}, {"--device"}, {"--api", "ftp://x"}, {"--api", "not a url"}, {"--colour", "red"},
    };
    for (const QStringList& args : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check
        // below.
        QString error;
        EXPECT_FALSE(LaunchOptions::parse(args, error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
