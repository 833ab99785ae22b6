// The crawl's vocabulary: who and what it crawls, the inputs it types, where a click lands, what a user can press.

#include "Veltmoor/App/crawl/Basics.h"

#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "support/StandInServer.h"
#include "support/WindowInput.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <unistd.h>

namespace veltmoor::crawl {

namespace {
// A fixed buffer, because crawlEnded must print it without allocating. It holds at most 699 bytes
// and the closing zero, and reads "starting" until setPlace is first called.
char crawlPlace[700] = "starting";
// Indexed by signal number, so any signal added to watchForTheEnd has to be below 32.
struct sigaction previousHandlers[32];
} // namespace

QString demoEmail(Role role)
{
    return role == Role::client ? QStringLiteral("client@veltmoor.example")
        : role == Role::broker  ? QStringLiteral("agent@veltmoor.example")
                                : QString();
}

void tagABuilding(testsupport::StandInServer& server, const QString& token)
{
    const QJsonObject body { { "tag", QJsonObject { { "type", "Building" }, { "id", 1 },
                                          { "tags", QJsonArray { QStringLiteral("Crawler's picks") } } } } };
    const auto reply = server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
        { { "authorization", token.toUtf8() }, { "Content-Type", "application/json" } });
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
}

bool crawlDebug()
{
    // Read once, at the first call. Being set is enough, so a value of 0 also turns it on.
    static const bool on = qEnvironmentVariableIsSet("VELTMOOR_CRAWL_DEBUG");
    return on;
}

bool reaches(int reach, Role role)
{
    // The role picks the one bit to test in reach; any role other than guest or client is tested
    // as broker.
    return reach & (role == Role::guest ? guest : role == Role::client ? client : broker);
}

const QList<Input>& inputs()
{
    // The sentence has 23 characters, so 14 of them give 322, cut to 300. The house emoji takes
    // two UTF-16 units, so a length limit that cuts between them leaves what brokenSurrogates
    // finds.
    static const QList<Input> list {
        { "digits", QStringLiteral("4815162342") },
        { "letters", QStringLiteral("abcXYZ") },
        { "300 characters", QStringLiteral("Corner lot, park view. ").repeated(14).left(300) },
        { "quotes", QStringLiteral("\"Two\" bedrooms 'near' the park") },
        { "ampersand", QStringLiteral("Smith & Sons") },
        { "percent", QStringLiteral("100% down") },
        { "emoji and right-to-left", QStringLiteral("Home 🏠 בית") },
        { "empty", QString() },
    };
    return list;
}

bool isEditing(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->isEditing();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->isEditing();
    return false;
}

void displayClick(const QWidget* widget, std::optional<QPointF> at)
{
    // Waits up to a second for the window to become active. The result of the wait is not looked
    // at: the click is sent either way.
    if (QWindow* window = uitest::windowHandleOf(widget); QGuiApplication::focusWindow() != window) {
        window->requestActivate();
        QTest::qWaitForWindowActive(window, 1000);
    }
    uitest::click(widget, at);
}

platform::KeyboardType keyboardOf(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->keyboardType();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->keyboardType();
    return platform::KeyboardType::standard;
}

QString nameOf(QWidget* input)
{
    // Tries the identifier, the placeholder, the object name and the class name in turn. A text
    // view starts at its object name. The input must not be null.
    QString name;
    if (auto* field = qobject_cast<platform::TextField*>(input)) {
        name = field->accessibilityIdentifier();
        if (name.isEmpty())
            name = field->placeholder();
    }
    if (name.isEmpty())
        name = input->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(input->metaObject()->className());
    return name;
}

bool brokenSurrogates(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            // A high half at the end or without a low half behind it is broken: the house emoji is
            // D83C DFE0, and a text cut after its first unit ends in D83C.
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            // Steps over the low half just checked, which the other branch would otherwise report
            // as standing alone.
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> textInputsIn(QWidget* root)
{
    QList<QWidget*> found;
    if (!root)
        return found;
    for (auto* field : root->findChildren<platform::TextField*>())
        found << field;
    for (auto* view : root->findChildren<platform::TextView*>())
        if (view->isEditable())
            found << view;
    return found;
}

bool reachable(QWidget* input)
{
    if (!input || !input->isVisible() || !input->isEnabled())
        return false;
    if (auto* view = qobject_cast<platform::View*>(input); view && !view->isUserInteractionEnabled())
        return false;
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    if (!top->rect().contains(at))
        return false;
    // childAt gives the topmost widget at that point, so something lying over the middle makes the
    // field unreachable, while a child of the field itself still counts.
    QWidget* hit = top->childAt(at);
    return hit && (hit == input || input->isAncestorOf(hit));
}

bool hiddenUnder(QWidget* input)
{
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    // Climbs from the widget that shows at the middle and stops at the first one that holds the
    // input too, because from there up backgrounds lie behind the field, not over it. A middle
    // outside the window gives false, so false does not mean reachable.
    for (QWidget* up = top->rect().contains(at) ? top->childAt(at) : nullptr;
         up && up != input && !up->isAncestorOf(input); up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up);
            shown && shown->backgroundColor().alpha() == 255 && shown->alpha() >= 0.99)
            return true;
    return false;
}

bool middleShows(QWidget* view)
{
    const QPoint middle = view->rect().center();
    for (QWidget* up = view->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (!up->rect().contains(view->mapTo(up, middle)))
            return false;
    return true;
}

bool shownWhole(QWidget* view)
{
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
        auto* scroll = qobject_cast<platform::ScrollView*>(up);
        // A list shorter than the view could not show it whole at any offset, so it is passed over
        // instead of failing the check.
        if (!scroll || !scroll->isScrollEnabled() || scroll->height() < view->height())
            continue;
        // Measured in the list's own frame: in a list 600 high, a view 40 high fits with its top
        // at 560 but not at 580, where it would end at 620.
        const int top = view->mapTo(scroll, QPoint(0, 0)).y();
        if (top < 0 || top + view->height() > scroll->height())
            return false;
    }
    return true;
}

QWidget* coverOf(QWidget* input, QWidget* root)
{
    if (!input || !root || !input->isVisible())
        return nullptr;
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
    // Null also when what takes the click lies outside root or is root itself.
    if (!hit || hit == input || input->isAncestorOf(hit) || !root->isAncestorOf(hit))
        return nullptr;
    // The child of the screen's view that holds what took the click.
    QWidget* cover = hit;
    // Climbs until the parent is root or holds the input as well. With a label in a panel and the
    // panel in root, the click hits the label and the panel is returned.
    while (cover->parentWidget() && cover->parentWidget() != root && !cover->parentWidget()->isAncestorOf(input))
        cover = cover->parentWidget();
    return cover;
}

bool scrollIntoReach(QWidget* field, const std::function<void()>& settle, bool whole)
{
    // What a turn of the wheel sets off may take the field or a list round it away.
    QPointer<QWidget> input(field);
    if (!input)
        return false;
    auto there = [&] { return reachable(input) && (!whole || shownWhole(input)); };
    // Works outwards from the innermost list, since a field may sit in a list inside another. The
    // step checks up again because settling may have deleted it.
    for (QPointer<QWidget> up = input->parentWidget(); input && up && !there();
         up = up ? up->parentWidget() : nullptr) {
        auto* scroll = qobject_cast<platform::ScrollView*>(up.data());
        if (!scroll || !scroll->isVisible() || !scroll->isScrollEnabled())
            continue;
        // Sixty notches bound the loop, for instance where a field jumps back and forth across the
        // middle without coming into reach.
        for (int notch = 0; notch < 60 && input && !there(); ++notch) {
            // The part of the list that lies inside the window, in the list's coordinates. Where
            // there is none, the wheel has nothing to turn over and the next list out is tried.
            const QRect seen = scroll->rect().intersected(QRect(scroll->mapFrom(scroll->window(), QPoint(0, 0)), scroll->window()->size()));
            if (seen.isEmpty())
                break;
            // With 500 pixels showing from 0, a field at 700 gives -120, one notch that moves the
            // content up, and a field at 100 gives 120.
            const int fieldY = input->mapTo(scroll, input->rect().center()).y();
            // Towards the field: below the middle of what shows of the list, the content goes up.
            const int delta = fieldY > seen.center().y() ? -120 : 120;
            const QPointF before = scroll->contentOffset();
            QPointer<platform::ScrollView> list(scroll);
            uitest::wheel(scroll, QPointF(seen.center().x(), seen.top() + 8), QPoint(0, delta));
            // Lets the scrolling and what it sets off finish, as the offset is compared right
            // after. An unchanged offset means this list can go no further, and the one around it
            // is tried.
            settle();
            if (!list || list->contentOffset() == before)
                break;
        }
    }
    return input && there();
}

platform::Button* closeButtonIn(QWidget* root)
{
    static const QStringList words { QStringLiteral("close"), QStringLiteral("cancel"), QStringLiteral("back"),
        QStringLiteral("dismiss"), QStringLiteral("x") };
    for (auto* button : root->findChildren<platform::Button*>()) {
        if (!reachable(button))
            continue;
        for (const QString& said : { button->currentTitle(), button->accessibilityIdentifier(), button->accessibilityLabel(), button->objectName() }) {
            const QString lower = said.trimmed().toLower();
            // The "x" has to be the whole text, as it is also a letter of words like "Next"; the
            // longer words may stand anywhere, so "Back to results" counts.
            for (const QString& word : words)
                if (lower == word || (word.size() > 1 && lower.contains(word)))
                    return button;
        }
    }
    return nullptr;
}

const char* wayName(Way way)
{
    switch (way) {
    case Way::none: return "-";
    case Way::pushed: return "pushed";
    case Way::presented: return "presented";
    case Way::tabletModal: return "modal";
    case Way::tabletInspector: return "inspector";
    case Way::prompt: return "prompt";
    }
    return "?";
}

void setPlace(const QString& place)
{
    // Copies at most 699 bytes and ends them with a zero, so a longer place is cut and may end
    // within a multi-byte character.
    qstrncpy(crawlPlace, place.toUtf8().constData(), sizeof crawlPlace);
}

// Runs as a signal handler, when the heap may be broken or locked, so it sticks to write, strlen,
// sigaction and raise and uses no Qt or streams.
extern "C" void crawlEnded(int signal)
{
    static const char head[] = "\n*** THE PROGRAM ENDED DURING THE CRAWL, at: ";
    [[maybe_unused]] auto a = ::write(2, head, sizeof head - 1);
    [[maybe_unused]] auto b = ::write(2, crawlPlace, std::strlen(crawlPlace));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
    // The former handler is put back before the signal is raised again. The signal stays blocked
    // until this function returns, so it is delivered then, to the former handler, and the program
    // ends as it would have without the watch.
    sigaction(signal, &previousHandlers[signal], nullptr);
    std::raise(signal);
}

void watchForTheEnd()
{
    // The static makes later calls do nothing. A second installation would store crawlEnded as its
    // own previous handler, and the signal raised at its end would come back to it again and
    // again.
    static const bool installed = [] {
        for (int signal : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL }) {
            struct sigaction handler
            {
            };
            handler.sa_handler = crawlEnded;
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, &previousHandlers[signal]);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

bool insideTextInput(QWidget* view, QWidget* root)
{
    for (QWidget* up = view; up && up != root; up = up->parentWidget())
        if (qobject_cast<platform::TextField*>(up) || qobject_cast<platform::TextView*>(up))
            return true;
    return false;
}

QString inputName(QWidget* input)
{
    QString name;
    for (QWidget* up = input; up && name.isEmpty(); up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up))
            name = shown->accessibilityIdentifier();
    QString placeholder;
    if (auto* field = qobject_cast<platform::TextField*>(input))
        placeholder = field->placeholder();
    if (name.isEmpty())
        name = QString::fromLatin1(input->metaObject()->className());
    return placeholder.trimmed().isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, placeholder.trimmed().left(40));
}

QString pressName(QWidget* view)
{
    if (auto* button = qobject_cast<platform::Button*>(view)) {
        for (const QString& said :
            { button->accessibilityIdentifier(), button->currentTitle(), button->accessibilityLabel() })
            if (!said.trimmed().isEmpty())
                return said.trimmed().left(40);
    }
    if (auto* shown = qobject_cast<platform::View*>(view)) {
        if (!shown->accessibilityIdentifier().isEmpty())
            return shown->accessibilityIdentifier();
        if (!shown->accessibilityLabel().trimmed().isEmpty())
            return shown->accessibilityLabel().trimmed().left(40);
    }
    if (!view->objectName().isEmpty())
        return view->objectName();
    // The text it shows, or that shows beside it (a check box's button over its label, say).
    for (QWidget* at : { view, view->parentWidget() }) {
        if (!at)
            continue;
        if (auto* box = qobject_cast<VeltmoorCheckBox*>(at); box && !box->text.isEmpty())
            return box->text;
        // Looks below the view first and then below its parent, so a view without text may get the
        // name of a neighbour's visible label.
        for (auto* label : at->findChildren<platform::Label*>())
            if (label->isVisible() && !label->text().trimmed().isEmpty())
                return label->text().trimmed().simplified().left(40);
    }
    return QString::fromLatin1(view->metaObject()->className());
}

QString ownStateOf(QWidget* view)
{
    // The parts are not exclusive and add up: a selected switch that is on gives "selected on ".
    // Texts from before and after a press differ when the control's own state changed; a null view
    // gives an empty one.
    QString state;
    if (auto* control = qobject_cast<platform::Control*>(view))
        state += control->isSelected() ? QStringLiteral("selected ") : QString();
    if (auto* toggle = qobject_cast<platform::Switch*>(view))
        state += toggle->isOn() ? QStringLiteral("on ") : QStringLiteral("off ");
    if (auto* segments = qobject_cast<platform::SegmentedControl*>(view))
        state += QString::number(segments->selectedSegmentIndex());
    if (auto* row = qobject_cast<platform::TableViewCell*>(view))
        state += row->isSelected() ? QStringLiteral("chosen") : QString();
    if (auto* box = qobject_cast<VeltmoorCheckBox*>(view ? view->parentWidget() : nullptr))
        state += box->checkboxSelected() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* slider = qobject_cast<platform::Slider*>(view))
        state += QString::number(slider->value());
    if (auto* picker = qobject_cast<platform::DatePicker*>(view))
        state += picker->date().toString(Qt::ISODate);
    if (auto* wheels = qobject_cast<platform::PickerView*>(view))
        for (int component = 0; component < wheels->numberOfComponents(); ++component)
            state += QStringLiteral("%1 ").arg(wheels->selectedRow(component));
    return state;
}

// Gives two points in the view's own coordinates: a press on the first changes the value, and one
// on the second takes it back. The result is empty for views that need no particular point.
PressAt pressPlaces(QWidget* view)
{
    platform::PickerView* wheels = qobject_cast<platform::PickerView*>(view);
    if (auto* picker = qobject_cast<platform::DatePicker*>(view))
        wheels = picker->pickerView();
    if (wheels && wheels->numberOfComponents() > 0 && wheels->numberOfRows(0) > 1) {
        const double x = wheels->componentRect(0).center().x();
        const double middle = wheels->height() / 2.0;
        const double step = wheels->rowHeight(0);
        // The row under the chosen one, or over it where the chosen one is the last.
        const double towards = wheels->selectedRow(0) + 1 < wheels->numberOfRows(0) || wheels->wraps(0) ? step : -step;
        // With a height of 200 and rows of 40, the first point is at 140, the next row down. That
        // row then moves to the middle, so the old one is at 60, the second point. On the last row
        // of a wheel that does not wrap, the two swap.
        return { QPointF(wheels->mapTo(view, QPointF(x, middle + towards).toPoint())),
            QPointF(wheels->mapTo(view, QPointF(x, middle - towards).toPoint())) };
    }
    if (auto* slider = qobject_cast<platform::Slider*>(view)) {
        const QRectF track = slider->trackRect();
        const QPointF knob = slider->thumbRect().center();
        const double quarter = track.left() + track.width() / 4, threeQuarters = track.left() + track.width() * 3 / 4;
        // Takes the place further from the knob, so that the press moves it: on a track from 0 to
        // 100, a knob at 80 goes to 25, and one at 50 goes to 75, as a tie picks three quarters.
        const double x = std::abs(knob.x() - quarter) > std::abs(knob.x() - threeQuarters) ? quarter : threeQuarters;
        return { QPointF(x, track.center().y()), knob };
    }
    return {};
}

bool isWayOut(QWidget* view)
{
    static const QStringList words { QStringLiteral("close"), QStringLiteral("cancel"), QStringLiteral("back"),
        QStringLiteral("dismiss") };
    auto* button = qobject_cast<platform::Button*>(view);
    if (!button)
        return false;
    for (const QString& said : { button->currentTitle(), button->accessibilityIdentifier(),
             button->accessibilityLabel(), button->objectName() }) {
        const QString lower = said.trimmed().toLower();
        if (lower == QLatin1String("x"))
            return true;
        for (const QString& word : words)
            if (lower.contains(word))
                return true;
    }
    return false;
}

bool fadedOut(QWidget* view, QWidget* root)
{
    // Such views still count as visible to Qt, so isVisible does not rule them out.
    for (QWidget* up = view; up && up != root; up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up); shown && shown->alpha() <= 0.01)
            return true;
    return false;
}

bool rowChoosable(platform::TableView* list, platform::TableViewCell* row)
{
    platform::TableViewDelegate* delegate = list->tableDelegate();
    const std::optional<platform::IndexPath> path = list->indexPathForCell(row);
    if (!delegate || !path)
        return true;
    // Asks the delegate before any tap, so code in its willSelectRow runs for each row that gets
    // this far, though nothing is chosen. A different path in the answer still counts as
    // choosable.
    return delegate->shouldHighlightRow(list, *path) && delegate->willSelectRow(list, *path).has_value();
}

QList<Pressable> pressablesIn(QWidget* root, platform::NavigationBar* bar)
{
    QList<Pressable> found;
    if (!root)
        return found;
    QHash<QWidget*, int> rowsOfList;
    QHash<QString, int> ordinals;
    QList<QWidget*> exits;
    if (bar) {
        exits << bar->backButtonView();
        for (auto* view : bar->leftButtonViews())
            exits << view;
    }
    auto take = [&](QWidget* view) {
        const QString name = pressName(view);
        const QString base = QStringLiteral("%1:%2").arg(QString::fromLatin1(view->metaObject()->className()), name);
        // The count keeps equal names apart: two buttons named Save get Save#0 and Save#1. It
        // follows the order of discovery, so a key holds from one call to the next while that
        // order and the names stay.
        found << Pressable { view, QStringLiteral("%1#%2").arg(base).arg(ordinals[base]++), name };
    };
    // Of a list's rows the first three it made, and the one furthest down of the others.
    QHash<QWidget*, QWidget*> lastRowOf;
    auto takeRow = [&](QWidget* list, QWidget* row) {
        // Counted for each list: of ten rows made from top to bottom, rows 0 to 2 are taken at
        // once and row 9 at the end.
        if (rowsOfList[list]++ < 3) {
            take(row);
            return;
        }
        QWidget*& last = lastRowOf[list];
        if (!last || row->mapTo(list, QPoint(0, 0)).y() > last->mapTo(list, QPoint(0, 0)).y())
            last = row;
    };
    QList<QWidget*> all = root->findChildren<QWidget*>();
    QList<QWidget*> items;
    if (bar)
        for (auto* view : bar->rightButtonViews()) {
            items << view;
            // A bar inside root has its items in the list already; adding them again would take
            // them twice.
            if (!root->isAncestorOf(bar))
                all << view << view->findChildren<QWidget*>();
        }
    for (QWidget* view : all) {
        // Tested before isWayOut, so a right-hand item that says Cancel is still taken. A hidden
        // one falls through and is dropped by the next test.
        if (items.contains(view) && view->isVisible()) {
            // A bar item: a button of the bar's own, named by what it says.
            take(view);
            continue;
        }
        if (!view->isVisible() || fadedOut(view, root) || insideTextInput(view, root) || isWayOut(view))
            continue;
        bool exit = false;
        for (QWidget* way : exits)
            if (way && (way == view || way->isAncestorOf(view)))
                exit = true;
        if (exit)
            continue;
        // A field's frame: the field takes its clicks, which the typing pass crawls.
        if (!textInputsIn(view).isEmpty())
            continue;
        // A row that holds controls of its own (a section of a form): its controls are what a user presses.
        if ((qobject_cast<platform::TableViewCell*>(view) || qobject_cast<platform::CollectionViewCell*>(view))
            && !view->findChildren<platform::Control*>().isEmpty())
            continue;
        if (qobject_cast<platform::Control*>(view)) {
            take(view);
        } else if (qobject_cast<platform::PickerView*>(view)) {
            // A wheel of its own (a date picker's wheels are the picker's): its rows take clicks.
            if (!qobject_cast<platform::DatePicker*>(view->parentWidget()))
                take(view);
        } else if (auto* row = qobject_cast<platform::TableViewCell*>(view)) {
            // A row its list lets a user choose.
            platform::TableView* list = nullptr;
            for (QWidget* up = view->parentWidget(); up && !list; up = up->parentWidget())
                list = qobject_cast<platform::TableView*>(up);
            if (list && list->allowsSelection()
                && row->selectionStyle() != platform::TableViewCell::SelectionStyle::none && rowChoosable(list, row))
                takeRow(list, view);
        } else if (qobject_cast<platform::CollectionViewCell*>(view)) {
            platform::CollectionView* list = nullptr;
            for (QWidget* up = view->parentWidget(); up && !list; up = up->parentWidget())
                list = qobject_cast<platform::CollectionView*>(up);
            if (list && list->allowsSelection())
                takeRow(list, view);
        } else if (qobject_cast<platform::ScrollView*>(view) || qobject_cast<platform::map::MapView*>(view)) {
            // A list or a map as a whole: its rows and its markers are what a user presses.
            continue;
        } else if (auto* shown = qobject_cast<platform::View*>(view)) {
            // A tap on the background that ends the editing is no control of its own.
            if (view->width() * view->height() > root->width() * root->height() * 6 / 10)
                continue;
            // Views of more than six tenths of root's area do not get here: with a root of 400 by
            // 800 the limit is 192000, so a panel of 400 by 500 is passed over. The break keeps a
            // view with two tap recognisers from being taken twice.
            for (platform::GestureRecognizer* recognizer : shown->gestureRecognizers())
                if (qobject_cast<platform::TapGestureRecognizer*>(recognizer) && recognizer->isEnabled()) {
                    take(view);
                    break;
                }
        }
    }
    // Taken after the loop, when the furthest row is known, so they stand at the end of the
    // result. Their order among several lists follows the hash and is not fixed.
    for (QWidget* row : std::as_const(lastRowOf))
        take(row);
    return found;
}

std::optional<QRgb> oneColour(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2)
        return std::nullopt;
    const QRgb first = picture.pixel(0, 0);
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column) {
            // Spreads 24 samples from the first pixel to the last: with a width of 100, column 1
            // gives 99 / 23 = 4 and column 23 gives 99. Details that fall between the points go
            // unseen, so the answer speaks for 576 samples, not for the whole picture.
            const int x = (picture.width() - 1) * column / 23;
            const int y = (picture.height() - 1) * row / 23;
            if (picture.pixel(x, y) != first)
                return std::nullopt;
        }
    return first;
}

} // namespace veltmoor::crawl
