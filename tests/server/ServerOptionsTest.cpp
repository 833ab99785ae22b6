/*
 * Runs argument lists through ServerOptions::parse directly, with no server started. An accepted
 * list yields a result whose fields are compared one by one; a refused list yields a false result
 * and leaves its reason in the error string the caller passed in. Options that are left out are
 * checked too, so a changed default shows up here.
 */
#include "ServerOptions.h"

#include <gtest/gtest.h>

TEST(ServerOptions, ParsesEveryOption)
{
    std::string error;
    auto options
        = ServerOptions::parse({ "--port", "9000", "--db", "/tmp/m.sqlite", "--seed", "--seed-size", "200" }, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->databasePath, "/tmp/m.sqlite");
    EXPECT_TRUE(options->seed);
    EXPECT_EQ(options->seedSize, 200);
    EXPECT_EQ(options->host, "127.0.0.1");
    // The identity provider's sign-in takes no token unless one is given.
    EXPECT_EQ(options->identityToken, "");
    EXPECT_EQ(ServerOptions::parse({ "--db", "x", "--identity-token", "t-1" }, error)->identityToken, "t-1");
}

TEST(ServerOptions, RefusesBadInputWithAReason)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Apart from the first row, where its absence is the fault, each row names --db, so the
    // refusal comes from the option under test. 70000 lies above 65535, the highest port, and 12ab
    // begins with digits, so reading only the leading 12 would not be enough.
    const Case cases[] = {
        { { "--port", "9000" }, "--db" },
        { { "--db", "x", "--port", "70000" }, "--port" },
        { { "--db", "x", "--port", "12ab" }, "--port" },
        { { "--db", "x", "--seed-size", "0" }, "--seed-size" },
        { { "--db", "x", "--keep-alive-seconds", "0" }, "--keep-alive-seconds" },
        { { "--db" }, "needs a value" },
        { { "--db", "x", "--verbose" }, "unknown option" },
        { { "--db", "x", "--fault" }, "needs a value" },
        { { "--db", "x", "--fault", "/a:explode" }, "--fault" },
        { { "--db", "x", "--fault", "/a" }, "--fault" },
        { { "--db", "x", "--admin-key-file" }, "needs a value" },
        { { "--db", "x", "--admin-key-file", "" }, "--admin-key-file" },
        { { "--db", "x", "--identity-token", "" }, "--identity-token" },
        { { "--db", "x", "--identity-token" }, "needs a value" },
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so a reason left by the one before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ServerOptions, TakesAFreePortFaultsAndQuickHashing)
{
    std::string error;
    // A fault is a path, a colon and comma-separated actions; repeated --fault options add up in
    // the order given.
    auto options = ServerOptions::parse(
        { "--port", "0", "--db", "d", "--fault", "/a:delay=5,drop", "--fast-hash", "--fault", "/b:status=503" }, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
    EXPECT_TRUE(options->fastHash);
    ASSERT_EQ(options->faults.size(), 2u);
    EXPECT_EQ(options->faults[0].first, "/a");
    EXPECT_EQ(options->faults[0].second.delayMs, 5);
    EXPECT_TRUE(options->faults[0].second.drop);
    EXPECT_EQ(options->faults[1].first, "/b");
    EXPECT_EQ(options->faults[1].second.status, 503);

    auto plain = ServerOptions::parse({ "--db", "d" }, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->fastHash);
    EXPECT_TRUE(plain->faults.empty());
    EXPECT_FALSE(plain->adminKeyFile);
}
