#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

// Credentials never become log text. Everything that is about to be written to a log line,
// a breadcrumb or an analytics attribute goes through one of these first.
//
// What counts as a credential, wherever it appears:
// - the value of a query (or fragment) item named "access_token", also when the name is
//   percent-encoded;
// - the value stored under "authentication_token", "access_token", "refresh_token",
//   "id_token", "authorization" or any key holding "password", at any depth of a JSON or
//   variant structure, whatever the value's type, and the same names as form items;
// - the password of a URL's user-info part;
// - the "authorization" and "proxy-authorization" headers, which are dropped whole.
// Key names are compared without regard to case. A masked value becomes maskPlaceholder.
namespace platform::services {

inline const QString maskPlaceholder = QStringLiteral("<redacted>");

// True for a key or query-item name whose value is a credential.
bool isSecretKey(const QString& name);

// A URL text with the credential values of its query, fragment and user-info replaced.
// Everything else is kept character for character.
QString maskSecretsInUrl(const QString& url);
QString maskSecretsInUrl(const QUrl& url);

// Free text that may embed URLs, JSON or form bodies (a breadcrumb line, an error
// description): every recognisable credential in it is replaced.
QString maskSecretsInText(const QString& text);
// The same for only the first `length` characters of the text, which is all a log keeps of it:
// no secret of that opening shows, also one that the cut leaves unfinished.
QString maskSecretsInOpening(const QString& text, qsizetype length);

// JSON at any depth: values under secret keys are replaced, and every text value is
// masked as free text (a link with an access token inside a body is caught too).
QJsonValue maskSecrets(const QJsonValue& value);
// The masked form of the value, or nothing when it holds no secret (and so may be logged as
// it was written).
std::optional<QJsonValue> maskedSecrets(const QJsonValue& value);
QJsonObject maskSecrets(const QJsonObject& object);
QJsonArray maskSecrets(const QJsonArray& array);

// The same over variants (analytics attributes, user-info maps). Maps, hashes and lists
// are walked; texts and byte arrays are masked as free text; other values are kept.
QVariant maskSecrets(const QVariant& value);
QVariantMap maskSecrets(const QVariantMap& map);

// Request or response headers fit to log: authorization headers are left out and the
// other values masked as free text.
QMap<QString, QString> maskSecretsInHeaders(const QMap<QString, QString>& headers);
QList<QPair<QByteArray, QByteArray>> maskSecretsInHeaders(const QList<QPair<QByteArray, QByteArray>>& headers);

} // namespace platform::services
