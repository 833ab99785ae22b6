/*
 * Checks that the standard folders follow a root set at run time, and that a resource lookup gives
 * an empty path for a missing, escaping or empty name.
 */
#include "platform/core/FileLocations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/TestSupport.h"

using namespace platform;

TEST(FileLocations, FoldersLiveUnderAnOverridableRoot)
{
    testsupport::TempDir dir;
    FileLocations::setRoot(dir.path());
    EXPECT_EQ(FileLocations::documents(), dir.path() + "/Documents");
    EXPECT_EQ(FileLocations::library(), dir.path() + "/Library");
    EXPECT_EQ(FileLocations::temporary(), dir.path() + "/tmp");
    EXPECT_TRUE(QFileInfo(FileLocations::caches()).isDir());
    EXPECT_TRUE(FileLocations::ensureDirectory(FileLocations::documents() + "/to_compare/a/b"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/Documents/to_compare/a/b").isDir());
    // An empty root ends the override; otherwise later callers would be left pointing into a
    // temporary folder.
    FileLocations::setRoot({});
    EXPECT_NE(FileLocations::root(), dir.path());
}

TEST(FileLocations, MissingOrEscapingResourcesAreAbsent)
{
    EXPECT_TRUE(FileLocations::resource("no_such_resource", "json").isEmpty());
    EXPECT_TRUE(FileLocations::resource("../etc/passwd", "").isEmpty());
    EXPECT_TRUE(FileLocations::resource("", "json").isEmpty());
}
