#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The places that show the connection message without asking the service's answer first, each
// because there is no answer to show: a check made before any request (the device is offline, a
// button that needs what is not there) or the message's own definition. Every other failure goes
// through Constants::FailureAlert, Constants::failureMessage or
// ViewControllerExtension::presentConnectionErrorNotification(self, error), which show the
// service's own reason for a refusal and the connection message only when it gave none.
struct Allowed
{
    int places;
    const char* why;
};

const QMap<QString, Allowed> kNoAnswerToShow {
    { QStringLiteral("Veltmoor/Constants/ConstantsAlerts.cpp"),
        { 3, "the message's definition, and FailureAlert's fallback when the service gave no reason" } },
    { QStringLiteral("Veltmoor/Constants/ConstantsAlerts.h"), { 1, "the message's declaration" } },
    { QStringLiteral("Veltmoor/Extension/ViewControllerExtensions.cpp"),
        { 3, "the alerts' default texts (load failure, failure with retry, connection error)" } },
    { QStringLiteral("Veltmoor/Extension/ViewControllerExtensions.h"), { 1, "presentLoadFailureAlert's default subtitle" } },
    { QStringLiteral("Veltmoor/App/NavigationManagerRequests.cpp"), { 1, "the tablet's failure alert's default text" } },
    { QStringLiteral("Veltmoor/People/ChatViewController.cpp"), { 1, "SEND while the device is offline" } },
    { QStringLiteral("Veltmoor/People/MessagesViewController.cpp"), { 1, "a discussion opened while offline" } },
    { QStringLiteral("Veltmoor/People/SharingViewController.cpp"), { 2, "a new discussion while offline (both roads)" } },
    { QStringLiteral("Veltmoor/MarketReports/MarketReportsMainViewController.cpp"),
        { 3, "a tile tapped while offline; a chart asked for with no search or selection; several tiles that "
             "failed at once, told as a count" } },
    { QStringLiteral("Veltmoor/MarketReports/ChartTypeSelectorTableViewController.cpp"), { 1, "a chart picked while offline" } },
    { QStringLiteral("Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.cpp"),
        { 1, "DONE while offline" } },
    { QStringLiteral("Veltmoor/Search/SearchTableViewController.cpp"), { 1, "APPLY while offline" } },
    { QStringLiteral("Veltmoor/Tags/TagsViewControllerTagPane.cpp"), { 1, "APPLY while offline" } },
    { QStringLiteral("Veltmoor/App/iPadContainerViewController.cpp"), { 1, "a search defined while offline" } },
    { QStringLiteral("Veltmoor/Detail/BaseListingDetailViewController.cpp"),
        { 1, "a chart's details asked for while offline" } },
    { QStringLiteral("Veltmoor/Search/SearchTableViewControllerSaving.cpp"), { 1, "SAVE AS while offline" } },
    // Not yet mended: these failures reach the screen through completions and delegate calls that
    // carry a bool alone (the saved-search list's new search, the search bar's opening, the default
    // search's fetch); each is to carry the error as the saves now do.
    { QStringLiteral("Veltmoor/Search/SavedSearchesTableViewController.cpp"),
        { 3, "NEW SEARCH while offline; NOT YET MENDED: a refused new search (bool completions)" } },
    { QStringLiteral("Veltmoor/App/iPhoneRootViewController.cpp"),
        { 3, "SAVE while offline; NOT YET MENDED: the bar's opening and the search's definition (delegate calls "
             "without an error)" } },
    { QStringLiteral("Veltmoor/App/iPadNavigationBar.cpp"),
        { 1, "NOT YET MENDED: the bar's opening failed (a delegate call without an error)" } },
};

// Line comments go, so that a comment naming the message is not taken for a place showing it.
QString withoutLineComments(const QString& text)
{
    static const QRegularExpression comment(QStringLiteral(R"((^|[^:"])//[^\n]*)"));
    QString out = text;
    out.replace(comment, QStringLiteral("\\1"));
    return out;
}

// The arguments of the call whose '(' stands at `open`, split at the commas of its own level.
QStringList callArguments(const QString& text, qsizetype open)
{
    QStringList arguments;
    QString current;
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(' || c == u'{' || c == u'[') {
            if (depth++ > 0)
                current += c;
        } else if (c == u')' || c == u'}' || c == u']') {
            if (--depth == 0) {
                arguments << current.trimmed();
                break;
            }
            current += c;
        } else if (c == u',' && depth == 1) {
            arguments << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    return arguments;
}

struct Place
{
    int line;
    QString text;
};

// Each statement that shows the connection message whatever the failure was.
QList<Place> connectionMessagesIn(const QString& source)
{
    static const QRegularExpression message(QStringLiteral("check your connection"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression noConnectivity(QStringLiteral(R"(\bNoConnectivityAlert\(\))"));
    static const QRegularExpression connectionError(QStringLiteral(R"(\bpresentConnectionErrorNotification\s*\()"));
    const QString text = withoutLineComments(source);
    QList<Place> places;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != u';' && text.at(i) != u'{' && text.at(i) != u'}')
            continue;
        const QString statement = text.mid(start, i - start);
        const qsizetype from = start;
        start = i + 1;
        // The message as the fallback of the service's own reason is what every place should do.
        if (statement.contains(QLatin1String("refusalReason(")))
            continue;
        bool shows = message.match(statement).hasMatch() || noConnectivity.match(statement).hasMatch();
        for (auto it = connectionError.globalMatch(statement); !shows && it.hasNext();) {
            const QRegularExpressionMatch call = it.next();
            const QStringList arguments = callArguments(statement, call.capturedEnd() - 1);
            // Given no message: the connection text, unless the one further argument is the error.
            shows = arguments.size() == 1
                || (arguments.size() == 2 && !arguments.at(1).contains(QLatin1String("rror")));
        }
        if (!shows)
            continue;
        qsizetype lead = 0;
        while (lead < statement.size() && statement.at(lead).isSpace())
            ++lead;
        places.append({ int(text.left(from + lead).count(u'\n')) + 1, statement.simplified() });
    }
    return places;
}

} // namespace

// Wherever the service gave its own reason for refusing, the user reads that reason: the connection
// message after a refusal sends the user to check a connection that works. Only the places listed
// above, where nothing was asked of the service, show it on their own.
TEST(Failures, ARefusalIsNeverToldAsALostConnection)
{
    const QString root = QDir::cleanPath(testsupport::testDataPath(u"/../.."));
    QDirIterator it(root + QStringLiteral("/Veltmoor"), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        ++files;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        const QList<Place> places = connectionMessagesIn(QString::fromUtf8(file.readAll()));
        const int allowed = kNoAnswerToShow.value(relative, { 0, "" }).places;
        if (places.size() > allowed) {
            for (const Place& place : places)
                ADD_FAILURE() << relative.toStdString() << ':' << place.line
                              << " shows the connection message whatever the failure was; show the service's reason "
                                 "(Constants::FailureAlert / failureMessage, presentConnectionErrorNotification(self, "
                                 "error)), or list the place with the reason it has no answer to show ("
                              << allowed << " listed): " << place.text.left(200).toStdString();
        } else if (places.size() < allowed) {
            ADD_FAILURE() << relative.toStdString() << " has " << places.size() << " of the " << allowed
                          << " places listed for it: lower its count";
        }
    }
    EXPECT_GT(files, 300) << "the sources were not found under " << root.toStdString();
    for (auto allowed = kNoAnswerToShow.cbegin(); allowed != kNoAnswerToShow.cend(); ++allowed)
        EXPECT_TRUE(QFile::exists(root + u'/' + allowed.key())) << allowed.key().toStdString() << " is gone: take it off the list";
}

// The scan itself: what it takes for a place that shows the message, and what it lets through.
TEST(Failures, TheScanFindsTheConnectionMessageAndLetsTheReasonThrough)
{
    const struct
    {
        const char* source;
        int places;
    } cases[] = {
        { "present(Constants::NoConnectivityAlert(), true);", 1 },
        { "present(Constants::FailureAlert(error), true);", 0 },
        { "presentConnectionErrorNotification(self);", 1 },
        { "presentConnectionErrorNotification(\n    self, QStringLiteral(\"TITLE\"));", 1 },
        { "presentConnectionErrorNotification(self, response.error());", 0 },
        { "presentConnectionErrorNotification(self, error, QStringLiteral(\"TITLE\"));", 0 },
        { "presentConnectionErrorNotification(self, QStringLiteral(\"Maximum 6\"), QStringLiteral(\"Remove one\"));", 0 },
        { "alert(QStringLiteral(\"OOPS\"),\n QStringLiteral(\"PLEASE CHECK YOUR CONNECTION AND TRY AGAIN\"));", 1 },
        { "alert(APIClient::refusalReason(error).value_or(QStringLiteral(\"Please check your connection.\")));", 0 },
        { "// Please check your connection, says the alert\nint a = 1;", 0 },
        { "if (offline) {\n  present(Constants::NoConnectivityAlert(), true);\n  return;\n}\nshow(Constants::NoConnectivityAlert());", 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectionMessagesIn(QString::fromUtf8(c.source)).size(), c.places) << c.source;
    EXPECT_EQ(connectionMessagesIn(QStringLiteral("a;\nb;\n  present(Constants::NoConnectivityAlert(), true);")).value(0).line, 3);
}
