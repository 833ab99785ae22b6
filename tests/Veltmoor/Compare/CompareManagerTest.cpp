/*
 * Exercises a store that keeps a short list of listings in memory and mirrors it on disk as one
 * archive per listing. The fixture gives the store a temporary folder, drops the shared instance
 * to imitate a relaunch, and records at every count notice what memory and folder look like. Cases
 * can thus compare list, files and notices with one another. The root has to be set before the
 * shared store is dropped, so that its next use reads the test's own folder. The edge cases run
 * from one table on the same fixture and clear the folder between them.
 */
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/FileLocations.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/NotificationCenter.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace {

// A new object on each call, so removing listing(2) after adding listing(2) shows that entries are
// matched by identifier and not by pointer. A numeric id reads back as text: 1 becomes "1".
std::shared_ptr<Property> listing(const QJsonValue& id)
{
    return std::make_shared<Property>(QJsonObject { { "id", id }, { "address", QStringLiteral("1 Main St") } });
}

// Keeps the order of the list, which the tests compare as well. Entries are dereferenced, so the
// list must not contain null.
QStringList ids(const QList<std::shared_ptr<Property>>& list)
{
    QStringList out;
    for (const auto& p : list)
        out << p->objectId();
    return out;
}

// A documents folder of the test's own; restart() reads the list anew, as the next launch does.
class CompareStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root comes first: a store created before this would have read some other folder.
        // Dropping the shared store then makes its next use start from here.
        platform::FileLocations::setRoot(dir.path());
        CompareManager::resetSharedForTesting();
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            Constants::NotificationKey::ToCompareCountChanged, [this](const platform::Notification& n) {
                ++notices;
                // The notice carries neither sender nor details, so an observer has to ask the
                // store for the new state. That is why the store must be up to date before it
                // posts.
                EXPECT_EQ(n.sender, nullptr);
                EXPECT_TRUE(n.userInfo.isEmpty());
                // Observers see the list and the folder already changed.
                seen.append(
                    { ids(store().itemsInComparison()), QDir(CompareManager::directory()).entryList(QDir::Files) });
            });
    }
    void TearDown() override
    {
        // A case below takes the write permission away, and a failed ASSERT there would leave it
        // so. Giving it back here lets the temporary folder be emptied and deleted.
        QFile::setPermissions(CompareManager::directory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CompareManager::resetSharedForTesting();
        platform::FileLocations::setRoot({});
    }
    static CompareManager& store() { return CompareManager::sharedManager(); }
    // Drops the memory only. The files stay, and the next call of store() builds the list from
    // them.
    static void restart() { CompareManager::resetSharedForTesting(); }
    // Sorted by name, so results can be compared with fixed lists. Subfolders are left out.
    static QStringList files() { return QDir(CompareManager::directory()).entryList(QDir::Files, QDir::Name); }

public:
    // Read by the cases of the table, which run outside the test body.
    testsupport::TempDir dir;
    platform::ObserverToken observer;
    int notices = 0;
    // One pair per notice: the identifiers in memory, then the file names in the folder, both read
    // while the notice was being delivered.
    QList<std::pair<QStringList, QStringList>> seen;
};

TEST_F(CompareStore, TheListSurvivesRestartsNewestFirstAndEveryChangeIsPostedAfterItsFile)
{
    // Reading an empty list must not create the folder; it appears with the first listing added.
    EXPECT_FALSE(QDir(CompareManager::directory()).exists());
    EXPECT_TRUE(store().itemsInComparison().isEmpty());
    for (int id : { 1, 2, 3 }) {
        // With a restart after every addition, the order checked below can come only from what the
        // files hold, not from the order kept in memory.
        ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(id)));
        restart();
    }
    EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "3", "2", "1" }));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2].first, (QStringList { "3", "2", "1" }));
    // Sorted by file name, unlike the list beside it. The third file is already there when the
    // third notice arrives.
    EXPECT_EQ(seen[2].second, (QStringList { "1", "2", "3" }));

    // Two listings without a date of addition (archives of an older build) follow, in the order read.
    for (const QString& id : { QStringLiteral("a"), QStringLiteral("b") }) {
        // Archived directly instead of through the store, which is what stamps the date, so these
        // two files have none.
        auto old = listing(id);
        old->toCompare = true;
        ASSERT_TRUE(platform::KeyedArchiver::archiveToFile(*old, CompareManager::filePath(id)));
    }
    restart();
    EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "3", "2", "1", "a", "b" }));
    // The flag was set before archiving and must come back from the file.
    EXPECT_TRUE(store().itemsInComparison().last()->toCompare);

    // Removing: the file is gone when the notice comes, and stays gone after a restart.
    const int before = notices;
    // Removed through a fresh object that never was on the list; the identifier alone decides.
    ASSERT_TRUE(store().removeItemFromItemsInComparison(listing(2)));
    EXPECT_EQ(notices, before + 1);
    EXPECT_EQ(seen.last().first, (QStringList { "3", "1", "a", "b" }));
    EXPECT_FALSE(seen.last().second.contains("2"));
    restart();
    EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "3", "1", "a", "b" }));
    // A listing added now goes before all of them.
    ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(9)));
    EXPECT_EQ(ids(store().itemsInComparison()).first(), "9");
}

TEST_F(CompareStore, LimitDuplicatesAndRemovalEdgeCases)
{
    // The lambdas capture nothing and get the fixture as an argument. An ASSERT that fails inside
    // one leaves only that lambda, so the remaining cases still run.
    struct Case
    {
        const char* name;
        std::function<void(CompareStore&)> run;
    };
    const QList<Case> cases {
        { "five can take a sixth, six cannot; a seventh is refused and changes nothing",
            [](CompareStore& t) {
                for (int i = 1; i <= 5; ++i)
                    ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(i)));
                EXPECT_TRUE(store().canAddItemToComparisonList());
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(6)));
                EXPECT_FALSE(store().canAddItemToComparisonList());
                const int notices = t.notices;
                auto seventh = listing(7);
                EXPECT_FALSE(store().addPropertyToItemsInComparison(seventh));
                // A refused listing must not carry a date of addition, or it would look as if it
                // were on the list.
                EXPECT_FALSE(seventh->dateAddedToCompareList);
                EXPECT_EQ(store().numberOfItemsInComparison(), 6);
                EXPECT_EQ(files().size(), 6);
                EXPECT_EQ(t.notices, notices);
                // One already on the list is still written anew when full.
                EXPECT_TRUE(store().addPropertyToItemsInComparison(listing(3)));
                EXPECT_EQ(store().numberOfItemsInComparison(), 6);
            } },
        { "adding a listing twice keeps one entry, re-stamped at the front; one remove takes it off",
            [](CompareStore& t) {
                auto first = listing(1);
                ASSERT_TRUE(store().addPropertyToItemsInComparison(first));
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(2)));
                // Copied now, because adding the same identifier again stamps it anew.
                const QDateTime stamped = *first->dateAddedToCompareList;
                auto again = listing(1);
                ASSERT_TRUE(store().addPropertyToItemsInComparison(again));
                // Not strictly later: two additions can fall within the same millisecond.
                EXPECT_GE(*again->dateAddedToCompareList, stamped);
                EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "1", "2" }));
                // Two additions and the repeated one: re-adding posts as well, although the count
                // stays the same.
                EXPECT_EQ(t.notices, 3);
                ASSERT_TRUE(store().removeItemFromItemsInComparison(first));
                EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "2" }));
                restart();
                EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "2" }));
            } },
        { "removing a listing not on the list posts nothing but clears a stray file of its identifier",
            [](CompareStore& t) {
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(1)));
                QDir().mkpath(CompareManager::directory());
                // A file without an entry in the list: the store was running when it appeared and
                // has not read the folder since.
                QFile stray(CompareManager::filePath("8"));
                ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
                stray.write("not an archive");
                stray.close();
                const int notices = t.notices;
                auto eight = listing(8);
                // True means that the listing is now off the list, not that something was removed.
                // The same holds for 9 below, which has neither entry nor file.
                EXPECT_TRUE(store().removeItemFromItemsInComparison(eight));
                EXPECT_FALSE(QFile::exists(CompareManager::filePath("8")));
                // Brings the listing's flag in line with the disk; with the stray file gone it has
                // to be false.
                eight->checkForComparisonStatus();
                EXPECT_FALSE(eight->toCompare);
                EXPECT_TRUE(store().removeItemFromItemsInComparison(listing(9)));
                EXPECT_EQ(t.notices, notices);
                EXPECT_EQ(store().numberOfItemsInComparison(), 1);
            } },
        { "another object with the same identifier removes the entry",
            [](CompareStore& t) {
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(4)));
                EXPECT_TRUE(store().removeItemFromItemsInComparison(listing(4)));
                EXPECT_EQ(store().numberOfItemsInComparison(), 0);
                EXPECT_TRUE(files().isEmpty());
                // One notice for the addition and one for the removal.
                EXPECT_EQ(t.notices, 2);
            } },
        { "damaged, truncated, foreign and misnamed files are skipped and left in the folder",
            [](CompareStore&) {
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(1)));
                // A valid archive made in memory. It is used below cut in half and, whole, under a
                // wrong name.
                const QByteArray good = platform::KeyedArchiver::archivedData(*listing(2));
                auto write = [](const QString& name, const QByteArray& data) {
                    QFile file(QDir(CompareManager::directory()).filePath(name));
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(data);
                };
                write("3", "garbage");
                write("4", good.left(good.size() / 2));
                write("5", QByteArray::fromHex("a2647669657773"));
                write("6", good); // a listing "2" under another listing's name
                // A folder named like a listing must not stop the reading either. It is missing
                // from the list of names below because files() returns files only.
                QDir().mkpath(QDir(CompareManager::directory()).filePath("7"));
                restart();
                // One good file among the bad ones is still read: a file that fails is passed over
                // and does not end the loading.
                EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "1" }));
                EXPECT_EQ(files(), (QStringList { "1", "3", "4", "5", "6" }));
            } },
        { "purge posts nothing and deletes the folder, also with an empty list",
            [](CompareStore& t) {
                QDir().mkpath(CompareManager::directory());
                restart();
                ASSERT_EQ(store().numberOfItemsInComparison(), 0);
                // The folder goes even though there is no entry to delete. The addition after it
                // shows that the store makes the folder again when needed.
                store().purgeCompareCacheFromDisk();
                EXPECT_FALSE(QDir(CompareManager::directory()).exists());
                ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(1)));
                const int notices = t.notices;
                store().purgeCompareCacheFromDisk();
                EXPECT_EQ(t.notices, notices);
                EXPECT_EQ(store().numberOfItemsInComparison(), 0);
                EXPECT_FALSE(QDir(CompareManager::directory()).exists());
                // The restart tells a list emptied in memory only from one that is gone from disk
                // too.
                restart();
                EXPECT_EQ(store().numberOfItemsInComparison(), 0);
            } },
        { "writing the list in memory changes no file and posts nothing",
            [](CompareStore& t) {
                // Replaces the list in memory alone and drops null entries, so two items leave a
                // count of 1.
                store().setItemsInComparison({ listing(1), nullptr });
                EXPECT_EQ(store().numberOfItemsInComparison(), 1);
                EXPECT_FALSE(QDir(CompareManager::directory()).exists());
                EXPECT_EQ(t.notices, 0);
                // Null is refused with false in both directions, while removing a real but
                // unlisted listing returns true.
                EXPECT_FALSE(store().addPropertyToItemsInComparison(nullptr));
                EXPECT_FALSE(store().removeItemFromItemsInComparison(nullptr));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with no entries and no folder. The counters are cleared after the
        // purge, so nothing that happened before the case is counted.
        store().purgeCompareCacheFromDisk();
        notices = 0;
        seen.clear();
        c.run(*this);
        // Deleted directly rather than by the store, so that the clean-up does not depend on the
        // code under test; the restart then drops the list in memory.
        QDir(CompareManager::directory()).removeRecursively();
        restart();
    }
}

// Identifiers come from the server: none of them may reach a path outside the folder, and the
// flag test looks where the store writes.
TEST_F(CompareStore, IdentifiersNeverLeaveTheFolder)
{
    // Absolute, to match the absolute path of each file below, which has any ".." resolved by
    // name.
    const QString folder = QDir(CompareManager::directory()).absolutePath();
    for (const QString& id : { QStringLiteral("../x"), QStringLiteral("a/b"), QString(), QStringLiteral("..") }) {
        SCOPED_TRACE(id.toStdString());
        auto p = std::make_shared<Property>(QJsonObject { { "id", id } });
        // The identifier itself stays as the server sent it; only the file name made from it may
        // differ.
        ASSERT_EQ(p->objectId(), id);
        ASSERT_TRUE(store().addPropertyToItemsInComparison(p));
        const QFileInfo file(CompareManager::filePath(id));
        // Joined to the folder as it stands, "../x" would land beside it and "a/b" in a subfolder.
        // Each file must lie directly in the folder.
        EXPECT_EQ(file.absolutePath(), folder);
        EXPECT_TRUE(file.exists());
        // Sets the flag from the disk, so it has to build the same file name as the store. If the
        // two differed, a listing on the list would show as not compared.
        p->checkForComparisonStatus();
        EXPECT_TRUE(p->toCompare);
        restart();
        // Files under a name that does not fit their listing are skipped on reading, so the
        // changed name must also be recognised as belonging to this identifier.
        EXPECT_TRUE(ids(store().itemsInComparison()).contains(id));
        ASSERT_TRUE(store().removeItemFromItemsInComparison(p));
        p->checkForComparisonStatus();
        EXPECT_FALSE(p->toCompare);
    }
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("../x")));
    EXPECT_FALSE(QDir(folder).exists("a"));
}

// The daily clean-up of the documents folder takes old listing images only.
TEST_F(CompareStore, TheDailyCleanUpLeavesTheCompareList)
{
    ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(1)));
    ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(2)));
    // The picture goes straight into the documents folder, which is the one handed to the
    // clean-up.
    const QString documents = platform::FileLocations::documents();
    QFile image(QDir(documents).filePath("main_1.png"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("png");
    image.close();
    // Two days on, everything there is older than a day.
    EXPECT_EQ(Property::cleanPictures(documents, QDateTime::currentDateTime().addDays(2)), 1);
    // The clean-up reported one deletion, and this shows that it was the picture; the list read
    // after the restart shows that both archives were spared.
    EXPECT_FALSE(image.exists());
    restart();
    EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "2", "1" }));
}

// A change whose file cannot be written or deleted is not made: memory and disk stay as they were.
TEST_F(CompareStore, AFileThatCannotBeWrittenOrDeletedChangesNothing)
{
    ASSERT_TRUE(store().addPropertyToItemsInComparison(listing(1)));
    auto second = listing(2);
    ASSERT_TRUE(store().addPropertyToItemsInComparison(second));
    // Kept as a copy, because a failed re-write must leave the object with this very date.
    const QDateTime stamped = *second->dateAddedToCompareList;
    notices = 0;

    // A folder the user may not write to (when the test cannot bypass permissions).
    if (geteuid() != 0) {
        // Reading and entering remain allowed. Creating and deleting files needs write permission
        // on the folder, so additions and removals both fail.
        ASSERT_TRUE(QFile::setPermissions(CompareManager::directory(), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(store().addPropertyToItemsInComparison(listing(3)));
        // A failed re-write keeps the old file and the old entry with its date.
        EXPECT_FALSE(store().addPropertyToItemsInComparison(second));
        // The listing is stamped before it is archived, so a failed write has to put the earlier
        // date back.
        EXPECT_EQ(*second->dateAddedToCompareList, stamped);
        EXPECT_FALSE(store().removeItemFromItemsInComparison(second));
        ASSERT_TRUE(
            QFile::setPermissions(CompareManager::directory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "2", "1" }));
    }

    // Something in the way of the file: a folder where it would go.
    ASSERT_TRUE(QDir().mkpath(CompareManager::filePath("3") + "/inside"));
    auto third = listing(3);
    // The obstacle is a folder with content, so it can be neither replaced by a file nor removed
    // like an empty one.
    EXPECT_FALSE(store().addPropertyToItemsInComparison(third));
    EXPECT_FALSE(third->dateAddedToCompareList);
    // A folder in place of the listing's file cannot be deleted as a file: the entry stays.
    ASSERT_TRUE(QFile::remove(CompareManager::filePath("2")));
    ASSERT_TRUE(QDir().mkpath(CompareManager::filePath("2") + "/inside"));
    // The file of 2 is gone by now and a filled folder stands in its place, so the re-write fails
    // and the old date must stand.
    EXPECT_FALSE(store().addPropertyToItemsInComparison(second));
    EXPECT_EQ(*second->dateAddedToCompareList, stamped);
    EXPECT_FALSE(store().removeItemFromItemsInComparison(second));
    // Listing 2 stays in memory although its file was taken away by hand: the store gives up an
    // entry only when its own deletion succeeds.
    EXPECT_EQ(ids(store().itemsInComparison()), (QStringList { "2", "1" }));
    EXPECT_EQ(notices, 0);

    // No folder can be made where a file stands.
    store().purgeCompareCacheFromDisk();
    // The purge has removed the folder, so its name is free for a plain file. Creating the folder
    // then fails, and the addition with it.
    QFile blocker(CompareManager::directory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(store().addPropertyToItemsInComparison(listing(4)));
    EXPECT_EQ(store().numberOfItemsInComparison(), 0);
    EXPECT_EQ(notices, 0);
    QFile::remove(CompareManager::directory());
}

} // namespace

// Listings as the server sends them, every field they have (a detail answer, the rows of a results
// page), come back from their files at the next launch.
TEST_F(CompareStore, ListingsAsTheServerSendsThemComeBackAfterARestart)
{
    QList<QJsonObject> answers;
    for (const char16_t* name : { u"/detail/listing.json", u"/property/detail.json" }) {
        QFile file(testsupport::testDataPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        answers << QJsonDocument::fromJson(file.readAll()).object();
    }
    QFile page(testsupport::testDataPath(u"/json/results-page.json"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page is an array whose second element holds the rows.
    const QJsonArray rows = QJsonDocument::fromJson(page.readAll()).array().at(1).toArray();
    // The two detail answers come first and rows fill what is left up to the limit; one listing
    // more would be refused and fail the ASSERT below.
    for (qsizetype i = 0; i < rows.size() && answers.size() < CompareManager::maximumCount; ++i)
        answers << rows.at(i).toObject();
    QStringList added;
    for (const QJsonObject& raw : answers) {
        ASSERT_FALSE(raw.isEmpty());
        auto full = std::make_shared<Property>(raw);
        // Set before the listing is added, because the file is written during the addition and has
        // to contain the flag.
        full->toCompare = true;
        ASSERT_TRUE(store().addPropertyToItemsInComparison(full));
        // Prepended, since the list is newest first. The identifiers in the test data must all
        // differ: a repeated one would keep a single entry in the store but appear twice here.
        added.prepend(full->objectId());
    }
    restart();
    const QList<std::shared_ptr<Property>> read = store().itemsInComparison();
    EXPECT_EQ(ids(read), added);
    for (const auto& listing : read) {
        EXPECT_TRUE(listing->toCompare);
        EXPECT_TRUE(listing->address);
    }
}
