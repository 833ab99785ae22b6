// The debug console's one switch, and the check that keeps the app's and its libraries' development
// lines behind it: a print written straight to the program's output in a source file fails here.
#include "VeltmoorUtils/DebugLog.h"

#include "support/DebugLines.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using testsupport::DebugLines;

TEST(DebugLog, WritesTheLineAsItStandsOnlyWhileOn)
{
    {
        const DebugLines printed;
        DebugLog::line(QStringLiteral("sort result :[{\"price\":\"desc\"}]"));
        DebugLog::line(QString());
        EXPECT_EQ(printed.all(), (QStringList { QStringLiteral("sort result :[{\"price\":\"desc\"}]"), QString() }));
    }
    const DebugLines quiet(false);
    EXPECT_FALSE(DebugLog::isEnabled());
    DebugLog::line(QStringLiteral("captionViewForPhoto"));
    EXPECT_EQ(quiet.all(), QStringList());
}

TEST(DebugLog, IsOffUnlessTheRunAskedForIt)
{
    if (qEnvironmentVariableIsSet("VELTMOOR_DEBUG_LOG"))
        GTEST_SKIP() << "VELTMOOR_DEBUG_LOG is set for this run";
    EXPECT_FALSE(DebugLog::isEnabled());
}

// ---- The guard

// The text of a C++ source with its comments and the contents of its string and character literals
// blanked out (lines kept), so that a word inside a comment or a message is not taken for a call.
QString codeOnly(const QString& source)
{
    QString code = source;
    const qsizetype n = code.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < n; ++i)
            if (code[i] != u'\n')
                code[i] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        const QChar next = i + 1 < n ? source[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = source.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'R' && next == u'"'
            && (i == 0 || !(source[i - 1].isLetterOrNumber() || source[i - 1] == u'_'))) {
            const qsizetype open = source.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = source.indexOf(close, open);
            blank(i + 2, end < 0 ? n : end);
            i = end < 0 ? n : end + close.size();
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && source[i - 1].isDigit()))) {
            qsizetype j = i + 1;
            while (j < n && source[j] != c && source[j] != u'\n')
                j += source[j] == u'\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return code;
}

struct Finding
{
    QString file;
    int line;
    QString text;
};

// Every place in the sources of `folders` (below the checkout) where something is written to the
// program's output other than through DebugLog, but for the files and calls `allowed` lets through.
QList<Finding> barePrints(
    const QStringList& folders, const std::function<bool(const QString& file, const QString& call)>& allowed)
{
    static const QRegularExpression call(QStringLiteral(
        R"((\bstd::(cout|cerr|clog|print|println)\b|\b(printf|fprintf|vprintf|vfprintf|puts|fputs|putchar|perror)\s*\(|)"
        R"(\b(stdout|stderr)\b|\bq(C)?(Debug|Info|Warning|Critical)\s*\(|\bQDebug\s*\(|\bQMessageLogger\b))"));
    const QDir root(testsupport::testDataPath(u"/../.."));
    QList<Finding> found;
    for (const QString& folder : folders) {
        QDirIterator it(root.filePath(folder), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString relative = root.relativeFilePath(path);
            const QStringList lines = codeOnly(QString::fromUtf8(file.readAll())).split(u'\n');
            for (int number = 0; number < lines.size(); ++number) {
                auto match = call.globalMatch(lines.at(number));
                while (match.hasNext()) {
                    const QString what = match.next().captured(1);
                    if (!allowed(relative, what))
                        found.append({ relative, number + 1, lines.at(number).trimmed() });
                }
            }
        }
    }
    return found;
}

TEST(DebugLog, TheAppPrintsNothingButThroughIt)
{
    const QDir root(testsupport::testDataPath(u"/../.."));
    ASSERT_TRUE(QFile::exists(root.filePath(QStringLiteral("VeltmoorUtils/DebugLog.cpp"))))
        << root.path().toStdString();
    const QList<Finding> found
        = barePrints({ QStringLiteral("Veltmoor"), QStringLiteral("VeltmoorUI"), QStringLiteral("VeltmoorDataModel"),
                         QStringLiteral("VeltmoorUtils"), QStringLiteral("platform") },
            [](const QString& file, const QString& what) {
                // The switch's own writer.
                if (file == u"VeltmoorUtils/DebugLog.cpp")
                    return true;
                // The command line's own answers: its usage errors, and the start-up time it was asked to print.
                if (file == u"Veltmoor/main.cpp")
                    return true;
                // The platform layer knows nothing of the app's switch; it warns only of its own misuse (a cell
                // that cannot be dequeued, a screen shown twice), a fault of the program, on Qt's warning channel.
                if (file.startsWith(u"platform/") && what.startsWith(u"qWarning"))
                    return true;
                return false;
            });
    QStringList report;
    for (const Finding& finding : found)
        report << QStringLiteral("%1:%2: %3").arg(finding.file).arg(finding.line).arg(finding.text);
    EXPECT_TRUE(found.isEmpty()) << "development lines that bypass DebugLog::line (VeltmoorUtils/DebugLog.h):\n"
                                 << report.join(u'\n').toStdString();
}

TEST(DebugLog, TheGuardSeesPrintsAndLooksPastCommentsAndTexts)
{
    const QString code = codeOnly(
        QStringLiteral("int a; // qDebug() here\n/* printf( */ f(\"std::cout\");\n"
                       "g(R\"x(fputs(\"a\", stdout))x\"); char c = u'\"'; int k = 1'000; std::printf(\"%d\", 1);\n"));
    const QStringList lines = code.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_FALSE(lines.at(0).contains(QStringLiteral("qDebug")));
    EXPECT_FALSE(lines.at(1).contains(QStringLiteral("printf")));
    EXPECT_FALSE(lines.at(1).contains(QStringLiteral("cout")));
    EXPECT_FALSE(lines.at(2).contains(QStringLiteral("fputs")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("std::printf(")));
}

} // namespace
