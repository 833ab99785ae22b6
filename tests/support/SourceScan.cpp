/*
 * Searches the checkout's C++ text line by line, so that a test can hold the app's sources to a
 * rule. Both functions start from the same root, reached from the test data. appSourcesFound()
 * thus tells whether an empty result means anything.
 */
#include "support/SourceScan.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testsupport {

namespace {

QDir checkoutRoot()
{
    return QDir(testDataPath(u"/../.."));
}

} // namespace

bool appSourcesFound()
{
    return QFile::exists(checkoutRoot().filePath(QStringLiteral("Veltmoor/Models/Property.h")));
}

QStringList appSourceLinesMatching(const QRegularExpression& pattern, const QString& except)
{
    const QDir root = checkoutRoot();
    QStringList found;
    for (const QString& folder : { QStringLiteral("Veltmoor"), QStringLiteral("VeltmoorUI") }) {
        QDirIterator it(root.filePath(folder), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            // An empty `except` equals no file's relative path, so nothing is passed over.
            if (relative == except)
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (int number = 0; number < lines.size(); ++number) {
                if (pattern.match(lines.at(number)).hasMatch())
                    found.append(QStringLiteral("%1:%2: %3").arg(relative).arg(number + 1).arg(lines.at(number).trimmed()));
            }
        }
    }
    return found;
}

} // namespace testsupport
