/*
 * Exercises PreferenceStore against real files in a temporary directory. A second store opened on
 * the same path shows what actually reached the disk, and the shared standard store is reset
 * between steps for the same reason.
 */
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/TestSupport.h"

using namespace platform;

TEST(PreferenceStore, KeepsEachTypeApartAndPersistsAtOnce)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("prefs.cbor");
    {
        PreferenceStore store(path);
        store.setBool("HasBeenLoggedOut2", true);
        store.setDouble("taxRate", 1.0);
        store.setInteger("k", 7);
        store.setString("alternateToken", "abc");
        // The explicit length keeps the leading zero byte; without it the array would end there
        // and be empty.
        store.setData("User", QByteArray("\x00\x01", 2));
    }
    PreferenceStore store(path); // a new reader sees what was written, no flush needed
    EXPECT_EQ(store.boolValue("HasBeenLoggedOut2"), true);
    EXPECT_EQ(store.doubleValue("taxRate"), 1.0);
    EXPECT_EQ(store.integerValue("k"), 7);
    EXPECT_EQ(store.stringValue("alternateToken"), QString("abc"));
    EXPECT_EQ(store.dataValue("User"), QByteArray("\x00\x01", 2));

    // A value of another type counts as absent.
    EXPECT_FALSE(store.stringValue("HasBeenLoggedOut2"));
    EXPECT_FALSE(store.integerValue("taxRate")); // a whole double stays a double
    EXPECT_FALSE(store.doubleValue("k"));
    EXPECT_FALSE(store.boolValue("k"));
    EXPECT_FALSE(store.dataValue("alternateToken"));
    EXPECT_FALSE(store.boolValue("missing"));

    store.remove("k");
    // A fresh store reads the file, so this shows that the removal was written and not merely made
    // in memory.
    EXPECT_FALSE(PreferenceStore(path).contains("k"));
    EXPECT_TRUE(store.lastWriteSucceeded());
}

TEST(PreferenceStore, DamagedFileIsSetAsideNotLost)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath("prefs.cbor");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not cbor at all \xff\xff");
    // Closing flushes the bytes, so the store below finds the damaged content on disk.
    file.close();

    PreferenceStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_TRUE(QFile::exists(path + ".damaged"));
    store.setString("a", "b");
    EXPECT_EQ(PreferenceStore(path).stringValue("a"), QString("b"));
}

TEST(PreferenceStore, StandardStoreLivesUnderTheRoot)
{
    testsupport::TempDir dir;
    FileLocations::setRoot(dir.path());
    PreferenceStore::resetStandard();
    PreferenceStore::standard().setBool("flag", true);
    EXPECT_TRUE(QFile::exists(dir.path() + "/Library/preferences.cbor"));
    // Dropping the shared instance forces the next standard() to load the flag from the file.
    PreferenceStore::resetStandard();
    EXPECT_EQ(PreferenceStore::standard().boolValue("flag"), true);
    // Reset again so that no later test is handed a store bound to this test's directory.
    PreferenceStore::resetStandard();
    FileLocations::setRoot({});
}
