#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// The HTTP requests of every transport (HttpTransport) sent and not yet finished: answered, failed,
// cancelled, or ended with their session, which lets go of their completions at once. A finished
// request's completion may still be on its way to the main thread. For tests that wait until every
// answer they started has come back.
int unfinishedHttpRequests();
// How many requests every transport has been given since the process started, for tests that tell whether
// something a user did sent one.
qint64 sentHttpRequests();
// How many of them went to `path` (the URL's path, no query): for tests that tell how often a path was asked.
qint64 sentHttpRequests(const QString& path);
// How many of them went to `path` with `method` ("POST"): a list read again and the one record made on the same path.
qint64 sentHttpRequests(const QString& method, const QString& path);

} // namespace platform
