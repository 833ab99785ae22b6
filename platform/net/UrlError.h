#pragma once

#include <QString>

namespace platform {

// The failure codes of URL loading. They are the values callers already compare against
// (a cancelled request is -999, a time-out -1001), so they are kept exactly.
namespace UrlError {

inline const QString domain = QStringLiteral("URLErrorDomain");

constexpr int none = 0;
constexpr int unknown = -1;
constexpr int cancelled = -999;
constexpr int badUrl = -1000;
constexpr int timedOut = -1001;
constexpr int unsupportedUrl = -1002;
constexpr int cannotFindHost = -1003;
constexpr int cannotConnectToHost = -1004;
constexpr int networkConnectionLost = -1005;
constexpr int tooManyRedirects = -1007;
constexpr int notConnectedToInternet = -1009;
constexpr int badServerResponse = -1011;
constexpr int cannotDecodeContentData = -1016;
constexpr int cannotParseResponse = -1017;
constexpr int fileDoesNotExist = -1100;
constexpr int secureConnectionFailed = -1200;
constexpr int serverCertificateHasBadDate = -1201;
constexpr int serverCertificateUntrusted = -1202;

} // namespace UrlError

} // namespace platform
