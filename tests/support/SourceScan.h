#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

// The app's source folders (Veltmoor/ and VeltmoorUI/ of the checkout), for checks that a rule is kept by
// every file: each line of their headers and sources that `pattern` matches, as "path:line: text" with the
// path from the checkout's root, the file `except` (a path from the root) passed over.
QStringList appSourceLinesMatching(const QRegularExpression& pattern, const QString& except = {});

// Whether the checkout's sources are where the scan looks (a scan that finds no file passes vacuously).
bool appSourcesFound();

} // namespace testsupport
