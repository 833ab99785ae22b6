// What a screen looks like and how a reader hears it: the pictures, a screen standing still, the reader's tree,
// and the home the crawl starts from.

#include "Veltmoor/App/crawl/Crawler.h"

#include "platform/core/AttributedString.h"
#include "platform/net/HttpActivity.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiActivity.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"
#include "support/AccessibleTree.h"
#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace veltmoor::crawl {

// Reads what the window shows and judges it: fingerprints to compare before and after an input,
// checks of pictures, texts and lists, a wait for the screen to stand still, and what a reader
// finds in the tree. Findings go into the row the caller hands in. Stillness comes before reading:
// checkStandsStill ends in checkReadable whether or not the screen came to rest. crawlHome first
// lets the home do what it starts by itself, and only then, if asked to look, sends it through the
// same checks.
Crawler::Look Crawler::look(const Opened& opened) const
{
    const Opened top = topmost();
    platform::NavigationController* stack = stackOf(opened);
    return { qHash(platform::ViewDump::describeVisibleWindows()), platform::sentHttpRequests(),
        platform::UrlOpener::shared().recordedUrls().size(), top.screen, top.root,
        stack ? stack->topViewController() : nullptr };
}

// Hashes the dump without its words for motion, so a view caught while "sliding" and the same view
// at rest differ no more by that word. Unlike this, look() hashes the dump with those words left
// in.
size_t Crawler::steadyTree()
{
    static const QRegularExpression moving(QStringLiteral(" ?\\b(sliding|fading|moving|opacity)\\b"));
    return qHash(platform::ViewDump::describeVisibleWindows().remove(moving));
}

platform::Window* Crawler::fullScreenLayer() const
{
    // Direct children only: a layer nested deeper is not found. Hidden layers are passed over, and
    // null means none is up.
    for (auto* layer : window()->findChildren<platform::Window*>(Qt::FindDirectChildrenOnly))
        if (layer->isVisible() && layer->windowLevel() >= platform::Window::levelNormal + platform::ScreenDialog::fullScreenLayerLevel)
            return layer;
    return nullptr;
}

QStringList Crawler::fadedTexts() const
{
    QStringList texts;
    for (auto* label : window()->findChildren<platform::Label*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A widget Qt calls visible may still be drawn with no opacity, its own or that of a view
        // around it, so the walk starts at the label and goes up. The break keeps a label with
        // several faded parents from being listed twice.
        for (QWidget* up = label; up; up = up->parentWidget())
            if (auto* shown = qobject_cast<platform::View*>(up); shown && shown->alpha() <= 0.01) {
                texts << label->text();
                break;
            }
    }
    return texts;
}

void Crawler::checkLooks(QWidget* root, Row& row, bool picture)
{
    // Looked at where it comes to rest: a screen still sliding in lies partly off the window.
    if (QPointer<QWidget> shown = root) {
        // The clock may destroy the view while it runs, so the wait goes through a guarded pointer
        // and root becomes null if that happened. After five seconds a view still moving is looked
        // at as it is.
        testsupport::waitUntil([&] { runClock(50); return !shown || !platform::isMoving(shown); }, 5000);
        root = shown;
    }
    QWidget* own = window();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top == own || top->isAncestorOf(own) || top->windowType() == Qt::Desktop)
            continue;
        QString finding = QStringLiteral("a window of its own beside the app's: %1 \"%2\"")
                              .arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
        if (const auto colour = oneColour(top->grab().toImage()))
            finding += QStringLiteral(", all %1").arg(QColor(*colour).name());
        row.find(finding);
    }
    if (picture) {
        if (const auto colour = oneColour(own->grab().toImage()))
            row.find(QStringLiteral("the window is all %1").arg(QColor(*colour).name()));
        else if (root && root->isVisible() && root->width() > 40 && root->height() > 40) {
            // Looked at only when the whole window is not of one colour. A pane counts only when
            // opaque and nearly black (grey below 16), so a plain white one is no finding.
            const auto pane = oneColour(root->grab().toImage());
            if (pane && qAlpha(*pane) == 255 && qGray(*pane) < 16)
                row.find(QStringLiteral("the screen is all %1").arg(QColor(*pane).name()));
        }
    }
    if (!root || !root->isVisible())
        return;
    const QRect edge = own->rect();
    for (auto* label : root->findChildren<platform::Label*>()) {
        // Only labels of one line: the width measured below is that of the whole text unbroken,
        // which says nothing about a text that wraps.
        if (!label->isVisible() || label->text().trimmed().isEmpty() || label->numberOfLines() != 1)
            continue;
        bool scrolls = false;
        for (QWidget* up = label->parentWidget(); up && up != own; up = up->parentWidget())
            if (qobject_cast<platform::ScrollView*>(up))
                scrolls = true;
        // Inside a scroll view a label may rightly lie partly off the window.
        if (scrolls)
            continue;
        const QRect frame(label->mapTo(own, QPoint(0, 0)), label->size());
        // Measures the text, not its label, which may reach past the edge with empty space. A
        // centred label at x 300, 200 wide, with a text of 80 has its centre at 399, so the text
        // runs from 359 to 438 and is cut by a window 400 wide. A text wider than its label counts
        // as wide as the label.
        const int wide = std::min(frame.width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        const platform::TextAlignment along = label->textAlignment();
        const int left = along == platform::TextAlignment::Center ? frame.center().x() - wide / 2
            : along == platform::TextAlignment::Right             ? frame.right() - wide
                                                                  : frame.left();
        const QRect text(left, frame.top(), wide, frame.height());
        // A text wholly off the window does not intersect it and is not reported.
        if (text.intersects(edge) && (text.left() < edge.left() || text.right() > edge.right()))
            row.find(QStringLiteral("\"%1\" is cut by the window's edge").arg(label->text().simplified().left(30)));
    }
    for (auto* list : root->findChildren<platform::ScrollView*>()) {
        if (!list->isVisible() || !list->isScrollEnabled() || list->contentSize().height() <= list->height())
            continue;
        // A list at rest stands at minus its top inset, not at zero. With an inset of 88 it rests
        // at -88, and an offset of -40 is reported as 48 px; one pixel is allowed for rounding.
        const double top = -list->adjustedContentInset().top;
        if (list->contentOffset().y() > top + 1)
            row.find(QStringLiteral("%1 shows scrolled %2 px past its first row")
                         .arg(QString::fromLatin1(list->metaObject()->className()))
                         .arg(int(list->contentOffset().y() - top)));
    }
}

void Crawler::checkStandsStill(const QString& state, Row& row, bool held)
{
    static const QRegularExpression moving(QStringLiteral("\\b(sliding|fading|moving)\\b"));
    // With answers held back the photos are not waited for, as theirs may be among those held.
    auto answersIn = [&] {
        if (!held)
            testsupport::waitUntilPhotosAreIn();
    };
    answersIn();
    testsupport::waitUntil([&] {
        runClock(50);
        return !moving.match(platform::ViewDump::describeVisibleWindows()).hasMatch();
    }, 5000);
    // Requests that have ended: 12 sent with 2 open gives 10, and 11 once one more is in.
    auto finished = [] { return platform::sentHttpRequests() - platform::unfinishedHttpRequests(); };
    // What the opening or the last input started (a keyboard coming up, a spring, a picture fading in)
    // runs to its end within a few seconds, and the screen then stands a whole second without asking for
    // anything. One that never stands still for a second does it for ever. A second in which an answer
    // came is looked at again.
    QStringList last;
    for (int second = 0; second < 6; ++second) {
        const qint64 before = finished();
        const qint64 sentBefore = platform::sentHttpRequests();
        // Made before the clock runs, so that its account covers this second.
        platform::UiActivity::Watch watch;
        runClock(1000);
        // An answer came and nothing was sent, so what moved may be its doing: the second is not
        // judged, though it uses up one of the six.
        if (finished() != before && platform::sentHttpRequests() == sentBefore) {
            answersIn();
            continue;
        }
        last.clear();
        if (const QString account = watch.account(); !account.isEmpty())
            last << account;
        for (const QString& fast : watch.overRate())
            last << QStringLiteral("faster than it says, %1").arg(fast);
        if (platform::sentHttpRequests() != sentBefore)
            last << QStringLiteral("%1 requests sent").arg(platform::sentHttpRequests() - sentBefore);
        if (crawlDebug())
            std::fprintf(stderr, "STANDS %s (%s), second %d: %s; on purpose: %s\n", qPrintable(row.screen),
                qPrintable(state), second + 1, last.isEmpty() ? "still" : qPrintable(last.join(QStringLiteral("; "))),
                qPrintable(watch.declared().join(QStringLiteral("; "))));
        // The first quiet second is enough and ends the loop.
        if (last.isEmpty()) {
            ++row.standing;
            checkReadable(state, row);
            return;
        }
    }
    row.find(QStringLiteral("does not stand still (%1): in its sixth second %2")
                 .arg(state, last.isEmpty() ? QStringLiteral("answers still came") : last.join(QStringLiteral("; "))));
    checkReadable(state, row);
}

void Crawler::checkReadable(const QString& state, Row& row)
{
    auto* screen = qobject_cast<platform::Screen*>(window());
    if (!screen)
        return;
    static const QString prefix = QStringLiteral("for a reader, ");
    for (const QString& found : accessibletree::findings(screen)) {
        const QString finding = prefix + found;
        // One finding is kept once for the row, under the state that showed it first. Matching up
        // to " (in " ignores the state but keeps a finding from being taken for a longer one that
        // starts alike.
        const bool seen = std::any_of(row.findings.cbegin(), row.findings.cend(),
            [&](const QString& had) { return had.startsWith(finding + QStringLiteral(" (in ")); });
        if (!seen)
            row.find(finding + QStringLiteral(" (in %1)").arg(state));
    }
}

void Crawler::crawlHome(bool look)
{
    Row row;
    row.screen = QStringLiteral("home, with what it asks by itself");
    row.how = QStringLiteral("-");
    QElapsedTimer clock;
    clock.start();
    setPlace(where(row, QStringLiteral("standing")));
    constexpr double comesByItselfMs = 10000;
    int clockMs = 0;
    // Done when nothing is due within ten seconds of the clock and no request is open. Work that
    // keeps setting itself anew would never let that come, so past 20000 ms of the clock only the
    // requests are waited for.
    testsupport::waitUntil([&] {
        runClock(50);
        clockMs += 50;
        return (platform::UiActivity::untilNextOnce() > comesByItselfMs || clockMs > 2 * comesByItselfMs)
            && platform::unfinishedHttpRequests() == 0;
    }, 30000);
    if (crawlDebug())
        std::fprintf(stderr, "HOME: %s after %d ms of the clock\n",
            questionShown() ? qPrintable(QStringLiteral("asks \"%1\"").arg(questionTitles())) : "asks nothing",
            clockMs);
    // Without a look the home has still been waited for, but no row is added.
    if (!look)
        return;
    checkStandsStill(QStringLiteral("fresh"), row);
    // Answered only now, so a question the home asks by itself is still up while it is checked for
    // standing still and for a reader.
    answerQuestions();
    judge(row);
    row.ms = clock.elapsed();
    rows << row;
}

} // namespace veltmoor::crawl
