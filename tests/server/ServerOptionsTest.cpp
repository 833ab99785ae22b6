#include "ServerOptions.h"

#include <gtest/gtest.h>

TEST(ServerOptions, ParsesEveryOption)
{
    std::string error;
    auto options = ServerOptions::parse({"--port", "9000", "--db", "/tmp/m.sqlite", "--seed", "--seed-size", "200"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->databasePath, "/tmp/m.sqlite");
    EXPECT_TRUE(options->seed);
    EXPECT_EQ(options->seedSize, 200);
    EXPECT_EQ(options->host, "127.0.0.1");
}

TEST(ServerOptions, RefusesBadInputWithAReason)
{
    struct Case { std::vector<std::string> args; std::string mentions; };
    const Case cases[] = {
        {{"--port", "9000"}, "--db"},
        {{"--db", "x", "--port", "70000"}, "--port"},
        {{"--db", "x", "--port", "12ab"}, "--port"},
        {{"--db", "x", "--seed-size", "0"}, "--seed-size"},
        {{"--db"}, "needs a value"},
        {{"--db", "x", "--verbose"}, "unknown option"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
