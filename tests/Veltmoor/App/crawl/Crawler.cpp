// The crawl of one screen and what every pass shares: its opening, the shell's clock and questions, the
// judging and the table printed at the end.

#include "Veltmoor/App/crawl/Crawler.h"
#include "Veltmoor/App/crawl/KnownFindings.h"
#include "Veltmoor/App/crawl/Openers.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace veltmoor::crawl {

// Lets a click take effect. A clock run may send requests, and their answers may send more, so up
// to three rounds wait for none to be unfinished. Each round is bounded at 20 seconds, and after
// the third the method returns even if a request is still open.
void Crawler::runClick() const
{
    runClock();
    for (int round = 0; round < 3 && platform::unfinishedHttpRequests() > 0; ++round) {
        testsupport::waitUntil([&] {
            runClock(50);
            return platform::unfinishedHttpRequests() == 0;
        }, 20000);
        // The answers that ended the wait are worked off here. A request they start is seen by the
        // loop's condition, which then goes round again.
        runClock();
    }
}

// True as soon as gone() holds, false once nothing is left to wait for. Each look that finds no
// request unfinished adds stepMs to the quiet time. With ms 1000 and stepMs 50 it takes twenty
// such looks in a row and a full second on the real clock before the answer is no.
bool Crawler::goesWithin(int ms, int stepMs, const std::function<bool()>& gone)
{
    QElapsedTimer real;
    real.start();
    int quiet = 0;
    bool went = false;
    testsupport::waitUntil([&] {
        // Both ways out of the wait return true to it, so `went` is what tells a screen that has
        // gone from a quiet time that ran out.
        if (gone())
            return went = true;
        // One unfinished request sets the count back to nothing: what its answer brings may still
        // close the screen, so the quiet time starts anew after it.
        quiet = platform::unfinishedHttpRequests() == 0 ? quiet + stepMs : 0;
        return quiet >= ms && real.elapsed() >= ms;
    }, ms);
    return went;
}

// Runs the clock until the stack's push or pop is over. Without a stack one 50 ms run is enough.
// It reports nothing back, so a transition still running after five seconds goes unsaid.
void Crawler::untilStands(platform::NavigationController* stack)
{
    testsupport::waitUntil([&] {
        runClock(50);
        return !stack || !stack->isTransitioning();
    }, 5000);
}

// Goes further than recover(): when the home list still has no listing afterwards, the search kept
// in startSearch is put back and shown. Without a startSearch there is nothing to put back, and
// the plain recovery has to do.
void Crawler::recoverFully()
{
    recover();
    if (listing() || !startSearch)
        return;
    if (crawlDebug())
        std::fprintf(stderr, "HOME: the list shows no listing; the first search shown again\n");
    // The manager gets a copy, so startSearch keeps its own object for the next recovery.
    SearchModelManager::sharedManager().setCurrentSearch(std::make_shared<SearchModel>(*startSearch));
    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
    showSearch(SearchModelManager::sharedManager().currentSearch());
    // Both are waited for: a listing can be there while the progress window still stands over it.
    testsupport::waitUntil([&] { runClock(50); return listing() && !ZarHUD::sharedHUD().isVisible(); }, 20000);
    // The reload can bring up a question of its own. It is answered first, then recover() runs a
    // second time on the loaded list.
    answerQuestions();
    recover();
}

// With no listing on the home list the result is an empty Opened, which crawl() takes for a screen
// not reached.
Opened Crawler::openListing()
{
    auto item = listing();
    return item ? show(Storyboard::Instantiate::PropertyInfoTableVC(parent(), item)) : Opened {};
}

// Clears whatever question stands in the way. When leaving, a question about discarding gets its
// DISCARD or YES and m_askedToDiscard notes it. Every other question is dismissed without choosing
// an action. The clock runs at the end even if nothing was asked.
void Crawler::answerQuestions(bool leaving)
{
    for (platform::ViewController* screen : platform::ViewController::allViewControllers()) {
        auto* question = qobject_cast<AlertController*>(screen);
        // An alert can exist without being presented, and such a one is left alone.
        if (!question || !question->presentingViewController())
            continue;
        if (leaving && screentest::actionTitles(question).contains(QStringLiteral("DISCARD"))) {
            m_askedToDiscard = true;
            screentest::runAction(question, QStringLiteral("DISCARD"));
            continue;
        }
        // "Would you like to discard this boundary?": its YES discards.
        if (leaving
            && question->message().value_or(QString()).contains(QLatin1String("discard"), Qt::CaseInsensitive)
            && screentest::actionTitles(question).contains(QStringLiteral("YES"))) {
            m_askedToDiscard = true;
            screentest::runAction(question, QStringLiteral("YES"));
            continue;
        }
        if (crawlDebug())
            std::fprintf(stderr, "QUESTION %s: %s\n", qPrintable(question->alertTitle().value_or(QString())), qPrintable(question->message().value_or(QString())));
        // The qualified name calls the base class's dismiss, whatever AlertController declares
        // under that name.
        question->platform::ViewController::dismiss(false);
    }
    // The platform's own dialogs (a notice that a service is not available here) go by their Escape.
    for (QDialog* dialog : window()->findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
    runClock(100);
}

// Crawls one screen and adds its row; an entry this device or role does not reach, or one filtered
// out, gets none. The fields pass opens the screen twice: first to type, wheel and press keys,
// then again to leave it with a field still editing. The other two passes hand over to
// crawlControls() or crawlStates().
void Crawler::crawl(const Entry& entry)
{
    Row row;
    row.screen = entry.name;
    m_strict = entry.byShell;
    if (!reachesEntry(entry))
        return;
    // A developer crawls one screen again with VELTMOOR_CRAWL_ONLY set to part of its name, or a few screens
    // in their order with parts of their names between "|" (to find which screen before one leaves it out
    // of reach).
    if (const QStringList only = qEnvironmentVariable("VELTMOOR_CRAWL_ONLY").split(QLatin1Char('|'), Qt::SkipEmptyParts);
        !only.isEmpty() && std::none_of(only.cbegin(), only.cend(), [&](const QString& part) { return entry.name.contains(part); }))
        return;
    // Every failure reported until this function returns carries the device, role and screen.
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2: %3").arg(deviceName(device), roleName(role), entry.name)));
    QElapsedTimer clock;
    clock.start();
    if (pass != Pass::fields) {
        if (pass == Pass::controls)
            crawlControls(entry, row);
        else
            crawlStates(entry, row);
        // Home is brought back before judging, so that the next screen starts from there.
        if (!atHome())
            recover();
        judge(row);
        row.ms = clock.elapsed();
        rows << row;
        return;
    }
    // Set before the opening, so a crash while the screen comes up is already told with its name.
    setPlace(where(row, QStringLiteral("typing")));
    Opened opened = entry.open(*this);
    runClock();
    answerQuestions();
    // What the screen loads first (a list behind the progress window) comes before the typing.
    testsupport::waitUntil([&] { runClock(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
    // The row is kept with `how` empty, which is how summary() tells a screen that was not reached
    // from one that was.
    if (!opened.screen) {
        row.note = QStringLiteral("not reached");
        row.ms = clock.elapsed();
        rows << row;
        ADD_FAILURE() << "not reached";
        return;
    }
    // An opener sets root itself when only part of the screen is to be crawled; otherwise the
    // whole view is.
    if (!opened.root)
        opened.root = opened.screen->view();
    row.how = QString::fromLatin1(wayName(opened.way));
    // The looks at the fresh screen come before the typing, which changes what it shows.
    checkStandsStill(QStringLiteral("fresh"), row);
    tabThroughEveryControl(opened, QStringLiteral("fresh"), row);
    typeIntoEveryField(opened, row);
    wheelWhileListsChange(opened, row);
    if (entry.name == QLatin1String("building detail"))
        wheelTheListingsOfABuilding(opened, row);
    pressKeyboardKeys(opened, row);
    // A key pressed above may have closed the screen already. The guarded pointers are then null
    // or the root hidden, and there is nothing left to leave.
    if (opened.screen && opened.root && opened.root->isVisible()) {
        leave(opened, row, false);
    }
    if (entry.nested && !atHome())
        recover();
    // Again, left while a field is still editing.
    if (atHome()) {
        // Opened from home only: an opener started on top of a screen left standing would not be
        // the same case.
        Opened again = entry.open(*this);
        runClock();
        answerQuestions();
        if (again.screen) {
            if (!again.root)
                again.root = again.screen->view();
            QWidget* first = nullptr;
            for (QWidget* input : textInputsIn(again.root))
                if (reachable(input)) {
                    first = input;
                    break;
                }
            // Without a field in reach there is nothing to edit, but the second opening still has
            // to be left.
            if (first) {
                displayClick(first);
                uitest::type(first, QStringLiteral("12"));
                EXPECT_TRUE(isEditing(first)) << qPrintable(nameOf(first));
                checkStandsStill(QStringLiteral("editing"), row);
                leave(again, row, true);
            } else {
                leave(again, row, false);
            }
        }
    }
    // Not being home is a failure only for a screen opened by the shell and not nested in another.
    // The others are simply recovered from.
    if (!atHome()) {
        if (entry.byShell && !entry.nested)
            ADD_FAILURE() << "the shell is not back at home";
        recover();
    }
    judge(row);
    row.ms = clock.elapsed();
    rows << row;
}

// Opens the prompt that follows CLIENT EMAIL in the charts' report menu, with the current search
// set as named or unnamed beforehand. An empty Opened comes back when the charts are missing or go
// away, or the menu does not come up.
Opened Crawler::reportPromptOn(MarketReportsMainViewController* charts, bool unnamed)
{
    if (!charts)
        return {};
    SearchModelManager& searches = SearchModelManager::sharedManager();
    searches.currentSearchIsUnnamed = unnamed;
    if (!unnamed)
        searches.currentSearchState = SearchState::clean;
    // Each wait below runs the clock, which can take the charts down; the guarded pointer turns
    // null then and ends the wait.
    QPointer<MarketReportsMainViewController> shown(charts);
    // A prompt cancelled just before goes first. One left standing keeps this wait to its end (eight times its
    // bound under the sanitizers) and is then replaced, as the charts replace a prompt that stands when another
    // opens: the shell's recover() cancels one a state left. On the tablet, under a whole suite's load, one
    // cancelled just before has now and then still stood at the wait's end: said on the log, with its state.
    if (!testsupport::waitUntil([&] { runClock(); return !shown || !shown->currentTextInputViewController; }, 20000)
        && shown && shown->currentTextInputViewController) {
        TextInputViewController* standing = shown->currentTextInputViewController;
        qWarning("crawl: the prompt before still stands on the charts (view %s, presented by %s, parent %s)",
            standing->viewIfLoaded() && standing->view()->isVisible() ? "shown" : "hidden",
            standing->presentingViewController() ? standing->presentingViewController()->metaObject()->className() : "none",
            standing->parentViewController() ? standing->parentViewController()->metaObject()->className() : "none");
    }
    if (!shown)
        return {};
    charts->reportPDFButtonTapped();
    AlertController* menu = nullptr;
    testsupport::waitUntil([&] { runClock(); menu = shown ? screentest::topAlert(shown) : nullptr; return menu != nullptr; }, 20000);
    if (!menu)
        return {};
    screentest::runAction(menu, QStringLiteral("CLIENT EMAIL"));
    // The prompt counts as open only once the menu it came from is gone too, so that the menu does
    // not lie over it.
    testsupport::waitUntil([&] { runClock(); return !shown || (shown->currentTextInputViewController && !screentest::topAlert(shown)); }, 20000);
    return shown ? promptOpened(shown->currentTextInputViewController) : Opened {};
}

// The part is added only when the pass is split: "controls 2/3", but plain "controls" when it runs
// whole. That example just fills the twelve characters summary() gives the name; a longer one
// shifts the columns after it.
std::string Crawler::passName() const
{
    std::string name = pass == Pass::fields ? "fields" : pass == Pass::controls ? "controls" : "states";
    if (part.count > 1)
        name += " " + std::to_string(part.index) + "/" + std::to_string(part.count);
    return name;
}

// Gives a place such as "phone Client: building detail, typing". All four values go into one arg()
// call, so a percent sign and digit within a name are not taken for a place to fill.
QString Crawler::where(const Row& row, const QString& what) const
{
    return QStringLiteral("%1 %2: %3, %4").arg(deviceName(device), roleName(role), row.screen, what);
}

// Opens a screen and waits for its progress window as crawl() does, but reports no failure: the
// caller has to check opened.screen, and root stays unset when there is none.
Opened Crawler::openEntry(const Entry& entry)
{
    Opened opened = entry.open(*this);
    runClock();
    answerQuestions();
    testsupport::waitUntil(
        [&] {
            runClock(50);
            return !ZarHUD::sharedHUD().isVisible();
        },
        10000);
    if (opened.screen && !opened.root)
        opened.root = opened.screen->view();
    return opened;
}

// The screen may itself be the navigation controller or lie in one. Null when neither holds or the
// screen is gone, which untilStands() accepts.
platform::NavigationController* Crawler::stackOf(const Opened& opened)
{
    auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
    if (!stack && opened.screen)
        stack = opened.screen->navigationController();
    return stack;
}

QString Crawler::questionTitles() const
{
    QStringList titles;
    // The message stands in only when an alert has no title at all; a title that is set but empty
    // is taken as it is.
    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
        if (auto* question = qobject_cast<AlertController*>(screen);
            question && question->presentingViewController())
            titles << question->alertTitle().value_or(question->message().value_or(QString()));
    for (QDialog* dialog : window()->findChildren<QDialog*>())
        if (dialog->isVisible())
            titles << dialog->windowTitle();
    return titles.join(QStringLiteral(", "));
}

// Looks for the same alerts and dialogs that answerQuestions() deals with, so the two must change
// together.
bool Crawler::questionShown() const
{
    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
        if (auto* question = qobject_cast<AlertController*>(screen);
            question && question->presentingViewController())
            return true;
    for (QDialog* dialog : window()->findChildren<QDialog*>())
        if (dialog->isVisible())
            return true;
    return false;
}

// Fails the test for each finding not listed as known. ADD_FAILURE does not stop the function, so
// one bad finding does not hide the next. Known ones stay in findings as well and are still
// counted there.
void Crawler::judge(Row& row)
{
    for (const QString& finding : row.findings) {
        if (const char* reason = knownReason(device, role, row.screen, finding)) {
            // The text has to begin with the finding itself: printPass() finds the reason again by
            // that beginning.
            row.known << QStringLiteral("%1 (known: %2)").arg(finding, QString::fromUtf8(reason));
            continue;
        }
        ADD_FAILURE() << qPrintable(row.screen) << ": " << qPrintable(finding);
    }
}

void Crawler::summary(int clicked, int states, int findings, qint64 ms) const
{
    const auto reached = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return !row.how.isEmpty(); });
    // The counts are cast to qint64 because %lld needs a 64-bit argument, and the count's own type
    // differs between platforms.
    std::printf("CRAWL %-6s %-6s %-12s | screens %3lld of %3lld | clicked %4d | states left %4d | findings %3d | "
                "%7lld ms\n",
        deviceName(device), roleName(role), passName().c_str(), qint64(reached), qint64(rows.size()), clicked, states,
        findings, ms);
}

void Crawler::print(qint64 ms) const
{
    if (pass != Pass::fields) {
        printPass(ms);
        return;
    }
    int fields = 0, reached = 0, typed = 0;
    std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %6s | %7s | %5s | %s\n", "device", "role", "screen", "opened",
        "s", "fields", "clicked", "typed", "ways out");
    for (const Row& row : rows) {
        fields += row.fields;
        reached += row.reached;
        typed += row.typed;
        std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %6d | %7d | %5d | %s%s\n", deviceName(device), roleName(role),
            qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.fields, row.reached, row.typed,
            qPrintable(row.exits.join(QStringLiteral(", "))),
            row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
        if (!row.covered.isEmpty())
            std::printf("%-6s %-6s |   covered by the screen: %s\n", deviceName(device), roleName(role),
                qPrintable(row.covered.join(QStringLiteral(", "))));
        if (!row.unreached.isEmpty())
            std::printf("%-6s %-6s |   out of reach: %s\n", deviceName(device), roleName(role),
                qPrintable(row.unreached.join(QStringLiteral(", "))));
        if (!row.wheeled.isEmpty())
            std::printf("%-6s %-6s |   changed under the wheel: %s\n", deviceName(device), roleName(role),
                qPrintable(row.wheeled.join(QStringLiteral(", "))));
        for (const QString& finding : row.findings)
            std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role), qPrintable(finding));
    }
    std::printf("%-6s %-6s | %-44s | %-9s | %5s | %6d | %7d | %5d | %lld ms\n\n", deviceName(device), roleName(role),
        qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "", fields, reached, typed, ms);
    // In this pass the "clicked" figure is the number of fields a click reached.
    summary(reached, 0, 0, ms);
    // Output to a pipe or file is buffered, and a signal that ends the program later would take
    // the unwritten table with it.
    std::fflush(stdout);
}

// The role and the device must both fit. An entry marked both tabletOnly and phoneOnly would be
// reached on neither.
bool reachedBy(const Entry& entry, Device device, Role role)
{
    return reaches(entry.reach, role) && (!entry.tabletOnly || device == Device::tablet)
        && (!entry.phoneOnly || device == Device::phone);
}

// Gives part `index` of `count`, counted from 1; count must not be zero. The screens are filtered
// first, so the parts share out only those that are reached.
QList<Entry> screensOfPart(const QList<Entry>& all, Device device, Role role, int index, int count)
{
    QList<Entry> reached;
    for (const Entry& entry : all)
        if (reachedBy(entry, device, role))
            reached << entry;
    // Multiplying before dividing makes one part's end the next one's begin, so no screen is lost
    // or crawled twice. Ten screens in three parts give 0 to 3, 3 to 6 and 6 to 10: three, three
    // and four screens.
    const qsizetype begin = reached.size() * (index - 1) / count;
    const qsizetype end = reached.size() * index / count;
    return reached.mid(begin, end - begin);
}

void Crawler::printPass(qint64 ms) const
{
    const bool controls = pass == Pass::controls;
    int found = 0, clicked = 0, disabled = 0, states = 0, findings = 0;
    std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %s\n", "device", "role", "screen", "opened", "s",
        controls ? "controls | clicked | disabled | findings" : "states left | findings");
    for (const Row& row : rows) {
        found += row.controls;
        clicked += row.clicked;
        disabled += row.disabled;
        states += int(row.states.size());
        findings += int(row.findings.size());
        if (controls)
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %8d | %7d | %8d | %d%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.controls, row.clicked, row.disabled,
                int(row.findings.size()),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
        else
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %11d | %d  %s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, int(row.states.size()), int(row.findings.size()),
                qPrintable(row.states.join(QStringLiteral(", "))));
        for (const QString& finding : row.findings) {
            // A finding listed as known is printed with its reason, any other as it stands.
            const auto known = std::find_if(
                row.known.begin(), row.known.end(), [&](const QString& k) { return k.startsWith(finding); });
            std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role),
                qPrintable(known != row.known.end() ? *known : finding));
        }
    }
    summary(clicked, states, findings, ms);
    // This line is left open; the branch below prints its totals and ends it.
    std::printf("%-6s %-6s | %-44s | %-9s | %5s | ", deviceName(device), roleName(role),
        qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "");
    // std::clock() counts the whole process since its start, so the processor time includes what
    // ran before this pass, while ms is the pass alone. The cast comes before the multiplication
    // so that a narrow clock_t does not overflow.
    if (controls)
        std::printf("%8d | %7d | %8d | %d | %lld ms, %lld ms of processor time\n\n", found, clicked, disabled, findings,
            ms, qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    else
        std::printf("%11d | %d | %lld ms, %lld ms of processor time\n\n", states, findings, ms,
            qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    std::fflush(stdout);
}

} // namespace veltmoor::crawl
