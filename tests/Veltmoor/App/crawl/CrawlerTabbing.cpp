// The Tab pass: a screen's controls reached by the keyboard's Tab as the Tab tables check them
// (HardwareKeys.TabReachesEveryControlOfTheScreenOnTopOnceInReadingOrderWithItsRing,
// KeyboardScreens.TabReachesEveryControlOfEachScreenOnceInReadingOrderWithItsRing), on every screen the
// crawl reaches.

#include "Veltmoor/App/crawl/Crawler.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/Tabbing.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <cstdio>

namespace veltmoor::crawl {

namespace {

// The view Tab gave the focus to: a text input holds its line edit, which takes the focus in its place.
QWidget* focusHolder(QWidget* focused)
{
    for (QWidget* w = focused; w; w = w->parentWidget())
        if (dynamic_cast<platform::TextInput*>(w))
            return w;
    return focused;
}

QString tabName(QWidget* view)
{
    return dynamic_cast<platform::TextInput*>(view) ? inputName(view) : pressName(view);
}

// Where `view` lies in `layer` as the screen is laid out, not as its lists are scrolled now: Tab scrolls a list to
// the control it reaches, which moves the ones reached before it.
QRect laidOutIn(QWidget* view, QWidget* layer)
{
    QRect at(view->mapTo(layer, QPoint(0, 0)), view->size());
    for (QWidget* up = view->parentWidget(); up && up != layer; up = up->parentWidget())
        if (auto* list = qobject_cast<platform::ScrollView*>(up))
            at.translate(list->contentOffset().toPoint());
    return at;
}

bool isRowList(const QWidget* w)
{
    return qobject_cast<const platform::TableView*>(w) || qobject_cast<const platform::CollectionView*>(w);
}

// The list of rows (a table, a grid) directly under `container` that holds `view`: Tab takes such a list as one
// block of the reading order, its rows in their order.
QWidget* blockOf(QWidget* view, QWidget* container)
{
    QWidget* found = nullptr;
    for (QWidget* up = view->parentWidget(); up && up != container; up = up->parentWidget())
        if (isRowList(up))
            found = up;
    return found;
}

// Where `view` stands in Tab's reading order, as the screen is laid out: a list of rows (a table, a grid) is one
// block of it, its rows in their order, so each level from the screen down gives the list holding `view` there (none
// where it stands outside the lists) and that list's place, or the view's own at its last.
using Place = QList<QPair<quintptr, QRect>>;
Place placeOf(QWidget* view, QWidget* layer)
{
    Place levels;
    QWidget* container = layer;
    while (QWidget* block = blockOf(view, container)) {
        levels.append({ quintptr(block), laidOutIn(block, layer) });
        container = block;
    }
    levels.append({ 0, laidOutIn(view, layer) });
    return levels;
}

// Whether Tab went up the screen from one place to the next: within the innermost list holding both, by where the
// list lays them out; from one list (or what stands outside the lists) to another, by the lists' own places.
bool goesUp(const Place& before, const Place& at)
{
    qsizetype level = 0;
    while (level + 1 < before.size() && level + 1 < at.size() && before.at(level).first == at.at(level).first)
        ++level;
    return at.at(level).second.center().y() <= before.at(level).second.top();
}

} // namespace

QList<QWidget*> Crawler::tabbableControlsIn(QWidget* layer)
{
    QList<QWidget*> found;
    for (QWidget* w : layer->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->visibleRegion().isEmpty() || !reachable(w) || fadedOut(w, layer))
            continue;
        if (uitest::takesTabFocus(w))
            found.append(w);
    }
    return found;
}

void Crawler::tabThroughEveryControl(const Opened& opened, const QString& state, Row& row)
{
    if (!opened.root || !opened.root->isVisible())
        return;
    QWidget* layer = platform::HardwareKeys::topLayer(platform::Screen::main());
    if (!layer)
        return;
    // From no focus, as the screen stands, in the window a user types into (the offscreen platform gives the
    // activation away while the app runs).
    uitest::activateOnPress(uitest::windowHandleOf(window()));
    // The screen as it appeared puts the focus on its field given the caret or on its first control: somewhere on
    // the screen on top, never on nothing or under it.
    testsupport::waitUntil([&] {
        runClock(10);
        return platform::HardwareKeys::focusSettled();
    }, 3000);
    if (!tabbableControlsIn(layer).isEmpty()) {
        QWidget* first = QApplication::focusWidget();
        QWidget* editing = platform::TextInput::currentWidget();
        const bool onTop = (first && layer->isAncestorOf(first)) || (editing && layer->isAncestorOf(editing));
        if (!onTop)
            row.find(QStringLiteral("Tab: the focus as the screen appeared is on %1 (in %2)")
                         .arg(first ? tabName(first) : QStringLiteral("nothing"), state));
    }
    // From there, taken away: the round begins from no focus, at the screen's first stop, so that it can read
    // the whole reading order from the top. A part of the screen that appears only now (a chart of an answer
    // come in) puts the focus on its first control, as the focus is on nothing: taken away again until none does.
    for (int taken = 0; taken < 5; ++taken) {
        platform::TextInput::endEditing(nullptr, true);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !layer->isAncestorOf(focused))
            break;
        focused->clearFocus();
        runClock(50);
        testsupport::waitUntil([&] {
            runClock(10);
            return platform::HardwareKeys::focusSettled();
        }, 3000);
    }
    // Tab scrolls a list to the control it reaches: the lists are put back as they stood after the round, so that
    // the passes after it find the screen as it opened.
    QList<QPair<QPointer<platform::ScrollView>, QPointF>> scrolled;
    for (auto* list : layer->findChildren<platform::ScrollView*>())
        if (list->isVisible())
            scrolled << qMakePair(QPointer<platform::ScrollView>(list), list->contentOffset());
    const auto putBack = [&] {
        platform::TextInput::endEditing(nullptr, true);
        if (QWidget* focused = QApplication::focusWidget(); focused && layer->isAncestorOf(focused))
            focused->clearFocus();
        for (const auto& [list, offset] : scrolled)
            if (list && list->contentOffset() != offset)
                list->setContentOffset(offset);
        runClock(50);
    };
    QList<QPointer<QWidget>> expected;
    for (QWidget* control : tabbableControlsIn(layer))
        expected << control;
    if (expected.isEmpty())
        return;
    const auto said = [&](const QString& finding) { row.find(QStringLiteral("Tab: %1 (in %2)").arg(finding, state)); };
    QList<QPointer<QWidget>> reached;
    QList<Place> places;
    QStringList names;
    // A list's rows are made again for what scrolls into sight: a row's control reached again under another name
    // is another control of the screen, not the round come back.
    const auto seen = [&](QWidget* view) {
        const QString name = tabName(view);
        for (qsizetype k = 0; k < reached.size(); ++k)
            if (reached.at(k) == view && names.at(k) == name)
                return k;
        return qsizetype(-1);
    };
    bool round = false;
    // Tab goes on past a list's edge to the rows it has not made yet (a page of sections, a form's fields): a round
    // may hold a few stops for each row of the screen's lists beside what shows.
    qsizetype rowsHeld = 0;
    for (auto* table : layer->findChildren<platform::TableView*>())
        for (int section = 0; table->isVisible() && section < table->numberOfSections(); ++section)
            rowsHeld += table->numberOfRows(section);
    for (auto* grid : layer->findChildren<platform::CollectionView*>())
        for (int section = 0; grid->isVisible() && section < grid->numberOfSections(); ++section)
            rowsHeld += grid->numberOfItems(section);
    const qsizetype most = platform::HardwareKeys::focusOrder(layer).size() + expected.size() + 2 + 4 * rowsHeld;
    for (qsizetype i = 0; i < most; ++i) {
        uitest::key(window(), Qt::Key_Tab);
        runClock(frames.frameMs);
        if (!layer->isVisible() || !opened.root || !opened.root->isVisible()) {
            said(QStringLiteral("the screen went"));
            break;
        }
        QWidget* now = focusHolder(QApplication::focusWidget());
        if (!now) {
            said(QStringLiteral("a Tab reached nothing"));
            break;
        }
        // A group of its own keys (the map) is one stop whose parts take the next Tabs (the map itself, then its
        // first pin): the focus stays on it, the ring moving to the part (its own tests read that ring).
        const bool group = dynamic_cast<platform::KeyGroup*>(now) != nullptr;
        if (group && !reached.isEmpty() && reached.last() == now)
            continue;
        // Come back to the first one: itself, or a view made again in its place under its name (a bar's button
        // the screen put up again meanwhile, the first one gone).
        if (!reached.isEmpty()
            && (seen(now) == 0
                || ((!reached.first() || !reached.first()->isVisible()) && tabName(now) == names.first()
                    && placeOf(now, layer) == places.first()))) {
            round = true;
            break;
        }
        if (seen(now) > 0) {
            said(QStringLiteral("came back to %1 before the round ended").arg(tabName(now)));
            break;
        }
        if (!layer->isAncestorOf(now)) {
            said(QStringLiteral("reached %1 outside the screen on top").arg(tabName(now)));
            break;
        }
        reached << now;
        places << placeOf(now, layer);
        names << tabName(now);
        if (crawlDebug())
        {
            QString where;
            for (const auto& [block, rect] : places.last())
                where += QStringLiteral(" %1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
            std::fprintf(stderr, "TAB %lld: %s at%s\n", static_cast<long long>(i), qPrintable(tabName(now)), qPrintable(where));
        }
        // Its ring, read from the window's pixels just outside its top edge where that shows.
        if (!platform::FocusRing::showsAround(now)) {
            runClock(200);
            if (!platform::FocusRing::showsAround(now)) {
                said(QStringLiteral("%1 takes the focus with no ring").arg(tabName(now)));
                continue;
            }
        }
        // The ring is clipped to the screen on top that holds the control: a control at a modal's edge shows none
        // beyond it.
        QWidget* shell = window();
        const QPoint edge = now->mapTo(shell, QPoint(now->width() / 2, -platform::FocusRing::outset));
        const QRect top(layer->mapTo(shell, QPoint(0, 0)), layer->size());
        if (!group && shell->rect().contains(edge) && top.contains(edge)) {
            const QImage picture = shell->grab(QRect(edge, QSize(1, 1))).toImage();
            if (!picture.isNull() && picture.pixelColor(0, 0) != platform::FocusRing::outerColor())
                said(QStringLiteral("%1's ring is not drawn").arg(tabName(now)));
        }
    }
    // A round broken off (said above) says nothing of the controls it did not come to.
    if (!round) {
        if (reached.size() >= most)
            said(QStringLiteral("the round never comes back to %1").arg(reached.isEmpty() || !reached.first() ? QString() : tabName(reached.first())));
        putBack();
        return;
    }
    for (const QPointer<QWidget>& control : expected)
        if (control && !reached.contains(control))
            said(QStringLiteral("never reaches %1").arg(tabName(control)));
    // Reading order: each one starts no higher than the row of the one before it (a row's controls left to right).
    for (qsizetype i = 1; i < reached.size(); ++i) {
        QWidget* before = reached.at(i - 1);
        QWidget* at = reached.at(i);
        if (!before || !at)
            continue;
        if (goesUp(places.at(i - 1), places.at(i)))
            said(QStringLiteral("goes up the screen from %1 to %2").arg(tabName(before), tabName(at)));
    }
    putBack();
}

} // namespace veltmoor::crawl
