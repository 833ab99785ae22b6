#pragma once

#include "store/Database.h"
#include "store/Secrets.h"

#include <QJsonObject>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

// Accounts: the user documents, their password hashes and their authentication tokens.
class UserStore
{
public:
    UserStore(Database& database, Secrets::Cost passwordCost);

    struct Created
    {
        std::int64_t id = 0;
        std::string token;
    };
    struct Failure
    {
        int status = 0; // the HTTP status that fits: 400, 409 or 500
        std::string message;
    };

    // Creates a user from record fields (the user record's keys) and a password, and issues a
    // first token. "id", "authentication_token" and "password" in `fields` are never stored.
    std::optional<Created> create(const QJsonObject& fields, const std::string& password, Failure& failure);

    // A token signs requests for this long after its sign-in; then it is refused as unknown.
    static constexpr int kTokenLifetimeDays = 30;

    // The user whose password this is, if any. An unknown address costs the check a known one does
    // (against a stand-in hash), so the time taken tells nothing about which addresses have accounts.
    std::optional<std::int64_t> authenticate(const std::string& email, const std::string& password);
    // A fresh token for the user; several may be valid at once (one per device). The user's tokens
    // that are past their lifetime go.
    std::optional<std::string> issueToken(std::int64_t userId);
    std::optional<std::int64_t> userForToken(const std::string& token);
    bool revokeToken(const std::string& token);

    // Replaces the stored document of a user (its address keyed again); 409 when another account has
    // the address.
    bool updateDocument(std::int64_t userId, const QJsonObject& doc, Failure& failure);
    // The stored document of a user, without "id".
    std::optional<QJsonObject> document(std::int64_t userId);
    // Whether the user's role is "broker" (an agent); false for a user the store does not know.
    bool isBroker(std::int64_t userId);
    // Whether a stored account record is a broker's.
    static bool isBrokerRecord(const QJsonObject& doc);
    // The user record as answered to clients: the document with "id" and every other key of the
    // record, empty ("", [], {}) where the account has none; never a password, and the token empty.
    // A "picture" that is a server path ("/api/…") is made a full address on `origin`
    // ("http://host:port"); a user created without a picture gets the generated one.
    std::optional<QJsonObject> record(std::int64_t userId, const std::string& origin);

    // The path of a user's generated picture.
    static std::string picturePath(std::int64_t userId);
    // The address case-folded and trimmed: the key that makes an address unique.
    static std::string emailKey(const std::string& email);
    static bool isPlausibleEmail(const std::string& email);

private:
    const std::string& standInHash();

    Database& m_db;
    Secrets::Cost m_cost;
    std::once_flag m_standInHashMade;
    std::string m_standInHash;
};

} // namespace standin
