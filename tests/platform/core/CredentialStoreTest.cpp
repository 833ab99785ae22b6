/*
 * Runs one shared contract against the memory and file stores, then checks what only the file
 * store has to hold: values that outlive the object, owner-only permissions and recovery from
 * damaged content. The remaining tests cover how the process-wide standard store is chosen,
 * replaced and reset. Their fixture points the file locations at a temporary folder and resets the
 * standard store before and after each test, so no choice carries over. Tests that need the
 * session bus to be absent remove its variables before they ask for a store, and the guards put
 * them back on leaving.
 */
#include "platform/core/CredentialStore.h"
#include "platform/core/FileCredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/KeychainCredentialStore.h"
#include "platform/core/MemoryCredentialStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;

namespace {

// This pair is the item most tests use; the contract changes one half at a time to show that both
// halves are part of the key.
const QString service = QStringLiteral("app.test");
const QString account = QStringLiteral("current-user");

// Removes a variable for the life of the object and puts it back afterwards.
class UnsetEnvironment
{
public:
    // The value is read in the initializer list, before the body removes the variable; the other
    // order would lose it.
    explicit UnsetEnvironment(const char* name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~UnsetEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_value);
    }

private:
    // Borrowed, not copied: the name must outlive the object, which the string literals passed
    // here do.
    const char* m_name;
    // An unset variable and one set to an empty text both leave m_value empty, so this flag
    // decides whether the destructor sets it again.
    bool m_had;
    QByteArray m_value;
};

// Gives the permission bits of a file, or 0 if it cannot be examined, so a missing file fails a
// comparison with 0600.
mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    return info.st_mode & 0777;
}

// The contract every store keeps, run against the memory and the file store.
void checkContract(CredentialStore& store)
{
    // The store handed in must be empty, or this first read already fails.
    EXPECT_FALSE(store.read(service, account));
    EXPECT_TRUE(store.remove(service, account)); // nothing there: nothing left either

    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(store.write(service, account, QStringLiteral("token-1")));
    EXPECT_EQ(store.read(service, account), QStringLiteral("token-1"));

    // Replacing keeps one value.
    ASSERT_TRUE(store.write(service, account, QStringLiteral("tökén-2 ✓")));
    EXPECT_EQ(store.read(service, account), QStringLiteral("tökén-2 ✓"));

    // Services and accounts are separate items (and case counts).
    ASSERT_TRUE(store.write(service, QStringLiteral("other"), QString()));
    ASSERT_TRUE(store.write(QStringLiteral("app.other"), account, QStringLiteral("x")));
    // An empty secret is still an entry: the read must hold an empty string, which differs from
    // holding nothing.
    EXPECT_EQ(store.read(service, QStringLiteral("other")), QString());
    EXPECT_FALSE(store.read(service, QStringLiteral("Current-User")));
    EXPECT_EQ(store.read(QStringLiteral("app.other"), account), QStringLiteral("x"));

    // Removing one item must leave its neighbours alone. The two that remain are still in the
    // store when the helper returns, and the file test reads one of them again.
    EXPECT_TRUE(store.remove(service, account));
    EXPECT_FALSE(store.read(service, account));
    EXPECT_EQ(store.read(service, QStringLiteral("other")), QString());
    EXPECT_EQ(store.read(QStringLiteral("app.other"), account), QStringLiteral("x"));
}

TEST(CredentialStoreTest, MemoryStoreKeepsTheContract)
{
    MemoryCredentialStore store;
    EXPECT_EQ(store.backend(), CredentialStore::Backend::Memory);
    checkContract(store);
}

TEST(CredentialStoreTest, FileStoreKeepsTheContractAcrossInstances)
{
    testsupport::TempDir dir;
    // Neither folder exists yet, so the first write has to create both.
    const QString path = dir.filePath(QStringLiteral("nested/folder/credentials.cbor"));
    {
        FileCredentialStore store(path);
        EXPECT_EQ(store.backend(), CredentialStore::Backend::File);
        checkContract(store);
        ASSERT_TRUE(store.write(service, account, QStringLiteral("kept")));
    }
    // The first store is gone by now, so what this one reads can only have come from the file.
    FileCredentialStore reopened(path);
    EXPECT_EQ(reopened.read(service, account), QStringLiteral("kept"));
    EXPECT_EQ(reopened.read(QStringLiteral("app.other"), account), QStringLiteral("x"));
    // Only the store's file is left in its folder: no temporary copies holding secrets.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("credentials.cbor") });
}

TEST(CredentialStoreTest, FileIsReadableByItsOwnerOnly)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("credentials.cbor"));
    // A permissive umask must not widen the file, not even for the moment before its mode is set.
    const mode_t previous = ::umask(0);
    FileCredentialStore store(path);
    // The result is held until the umask is back: an ASSERT failing here would return early and
    // leave the whole process with a umask of 0.
    const bool written = store.write(service, account, QStringLiteral("secret"));
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(path), mode_t(0600));

    // A file whose mode was widened since is tightened again by the next write and read.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(store.write(service, account, QStringLiteral("secret-2")));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(store.read(service, account), QStringLiteral("secret-2"));
    EXPECT_EQ(modeOf(path), mode_t(0600));

    // The secret is not left in the file after removal.
    ASSERT_TRUE(store.remove(service, account));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so a stale copy would show even if read() no longer returned it.
    EXPECT_FALSE(file.readAll().contains("secret-2"));
}

TEST(CredentialStoreTest, FileStoreSurvivesDamagedAndUnwritableFiles)
{
    testsupport::TempDir dir;
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "text", QByteArray("token=abc") },
        { "truncated cbor", QByteArray("\xa2\x67$format", 9) },
        { "cbor of another kind", QByteArray("\x83\x01\x02\x03", 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closing flushes the bytes, so the store meets the damaged content and not a file still
        // empty.
        file.close();
        FileCredentialStore store(path);
        // Damaged content counts as no entry, and it must not block the next write, which replaces
        // it.
        EXPECT_FALSE(store.read(service, account));
        EXPECT_TRUE(store.write(service, account, QStringLiteral("fresh")));
        EXPECT_EQ(store.read(service, account), QStringLiteral("fresh"));
    }

    // A path below a plain file cannot be written: the store says so.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FileCredentialStore blocked(dir.filePath(QStringLiteral("blocker/credentials.cbor")));
    EXPECT_FALSE(blocked.write(service, account, QStringLiteral("lost")));
    EXPECT_FALSE(blocked.read(service, account));
}

class StandardStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root moves first, so the store chosen after the reset is placed below the temporary
        // folder.
        FileLocations::setRoot(m_root.path());
        CredentialStore::resetStandard();
    }
    void TearDown() override
    {
        CredentialStore::resetStandard();
        FileLocations::setRoot(QString());
    }
    // Destroyed after TearDown, so the folder still exists while the standard store is dropped.
    testsupport::TempDir m_root;
};

TEST_F(StandardStoreTest, WithoutASessionBusTheFileInTheLibraryIsChosenAtOnce)
{
    // Both variables have to go: without an address, D-Bus clients can still look for a bus socket
    // in the runtime folder.
    UnsetEnvironment bus("DBUS_SESSION_BUS_ADDRESS");
    UnsetEnvironment runtime("XDG_RUNTIME_DIR");
    EXPECT_FALSE(CredentialStore::secretServiceAnswers());

    CredentialStore& store = CredentialStore::standard();
    // An ASSERT, because the cast below is valid only for a file store.
    ASSERT_EQ(store.backend(), CredentialStore::Backend::File);
    EXPECT_EQ(static_cast<FileCredentialStore&>(store).filePath(),
        QDir(FileLocations::library()).filePath(QStringLiteral("credentials.cbor")));
    ASSERT_TRUE(store.write(service, account, QStringLiteral("t")));
    EXPECT_EQ(modeOf(FileCredentialStore::defaultPath()), mode_t(0600));

    // Decided once: the same store answers later calls.
    EXPECT_EQ(&CredentialStore::standard(), &store);
    EXPECT_EQ(CredentialStore::standard().read(service, account), QStringLiteral("t"));
}

TEST_F(StandardStoreTest, AnInstalledStoreIsUsedUntilReset)
{
    auto memory = std::make_unique<MemoryCredentialStore>();
    // Taken before the move empties the unique_ptr. It serves only for comparing addresses and is
    // not followed, since the reset ends the store's use.
    CredentialStore* installed = memory.get();
    CredentialStore::setStandard(std::move(memory));
    EXPECT_EQ(&CredentialStore::standard(), installed);
    ASSERT_TRUE(CredentialStore::standard().write(service, account, QStringLiteral("m")));
    EXPECT_FALSE(QFile::exists(FileCredentialStore::defaultPath())); // nothing reached the disk

    // The reset makes the next call choose again; without these guards that choice could fall on
    // the secret service of the session running the tests.
    UnsetEnvironment bus("DBUS_SESSION_BUS_ADDRESS");
    UnsetEnvironment runtime("XDG_RUNTIME_DIR");
    CredentialStore::resetStandard();
    EXPECT_NE(&CredentialStore::standard(), installed);
    EXPECT_FALSE(CredentialStore::standard().read(service, account));
}

TEST(CredentialStoreTest, SecretServiceStoreFailsSoftlyWithoutAService)
{
    UnsetEnvironment bus("DBUS_SESSION_BUS_ADDRESS");
    UnsetEnvironment runtime("XDG_RUNTIME_DIR");
    UnsetEnvironment display("DISPLAY"); // no autolaunched bus either
    KeychainCredentialStore store(300);
    EXPECT_EQ(store.backend(), CredentialStore::Backend::SecretService);
    // Failure arrives as a plain false or an empty result, so a caller needs no exception handling
    // when no service is there.
    EXPECT_FALSE(store.write(service, account, QStringLiteral("nowhere")));
    EXPECT_FALSE(store.read(service, account));
}

} // namespace
