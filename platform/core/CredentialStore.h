#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Secrets (tokens, passwords) kept apart from ordinary settings, one text per service and
// account. Every operation is synchronous and answers at once or after a short time-out.
// Nothing read or written here is ever logged.
class CredentialStore
{
public:
    enum class Backend { SecretService, File, Memory };

    virtual ~CredentialStore();

    // The stored secret, or nothing when there is none (or the store cannot be read).
    virtual std::optional<QString> read(const QString& service, const QString& account) = 0;
    // Stores `secret`, replacing any earlier one; false when it could not be stored.
    virtual bool write(const QString& service, const QString& account, const QString& secret) = 0;
    // Deletes the secret; true when none is stored afterwards (also when there was none).
    virtual bool remove(const QString& service, const QString& account) = 0;

    virtual Backend backend() const = 0;

    // The app's store, chosen once on first use: the desktop's secret service when one answers
    // a quick probe, otherwise a file readable only by the user in FileLocations::library().
    // Never the preference store. Call it first from the main thread (the probe waits on a
    // local event loop).
    static CredentialStore& standard();
    // Installs a store of the caller's choice (tests); a null pointer makes the next standard()
    // choose again.
    static void setStandard(std::unique_ptr<CredentialStore> store);
    static void resetStandard();

    // True when a session bus names a secret service and a probe item can be written, read
    // back and deleted within a short time. Answers false at once when there is no session bus.
    static bool secretServiceAnswers();

protected:
    CredentialStore() = default;
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;
};

} // namespace platform
