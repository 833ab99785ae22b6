// Every screen that asks "DISCARD CHANGES?" as it is left asks it as the app is quit too: the question on
// quitting is the guard's (FormLeaving::guard), which `FormLeaving::leave` reads for the leaving's question as
// well. A screen asking on its own, or leaving through `leave` with no guard (it would then go at once), is
// the fault: quitting would drop its input unasked.
#include "support/SourceScan.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QSet<QString> filesOf(const QStringList& lines)
{
    QSet<QString> files;
    for (const QString& line : lines)
        files.insert(line.section(u':', 0, 0));
    return files;
}

} // namespace

TEST(FormLeavingSources, EveryScreenThatAsksOnLeavingGuardsQuitting)
{
    ASSERT_TRUE(testsupport::appSourcesFound());
    static const QRegularExpression asks(
        QStringLiteral(R"(FormLeaving::leave\(|askBeforeDiscarding\(|QStringLiteral\("DISCARD"\))"));
    static const QRegularExpression guards(QStringLiteral(R"(FormLeaving::guard\()"));
    const QStringList asking = testsupport::appSourceLinesMatching(asks);
    const QSet<QString> guarded = filesOf(testsupport::appSourceLinesMatching(guards));
    QStringList unguarded;
    for (const QString& line : asking) {
        const QString file = line.section(u':', 0, 0);
        if (file.startsWith(QLatin1String("Veltmoor/Extension/FormLeaving."))
            || file.startsWith(QLatin1String("Veltmoor/Extension/ViewControllerExtensions.")))
            continue;
        if (!guarded.contains(file))
            unguarded << line;
    }
    EXPECT_FALSE(asking.isEmpty()) << "the scan found no form that asks";
    EXPECT_TRUE(unguarded.isEmpty()) << "asks as it is left, but quitting drops its input unasked:\n"
                                     << unguarded.join(u'\n').toStdString();
}
