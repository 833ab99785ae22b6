#pragma once

#include "Veltmoor/Network/BaseModel.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/LoginMethod.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/UserManagerFeature.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <memory>
#include <optional>

namespace platform {
class HttpRequestHandle;
}

// One person account as the server describes it: the signed-in user (held by UserManager) and
// the people other screens list. Built from the server's user object or from its own archive;
// the archive never holds the authentication token, which UserManager keeps in the credential
// store. Building a record starts the download of the person's picture (when the record has a
// picture address) into a cache file of their own, and a firm with a colour scheme posts
// DidSetColors. It says nothing to the crash reporter: only UserManager speaks for the
// signed-in person.
class ShortContact;

class User : public BaseModel
{
public:
    static const QString kEmailKey;
    static const QString kFirstNameKey;
    static const QString kLastNameKey;
    static const QString kAuthTokenKey;
    static const QString kRoleKey;
    static const QString kPictureKey;
    static const QString kCompanyKey;
    static const QString kPhoneKey;
    static const QString kLoginMethodKey;
    static const QString kCreatedAtKey;
    static const QString kPrivilegesKey;
    static const QString kFullNameKey;
    static const QString kBrokerageKey;
    static const QString kBrokeragePrivileges;
    static const QString kFeatureFlagsKey;

    // Never fails: missing or ill-typed values leave the field at its starting value.
    explicit User(const QJsonObject& rawData);

    std::optional<int> conversationsCount() const { return m_conversationsCount; }
    void setConversationsCount(std::optional<int> count) { m_conversationsCount = count; }
    QString email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString& firstName) { m_firstName = firstName; }
    std::optional<QString> lastName() const { return m_lastName; }
    void setLastName(const std::optional<QString>& lastName) { m_lastName = lastName; }
    std::optional<QString> provider() const { return m_provider; }
    void setProvider(const std::optional<QString>& provider) { m_provider = provider; }
    // The bearer token of the signed-in user; empty for everybody else. Never logged.
    QString authToken() const { return m_authToken; }
    void setAuthToken(const QString& token) { m_authToken = token; }
    // The server's privilege texts, "privileges" followed by "brokerage_privileges".
    std::optional<QStringList> privileges() const { return m_privileges; }
    void setPrivileges(const std::optional<QStringList>& privileges) { m_privileges = privileges; }
    UserManagerFeatureSet featureFlags() const { return m_featureFlags; }
    void setFeatureFlags(const UserManagerFeatureSet& flags) { m_featureFlags = flags; }
    std::optional<QString> phone() const { return m_phone; }
    void setPhone(const std::optional<QString>& phone) { m_phone = phone; }
    // The address of the person's picture as the server gave it (may be empty).
    QString imgURL() const { return m_imgURL; }
    void setImgURL(const QString& url) { m_imgURL = url; }
    LoginMethod loginMethod() const { return m_loginMethod; }
    void setLoginMethod(LoginMethod method) { m_loginMethod = method; }
    std::optional<QString> company() const { return m_company; }
    void setCompany(const std::optional<QString>& company) { m_company = company; }
    std::optional<QDateTime> registrationDate() const { return m_registrationDate; }
    void setRegistrationDate(const std::optional<QDateTime>& date) { m_registrationDate = date; }
    std::optional<bool> enableLocationServices() const { return m_enableLocationServices; }
    void setEnableLocationServices(std::optional<bool> enabled) { m_enableLocationServices = enabled; }
    std::optional<QList<QColor>> colors() const { return m_colors; }
    void setColors(const std::optional<QList<QColor>>& colors) { m_colors = colors; }
    std::optional<QString> fullName() const { return m_fullName; }
    void setFullName(const std::optional<QString>& fullName) { m_fullName = fullName; }
    Role role() const { return m_role; }
    void setRole(Role role) { m_role = role; }
    std::shared_ptr<Brokerage> brokerage() const { return m_brokerage; }
    void setBrokerage(std::shared_ptr<Brokerage> brokerage) { m_brokerage = std::move(brokerage); }

    // The internal full name when the server sent one (even empty); otherwise the first name,
    // followed by a space and the last name when there is a last name (even empty).
    QString userFullName() const;
    // The upper-cased first characters of the first and last names; nothing without a first name.
    std::optional<QString> initials() const;

    // The cache file of this person's picture, inside the documents folder. Its name holds the
    // identifier only when that is made of [A-Za-z0-9_-]; any other identifier is hashed, so a
    // server identifier can never name a path outside the folder.
    QString imagePath() const;
    // The cached picture, read from the file at every call; a null image when there is none.
    QImage image() const;
    // Stores the picture in the cache (JPEG) and posts ProfilePictureLoaded. A null image does
    // nothing.
    void setImage(const QImage& image);

    // Downloads the picture at `url` into imagePath() and then posts ProfilePictureLoaded.
    // Only https addresses are fetched, or plain http to this machine (the local stand-in
    // server); anything else, and a download that fails or answers other than 2xx, changes
    // nothing. Answers the running request, or nullptr when nothing was started.
    std::shared_ptr<platform::HttpRequestHandle> downloadPicture(const QUrl& url) const;
    // Whether downloadPicture() would fetch `url`.
    static bool isAllowedPictureUrl(const QUrl& url);
    // Deletes every cached picture and makes downloads still under way drop what they bring.
    static void removePictureCache();

    // The user's contacts (GET "/api/contacts"), or none when the request fails.
    static void fetchContacts(std::function<void(const std::optional<QList<ShortContact>>&)> completion);

    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    // "id", "email", "first_name", "last_name"?, "picture", "role", "login_method", "phone" (null
    // when absent), "company"?, "brokerage"? (nested), "privileges"?. Never the token.
    void encode(platform::KeyedArchiver& archiver) const override;
    // Nothing when "email" or "first_name" is not a text, or "last_name", "picture", "role" or
    // "login_method" is present but not a text. A token left by an older archive is passed on,
    // so UserManager can move it into the credential store.
    static std::optional<QJsonObject> decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<User> fromCoder(platform::KeyedUnarchiver& coder);

private:
    std::optional<int> m_conversationsCount;
    QString m_email;
    QString m_firstName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_provider;
    QString m_authToken;
    std::optional<QStringList> m_privileges;
    UserManagerFeatureSet m_featureFlags;
    std::optional<QString> m_phone;
    QString m_imgURL;
    LoginMethod m_loginMethod = LoginMethod::Unknown;
    std::optional<QString> m_company;
    std::optional<QDateTime> m_registrationDate;
    std::optional<bool> m_enableLocationServices;
    std::optional<QList<QColor>> m_colors;
    std::optional<QString> m_fullName;
    Role m_role = Role::Unknown;
    std::shared_ptr<Brokerage> m_brokerage;
};
