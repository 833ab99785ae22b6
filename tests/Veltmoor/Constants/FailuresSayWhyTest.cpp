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
// button that needs what is not there), a step that asks nothing of the service, or the message's
// own definition. Every other failure goes through Constants::FailureAlert, Constants::failureMessage,
// ViewControllerExtension::presentConnectionErrorNotification(self, error) or a failure prompt handed
// the failure (presentLoadFailureNotification(self, error, ...), presentFailureNotification(self,
// error, ...), NavigationManager::shouldPresentFailureAlert(error, ...)), which show the service's own
// reason for a refusal and the connection message only when it gave none. A place with no answer
// hands on Constants::noAnswer(), which counts here.
struct Allowed
{
    int places;
    const char* why;
};

const QMap<QString, Allowed> kNoAnswerToShow {
    { QStringLiteral("Veltmoor/Constants/ConstantsAlerts.cpp"),
        { 3, "the message's definition, and FailureAlert's fallback when the service gave no reason" } },
    { QStringLiteral("Veltmoor/Constants/ConstantsAlerts.h"),
        { 2, "the message's declaration and the no-answer failure's definition" } },
    { QStringLiteral("Veltmoor/Extension/ViewControllerExtensions.cpp"),
        { 1, "the connection error's default text (for a check made before any request)" } },
    { QStringLiteral("Veltmoor/People/ChatViewController.cpp"), { 1, "SEND while the device is offline" } },
    { QStringLiteral("Veltmoor/People/MessagesViewController.cpp"), { 1, "a discussion opened while offline" } },
    { QStringLiteral("Veltmoor/People/SharingViewController.cpp"),
        { 2, "a new discussion while offline (both roads)" } },
    { QStringLiteral("Veltmoor/MarketReports/MarketReportsMainViewController.cpp"),
        { 6,
            "a tile tapped while offline; a chart asked for with no search or selection; several tiles that "
            "failed at once, told as a count (its text, and the tablet's prompt of it); a chart family the "
            "catalogue holds none of, on either device (nothing asked of the service)" } },
    { QStringLiteral("Veltmoor/MarketReports/ChartTypeSelectorTableViewController.cpp"),
        { 1, "a chart picked while offline" } },
    { QStringLiteral("Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.cpp"),
        { 1, "DONE while offline" } },
    { QStringLiteral("Veltmoor/Search/SearchTableViewController.cpp"), { 1, "APPLY while offline" } },
    { QStringLiteral("Veltmoor/Tags/TagsViewControllerTagPane.cpp"), { 1, "APPLY while offline" } },
    { QStringLiteral("Veltmoor/App/iPadContainerViewController.cpp"),
        { 3,
            "a search defined while offline; the start-up search's definition, which asks nothing of the "
            "service (it fails only without a history to go home to); the shell's side of the navigation "
            "manager's failure prompt, whose message the manager has made from the failure" } },
    { QStringLiteral("Veltmoor/Detail/BaseListingDetailViewController.cpp"),
        { 1, "a chart's details asked for while offline" } },
    { QStringLiteral("Veltmoor/Search/SearchTableViewControllerSaving.cpp"), { 1, "SAVE AS while offline" } },
    { QStringLiteral("Veltmoor/Search/SavedSearchesTableViewController.cpp"),
        { 2,
            "NEW SEARCH while offline; the tablet's hand-over of a loaded search, which asks nothing of the "
            "service (it fails only without a history to go home to)" } },
    { QStringLiteral("Veltmoor/App/iPhoneRootViewController.cpp"), { 1, "SAVE while offline" } },
    { QStringLiteral("Veltmoor/Search/SearchTableViewControllerClosing.cpp"),
        { 3,
            "the form's hand-over with no search yet (its fetch has only been asked for), with no phone "
            "shell to hand it to, and the tablet's, which asks nothing of the service (it fails only "
            "without a history to go home to)" } },
    { QStringLiteral("Veltmoor/Search/SavedSearchBar.cpp"), { 1, "the bar opened while offline" } },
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

// Whether an argument given as a prompt's failure names none: left out, an empty error made on the spot,
// the no-answer failure, or something that is no error at all (a closure, a text).
bool namesNoFailure(const QStringList& arguments, int index)
{
    static const QRegularExpression empty(QStringLiteral(R"(^(\{\s*\}|(platform::)?Error\s*[({]\s*[)}])$)"));
    static const QRegularExpression named(QStringLiteral("rror|ailure"));
    if (index >= arguments.size())
        return true;
    const QString argument = arguments.at(index);
    return empty.match(argument).hasMatch() || argument.contains(QLatin1String("noAnswer("))
        || !named.match(argument).hasMatch();
}

// Whether a message argument is left out or given as none.
bool givesNoMessage(const QStringList& arguments, int index)
{
    return index >= arguments.size() || arguments.at(index) == QLatin1String("std::nullopt")
        || arguments.at(index) == QLatin1String("{}");
}

// Each statement that shows the connection message whatever the failure was.
QList<Place> connectionMessagesIn(const QString& source)
{
    static const QRegularExpression message(QStringLiteral("check your connection"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression noConnectivity(QStringLiteral(R"(\bNoConnectivityAlert\(\))"));
    static const QRegularExpression noAnswer(QStringLiteral(R"(\bnoAnswer\(\))"));
    static const QRegularExpression connectionError(QStringLiteral(R"(\bpresentConnectionErrorNotification\s*\()"));
    // The prompts over a failed load or request, each with where its failure and its own message stand
    // among the arguments (-1: it takes no message).
    static const struct
    {
        QRegularExpression call;
        int failure;
        int message;
    } failurePrompts[] = {
        { QRegularExpression(QStringLiteral(R"(\bpresentLoadFailureNotification\s*\()")), 1, -1 },
        { QRegularExpression(QStringLiteral(R"(\bpresentFailureNotification\s*\()")), 1, 7 },
        { QRegularExpression(QStringLiteral(R"(\bshouldPresentFailureAlert\s*\()")), 0, 6 },
    };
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
        bool shows = message.match(statement).hasMatch() || noConnectivity.match(statement).hasMatch()
            || noAnswer.match(statement).hasMatch();
        for (auto it = connectionError.globalMatch(statement); !shows && it.hasNext();) {
            const QRegularExpressionMatch call = it.next();
            const QStringList arguments = callArguments(statement, call.capturedEnd() - 1);
            // Given no message: the connection text, unless the one further argument is the error.
            shows = arguments.size() == 1
                || (arguments.size() == 2 && !arguments.at(1).contains(QLatin1String("rror")));
        }
        // A failure prompt handed no failure says the connection message, unless it was given words of
        // its own. Its arguments are read from the whole text: a closure among them holds statements of
        // its own.
        for (const auto& prompt : failurePrompts) {
            for (auto it = prompt.call.globalMatch(statement); !shows && it.hasNext();) {
                const QRegularExpressionMatch call = it.next();
                const QStringList arguments = callArguments(text, from + call.capturedEnd() - 1);
                shows = namesNoFailure(arguments, prompt.failure)
                    && (prompt.message < 0 || givesNoMessage(arguments, prompt.message));
            }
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
                                 "error), or hand the failure prompt the failure), or list the place with the reason "
                                 "it has no answer to show ("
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
        { "presentConnectionErrorNotification(self, QStringLiteral(\"Maximum 6\"), QStringLiteral(\"Remove one\"));",
            0 },
        { "alert(QStringLiteral(\"OOPS\"),\n QStringLiteral(\"PLEASE CHECK YOUR CONNECTION AND TRY AGAIN\"));", 1 },
        { "alert(APIClient::refusalReason(error).value_or(QStringLiteral(\"Please check your connection.\")));", 0 },
        { "// Please check your connection, says the alert\nint a = 1;", 0 },
        { "if (offline) {\n  present(Constants::NoConnectivityAlert(), true);\n  "
          "return;\n}\nshow(Constants::NoConnectivityAlert());",
            2 },
        // The load prompts: given the failure they say the service's reason; without one, or with the
        // no-answer failure, the connection message.
        { "ViewControllerExtension::presentLoadFailureNotification(this, retry);", 1 },
        { "ViewControllerExtension::presentLoadFailureNotification(self, [self] { if (self) self->load(); });", 1 },
        { "ViewControllerExtension::presentLoadFailureNotification(this, {}, retry, cancel);", 1 },
        { "ViewControllerExtension::presentLoadFailureNotification(this, platform::Error(), retry);", 1 },
        { "ViewControllerExtension::presentLoadFailureNotification(this, Constants::noAnswer(), retry, {});", 1 },
        { "ViewControllerExtension::presentLoadFailureNotification(this, error, retry, cancel);", 0 },
        { "ViewControllerExtension::presentLoadFailureNotification(\n    self, response.failure(), [self] {\n    });",
            0 },
        { "NavigationManager::sharedInstance().shouldPresentFailureAlert(retry, std::nullopt, cancel);", 1 },
        { "NavigationManager::sharedInstance().shouldPresentFailureAlert(*error, retry, std::nullopt, cancel);", 0 },
        { "navigation.shouldPresentFailureAlert(failure, again, QStringLiteral(\"RETRY\"));", 0 },
        // Words of the caller's own under no answer are the caller's to choose.
        { "manager.shouldPresentFailureAlert(lost, retry, std::nullopt, {}, std::nullopt, title, QStringLiteral(\"NO "
          "MAP\"));",
            0 },
        { "manager.shouldPresentFailureAlert(lost, retry, std::nullopt, {}, std::nullopt, title, std::nullopt);", 1 },
        { "presentFailureNotification(self, [self] { again(); }, QStringLiteral(\"RETRY\"), {}, "
          "QStringLiteral(\"CANCEL\"), title, std::nullopt);",
            1 },
        { "presentFailureNotification(self, error, [self] { again(); }, QStringLiteral(\"RETRY\"), {}, "
          "QStringLiteral(\"CANCEL\"), title, std::nullopt);",
            0 },
        // Handing the no-answer failure on to a prompt further along counts where it is handed.
        { "dismissDidFail(asDirty, Constants::noAnswer(), completion);", 1 },
        // A declaration names its failure parameter.
        { "void presentLoadFailureNotification(\n    platform::ViewController* self, const platform::Error& error, "
          "Action retry = {});",
            0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectionMessagesIn(QString::fromUtf8(c.source)).size(), c.places) << c.source;
    EXPECT_EQ(connectionMessagesIn(QStringLiteral("a;\nb;\n  present(Constants::NoConnectivityAlert(), true);")).value(0).line, 3);
}
