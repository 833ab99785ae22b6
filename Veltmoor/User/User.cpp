/*
 * Turns a server object into a person record, archives and restores it, and keeps a cached picture
 * file for each person. Restoring uses the constructor too: decodeToDict() puts archived values
 * back under the server's keys and fromCoder() builds from them, so a restored record also starts
 * its picture download. Saved and downloaded pictures share two guards outside the record: a cache
 * generation raised by removePictureCache() and a ticket per cache file. A download captures both
 * before it is sent and writes only if neither has moved on.
 */
#include "Veltmoor/User/User.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/net/HttpTransport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

#include <atomic>

// The constructor, encode() and decodeToDict() share these names, so they are the server's field
// names and also the keys of archives already on disk. Changing one loses that field from stored
// records.
const QString User::kEmailKey = QStringLiteral("email");
const QString User::kFirstNameKey = QStringLiteral("first_name");
const QString User::kLastNameKey = QStringLiteral("last_name");
const QString User::kAuthTokenKey = QStringLiteral("authentication_token");
const QString User::kRoleKey = QStringLiteral("role");
const QString User::kPictureKey = QStringLiteral("picture");
const QString User::kCompanyKey = QStringLiteral("company");
const QString User::kPhoneKey = QStringLiteral("phone");
const QString User::kLoginMethodKey = QStringLiteral("login_method");
const QString User::kCreatedAtKey = QStringLiteral("created_at");
const QString User::kPrivilegesKey = QStringLiteral("privileges");
const QString User::kFullNameKey = QStringLiteral("internal_full_name");
const QString User::kBrokerageKey = QStringLiteral("brokerage");
const QString User::kBrokeragePrivileges = QStringLiteral("brokerage_privileges");
const QString User::kFeatureFlagsKey = QStringLiteral("user_flag_set");

namespace {

const QString picturePrefix = QStringLiteral("user_pic");
const QString pictureExtension = QStringLiteral(".png");
constexpr int pictureTimeoutMs = 60000;
// Larger answers are not pictures we want to keep.
constexpr qsizetype maximumPictureBytes = 20 * 1024 * 1024;

// Bumped whenever the cache is removed: a download started before then must not bring a
// picture back afterwards.
std::atomic<quint64> pictureCacheGeneration { 0 };

// The last picture asked for or put into each cache file: a download writes its file only if nothing was
// asked for or put there since it began. A picture the user had just saved was replaced by the older one
// whose download (started as the app refreshed the user) answered after the save.
QMutex pictureTicketsMutex;
QHash<QString, quint64> lastPictureTickets;
quint64 pictureTickets = 0;

// One counter serves all paths and is raised before use, so the first ticket is 1. Example: a
// download takes 5 for a file, then setImage() takes 6 for it; when the download answers, the
// table holds 6 and its 5 no longer counts.
quint64 takePictureTicket(const QString& path)
{
    const QMutexLocker lock(&pictureTicketsMutex);
    lastPictureTickets.insert(path, ++pictureTickets);
    return pictureTickets;
}

bool isLastPictureTicket(const QString& path, quint64 ticket)
{
    const QMutexLocker lock(&pictureTicketsMutex);
    // A path without an entry reads as 0, which no ticket equals because they start at 1.
    return lastPictureTickets.value(path) == ticket;
}

bool isSafeIdentifier(const QString& identifier)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return safe.match(identifier).hasMatch();
}

// Handing the post to the main thread lets setImage() and the download callback share this,
// whatever thread they run on.
void postPictureLoaded()
{
    platform::Notification notification;
    notification.name = Constants::NotificationKey::ProfilePictureLoaded;
    platform::NotificationCenter::defaultCenter().postOnMainThread(notification);
}

// QSaveFile collects the bytes in a temporary file and commit() puts it in place of the old one,
// so a reader never meets a half-written picture. On failure the earlier file stays.
bool writeAtomically(const QString& path, const QByteArray& data)
{
    platform::FileLocations::ensureDirectory(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QDateTime> serverTimestamp(const QString& text)
{
    platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    // A fixed locale keeps the machine's regional settings out of the parsing.
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    return formatter.date(text);
}

} // namespace

// BaseModel has to be built first: downloadPicture() below calls imagePath(), which needs
// objectId().
User::User(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    using namespace platform::json;

    if (auto email = string(rawData, kEmailKey))
        m_email = *email;

    if (auto brokerage = object(rawData, kBrokerageKey))
        m_brokerage = std::make_shared<Brokerage>(*brokerage);

    if (auto firstName = string(rawData, kFirstNameKey))
        m_firstName = *firstName;
    m_lastName = string(rawData, kLastNameKey);

    m_authToken = string(rawData, kAuthTokenKey).value_or(QString());

    m_privileges = arrayOfStrings(rawData, kPrivilegesKey);
    // Both lists end up in one: "privileges" [a, b] and "brokerage_privileges" [c] give [a, b, c].
    // With neither present the record has no list at all, which differs from an empty one.
    if (auto brokeragePrivileges = arrayOfStrings(rawData, kBrokeragePrivileges)) {
        if (m_privileges)
            m_privileges->append(*brokeragePrivileges);
        else
            m_privileges = *brokeragePrivileges;
    }

    if (auto method = string(rawData, kLoginMethodKey))
        m_loginMethod = loginMethodFromRawValue(*method).value_or(LoginMethod::Unknown);

    m_company = string(rawData, kCompanyKey);
    m_phone = string(rawData, kPhoneKey);

    if (auto picture = string(rawData, kPictureKey)) {
        // The address is kept even when it cannot be fetched. A relative one such as "pic.png" is
        // a valid QUrl, hence the second test below.
        m_imgURL = *picture;
        const QUrl url(*picture, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            downloadPicture(url);
    }

    if (auto role = string(rawData, kRoleKey))
        m_role = roleFromRawValue(*role).value_or(Role::Unknown);

    if (auto createdAt = string(rawData, kCreatedAtKey))
        m_registrationDate = serverTimestamp(*createdAt);

    m_fullName = string(rawData, kFullNameKey);

    if (auto flags = arrayOfStrings(rawData, kFeatureFlagsKey)) {
        for (const auto& text : *flags) {
            if (auto feature = featureFromRawValue(text))
                m_featureFlags.insert(*feature);
        }
    }
}

// "Ann" with last name "Lee" gives "Ann Lee"; an empty last name still adds the space. The
// internal full name is not archived, so a restored record uses the two names.
QString User::userFullName() const
{
    if (m_fullName)
        return *m_fullName;
    if (m_lastName)
        return m_firstName + QLatin1Char(' ') + *m_lastName;
    return m_firstName;
}

std::optional<QString> User::initials() const
{
    if (m_firstName.isEmpty())
        return std::nullopt;
    // "ann" and "lee" give "AL"; "ann" alone gives "A".
    QString letters = platform::text::firstGraphemes(m_firstName, 1);
    if (m_lastName && !m_lastName->isEmpty())
        letters += platform::text::firstGraphemes(*m_lastName, 1);
    return platform::text::toUpper(letters);
}

// Identifier "42" gives user_pic42.png. One such as "a/b" gives user_pic. followed by 32 hex
// digits, half of the SHA-256 digest, so the same identifier leads to the same file on each run.
QString User::imagePath() const
{
    const QString id = objectId();
    QString name;
    if (isSafeIdentifier(id)) {
        name = picturePrefix + id;
    } else {
        // "." never occurs in a safe identifier, so a hashed name cannot meet a plain one.
        const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
        name = picturePrefix + QLatin1Char('.') + QString::fromLatin1(digest.left(32));
    }
    return Constants::Path::Documents() + QLatin1Char('/') + name + pictureExtension;
}

QImage User::image() const
{
    QImage image;
    // No format is passed to load(), so Qt also examines the content; that is how JPEG data from
    // setImage() can be read from a file named .png.
    if (QFileInfo(imagePath()).isFile())
        image.load(imagePath());
    return image;
}

void User::setImage(const QImage& image)
{
    if (image.isNull())
        return;
    // Taken before the write, so that a download already under way for this file finds a newer
    // ticket and drops its picture instead of covering this one.
    takePictureTicket(imagePath());
    QByteArray data;
    QBuffer buffer(&data);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", 75) && !data.isEmpty())
        writeAtomically(imagePath(), data);
    // Told even when the write failed: observers re-read the cache and find what is there.
    postPictureLoaded();
}

// The scheme alone settles https; plain http passes only for "localhost" or a numeric loopback
// host. QHostAddress parses the text without a name lookup, so an ordinary host name gives a null
// address and is refused.
bool User::isAllowedPictureUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::shared_ptr<platform::HttpRequestHandle> User::downloadPicture(const QUrl& url) const
{
    if (!isAllowedPictureUrl(url))
        return nullptr;
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = url;
    request.timeoutMs = pictureTimeoutMs;
    request.priority = platform::HttpRequest::Priority::Low;
    // The path and the cache generation are taken now: the record need not outlive the request.
    const QString path = imagePath();
    const quint64 generation = pictureCacheGeneration.load();
    const quint64 ticket = takePictureTicket(path);
    return platform::HttpTransport::shared().send(request, [path, generation, ticket](const platform::HttpResponse& response) {
        if (!response.succeeded() || response.statusCode < 200 || response.statusCode > 299)
            return;
        // The limit is 20971520 bytes; a body of exactly that size is still kept.
        if (response.body.isEmpty() || response.body.size() > maximumPictureBytes)
            return;
        // Each guard covers what the other misses: clearing the cache raises the generation but
        // takes no ticket, while a newer picture for the same file takes a ticket but leaves the
        // generation alone.
        if (generation != pictureCacheGeneration.load() || !isLastPictureTicket(path, ticket))
            return;
        writeAtomically(path, response.body);
        postPictureLoaded();
    });
}

void User::removePictureCache()
{
    // Raised before the files go: a download answering between the deletion and a later raise
    // would still match and leave its picture behind.
    ++pictureCacheGeneration;
    QDir documents(Constants::Path::Documents());
    const QStringList files = documents.entryList({ picturePrefix + QLatin1Char('*') + pictureExtension }, QDir::Files);
    for (const auto& file : files)
        documents.remove(file);
}

// Written into the archive as the record's class name and asked for again on reading, so another
// text would make stored users decode as nobody.
QString User::codingClassName()
{
    return QStringLiteral("Veltmoor.User");
}

// Feature flags, registration date and internal full name are not written, so a restored record
// lacks them until the server sends them again. Privileges go out as the merged list under one
// key, so restoring does not append the brokerage's part twice.
void User::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    archiver.encodeString(m_email, kEmailKey);
    archiver.encodeString(m_firstName, kFirstNameKey);
    if (m_lastName)
        archiver.encodeString(*m_lastName, kLastNameKey);
    archiver.encodeString(m_imgURL, kPictureKey);
    archiver.encodeString(roleRawValue(m_role), kRoleKey);
    archiver.encodeString(loginMethodRawValue(m_loginMethod), kLoginMethodKey);
    if (m_phone)
        archiver.encodeString(*m_phone, kPhoneKey);
    else
        archiver.encodeNull(kPhoneKey);
    if (m_company)
        archiver.encodeString(*m_company, kCompanyKey);
    if (m_brokerage)
        archiver.encodeObject(m_brokerage, kBrokerageKey);
    if (m_privileges)
        archiver.encodeList(*m_privileges, kPrivilegesKey);
}

std::optional<QJsonObject> User::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);

    for (const QString* key : { &kEmailKey, &kFirstNameKey }) {
        auto text = coder.decodeString(*key);
        if (!text)
            return std::nullopt;
        dict.insert(*key, *text);
    }
    // These may be absent but not of another type. Presence is asked first because decodeString()
    // gives no text in either case.
    for (const QString* key : { &kLastNameKey, &kPictureKey, &kRoleKey, &kLoginMethodKey }) {
        if (!coder.containsValueForKey(*key))
            continue;
        auto text = coder.decodeString(*key);
        if (!text)
            return std::nullopt;
        dict.insert(*key, *text);
    }
    // Archives of older versions kept the token inside.
    if (auto token = coder.decodeString(kAuthTokenKey))
        dict.insert(kAuthTokenKey, *token);
    // More lenient than the keys above: encode() writes a null for a missing phone, and whatever
    // is not a text is simply left out.
    for (const QString* key : { &kCompanyKey, &kPhoneKey }) {
        if (auto text = coder.decodeString(*key))
            dict.insert(*key, *text);
    }
    // The firm goes back into the server's form; a firm of a class this build does not know
    // is left out.
    if (auto brokerage = coder.objectReader(kBrokerageKey, Brokerage::codingClassName()))
        dict.insert(kBrokerageKey, Brokerage::decodeToDict(*brokerage));
    if (auto privileges = coder.decodeStringList(kPrivilegesKey))
        dict.insert(kPrivilegesKey, QJsonArray::fromStringList(*privileges));
    return dict;
}

std::shared_ptr<User> User::fromCoder(platform::KeyedUnarchiver& coder)
{
    auto dict = decodeToDict(coder);
    return dict ? std::make_shared<User>(*dict) : nullptr;
}

// An empty completion is allowed: the request is still sent and its answer dropped. A successful
// answer without contacts arrives as an empty list, a failure as no list.
void User::fetchContacts(std::function<void(const std::optional<QList<ShortContact>>&)> completion)
{
    APIClient::sharedClient().getContacts([completion = std::move(completion)](APIResponse<QList<ShortContact>> response) {
        if (!completion)
            return;
        if (const QList<ShortContact>* contacts = response.valueIfSuccess())
            completion(*contacts);
        else
            completion(std::nullopt);
    });
}
