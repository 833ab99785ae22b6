// Tab through a long list whose rows hold controls: the list makes only the rows it shows and makes them again
// (from its pool, for other rows) as Tab scrolls it. Tab and Shift+Tab follow its rows in their order, each
// row's controls from left to right, each control once, with its ring, and leave the list at its ends for the
// controls around it. A page's table and grid, and a form's table whose rows hold fields between rows of
// buttons, on the phone and the tablet.
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/OnDevice.h"
#include "support/ScreenFixture.h"
#include "support/Tabbing.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace platform;

namespace {

using uitest::devices;
using uitest::OnDevice;
using uitest::press;

// The buttons of a row, made once for each cell and named for the row the cell shows now. Row `r` holds
// `buttonsIn(r)` of them: none in every fifth row, so that Tab passes rows with nothing to reach.
int buttonsIn(int row)
{
    return row % 5 == 4 ? 0 : 1 + row % 2;
}

QString buttonName(int row, int column)
{
    return QStringLiteral("%1.%2").arg(row).arg(column);
}

// In a form's rows, every third row holds a field in place of its buttons.
bool fieldIn(int row)
{
    return row % 3 == 1;
}

QString fieldName(int row)
{
    return QStringLiteral("%1.field").arg(row);
}

void nameButtons(QWidget* content, int row, const QList<Button*>& made, QStringList* pressed, bool form = false)
{
    QList<Button*> buttons = made;
    for (int column = int(buttons.size()); column < 2; ++column) {
        auto* button = new Button(QStringLiteral("Go"), Button::Type::system, content);
        button->setFrame(QRectF(10 + column * 75, 8, 60, 34));
        button->addTarget(ControlEvent::touchUpInside, [button, pressed](Control*) { *pressed << button->objectName(); });
        buttons << button;
    }
    const bool field = form && fieldIn(row);
    for (int column = 0; column < 2; ++column) {
        buttons.at(column)->setObjectName(buttonName(row, column));
        buttons.at(column)->setHidden(field || column >= buttonsIn(row));
    }
    if (!form)
        return;
    auto* input = content->findChild<TextField*>();
    if (!input) {
        input = new TextField(content);
        input->setFrame(QRectF(10, 8, 200, 34));
    }
    input->setObjectName(fieldName(row));
    input->setHidden(!field);
}

class ButtonRows : public TableViewDataSource, public TableViewDelegate
{
public:
    QStringList pressed;
    bool form = false;
    int numberOfRows(TableView*, int) override { return 40; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("row", path);
        nameButtons(cell->contentView(), path.row, cell->contentView()->findChildren<Button*>(), &pressed, form);
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath& path) override { return heights.value(path.row, 50); }
    // Rows of another height than 50.
    QHash<int, qreal> heights;
};

class ButtonItems : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    QStringList pressed;
    int numberOfItems(CollectionView*, int) override { return 40; }
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& path) override
    {
        CollectionViewCell* cell = grid->dequeueReusableCell("item", path);
        nameButtons(cell->contentView(), path.item(), cell->contentView()->findChildren<Button*>(), &pressed);
        return cell;
    }
};

// Rows taller than a third of their list, each a choice a tap takes: a list of rows, its rows the stops.
class TallRows : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<int> chosen;
    int numberOfRows(TableView*, int) override { return 20; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("row", path);
        cell->setObjectName(QStringLiteral("row %1").arg(path.row));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 130; }
    void didSelectRow(TableView*, const IndexPath& path) override { chosen << path.row; }
};

enum class ListKind { table, grid, form, tallRows };

const char* kindName(ListKind kind)
{
    switch (kind) {
    case ListKind::table:
        return ": a page's table";
    case ListKind::grid:
        return ": a page's grid";
    case ListKind::form:
        return ": a form's table";
    default:
        return ": a list of tall rows";
    }
}

// A screen of a button above a long list and one below it; the list a table of rows or a grid of two cells
// across, each row or cell holding up to two buttons, both marked as a page of sections; a form's table, not
// marked, whose rows hold a field or buttons; or a list of tall rows that take a choice, not marked.
struct ListScreen
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    Button* above = nullptr;
    Button* below = nullptr;
    ScrollView* list = nullptr;
    ButtonRows rows;
    ButtonItems items;
    TallRows tall;

    ListScreen(const DeviceProfile& profile, ListKind kind)
        : fixture(profile)
    {
        const bool grid = kind == ListKind::grid;
        rows.form = kind == ListKind::form;
        fixture.show(root);
        View* view = root->view();
        above = new Button(QStringLiteral("Above"), Button::Type::system, view);
        above->setObjectName(QStringLiteral("above"));
        above->setFrame(QRectF(20, 120, 120, 34));
        below = new Button(QStringLiteral("Below"), Button::Type::system, view);
        below->setObjectName(QStringLiteral("below"));
        below->setFrame(QRectF(20, 580, 120, 34));
        for (Button* button : { above, below })
            button->addTarget(ControlEvent::touchUpInside, [this, button](Control*) { rows.pressed << button->objectName(); });
        if (grid) {
            auto layout = std::make_unique<CollectionViewFlowLayout>();
            layout->setItemSize(QSizeF(170, 50));
            layout->setMinimumLineSpacing(4);
            auto* collection = new CollectionView(QRectF(0, 170, 360, 400), std::move(layout), view);
            collection->registerCellClass<CollectionViewCell>("item");
            collection->setDataSource(&items);
            collection->setDelegate(&items);
            collection->setAllowsSelection(false);
            collection->reloadData();
            list = collection;
        } else {
            auto* table = new TableView(QRectF(0, 170, 360, 400), TableView::Style::plain, view);
            table->registerCellClass<TableViewCell>("row");
            const bool choices = kind == ListKind::tallRows;
            table->setDataSource(choices ? static_cast<TableViewDataSource*>(&tall) : &rows);
            table->setDelegate(choices ? static_cast<TableViewDelegate*>(&tall) : &rows);
            table->setAllowsSelection(choices);
            table->reloadData();
            list = table;
        }
        if (kind == ListKind::table || kind == ListKind::grid)
            HardwareKeys::letTabWalkWholeList(list);
        for (QWidget* w : { static_cast<QWidget*>(above), static_cast<QWidget*>(below), static_cast<QWidget*>(list) })
            w->show();
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        list->layoutIfNeeded();
        // From no focus: the first Tab reaches the first stop.
        uitest::fromNoFocus();
    }

    // The controls and fields Tab goes through, in their order: the button above, the list's in its rows' order,
    // the one below.
    static QStringList order(ListKind kind)
    {
        QStringList names { QStringLiteral("above") };
        for (int row = 0; row < 40; ++row) {
            if (kind == ListKind::form && fieldIn(row)) {
                names << fieldName(row);
                continue;
            }
            for (int column = 0; column < buttonsIn(row); ++column)
                names << buttonName(row, column);
        }
        names << QStringLiteral("below");
        return names;
    }
};

// What holds the focus (a field for its editor), and its name.
QWidget* focusHolder()
{
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* w = focused; w; w = w->parentWidget()) {
        if (dynamic_cast<TextInput*>(w))
            return w;
    }
    return focused;
}

QString focusedName()
{
    QWidget* holder = focusHolder();
    return holder ? holder->objectName() : QStringLiteral("nothing");
}

} // namespace

// Forwards from the button above the list, through every row's buttons (and a form's fields) in the rows'
// order, to the one below and round to the first, the next round into the list at its first row; then backwards
// all the way. Each stop is reached once, shows whole and is drawn with its ring. Before, Tab came back to a
// control of a row the list had made again for another row, or went on from where the reused row now stood, and
// rows made again dropped the focus; in a form's table Tab went on past the list's edge from a field to the next
// field alone, passing over the rows of buttons between them, and from a button it left the list at the last
// row it showed; a round that came into a list left scrolled down began at the first row it showed.
TEST(HardwareKeysLists, TabAndShiftTabFollowALongListsRowsInTheirOrderOnceEachWithTheRing)
{
    for (const OnDevice& device : devices()) {
        for (const ListKind kind : { ListKind::table, ListKind::grid, ListKind::form }) {
            SCOPED_TRACE(std::string(device.name) + kindName(kind));
            ListScreen screen(device.profile, kind);
            uitest::fromNoFocus();
            const QStringList expected = ListScreen::order(kind);
            const auto check = [&](const QString& name, const std::string& step) {
                QWidget* focused = focusHolder();
                ASSERT_TRUE(focused) << step;
                EXPECT_FALSE(focused->visibleRegion().isEmpty()) << step << ": " << name.toStdString() << " out of sight";
                EXPECT_TRUE(testsupport::waitUntil([&] { return FocusRing::showsAround(focused); }, 2000))
                    << step << ": no ring around " << name.toStdString();
                QWidget* top = focused->window();
                uitest::expectRingDrawnAround(top, QRect(focused->mapTo(top, QPoint(0, 0)), focused->size()),
                    name.toStdString());
            };
            QStringList reached;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                press(screen.root->view(), Qt::Key_Tab);
                reached << focusedName();
                ASSERT_EQ(reached.last().toStdString(), expected.at(i).toStdString())
                    << "Tab " << i << " after " << reached.mid(std::max<qsizetype>(0, i - 6)).join(' ').toStdString();
                check(expected.at(i), "Tab " + std::to_string(i));
            }
            press(screen.root->view(), Qt::Key_Tab);
            EXPECT_EQ(focusedName().toStdString(), "above") << "the round does not close";
            // The next round comes into the list at its first row, however far down it was left.
            press(screen.root->view(), Qt::Key_Tab);
            EXPECT_EQ(focusedName().toStdString(), expected.at(1).toStdString())
                << "the second round came into the list below its first row";
            press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(focusedName().toStdString(), "above");
            press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(focusedName().toStdString(), "below");
            QStringList back;
            for (qsizetype i = expected.size() - 2; i >= 0; --i) {
                press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
                back << focusedName();
                ASSERT_EQ(back.last().toStdString(), expected.at(i).toStdString())
                    << "Shift+Tab to " << i << " after " << back.mid(std::max<qsizetype>(0, back.size() - 7)).join(' ').toStdString();
                check(expected.at(i), "Shift+Tab " + std::to_string(i));
            }
            EXPECT_TRUE(screen.rows.pressed.isEmpty() && screen.items.pressed.isEmpty()) << "Tab pressed a button";
            TextInput::endEditing(nullptr, true);
        }
    }
}

// A row made again for the same row (the list reloaded, or scrolled away and back) keeps the focus on the same
// control, and Tab goes on from there.
TEST(HardwareKeysLists, ARowMadeAgainForTheSameRowKeepsTheFocus)
{
    for (const OnDevice& device : devices()) {
        for (const ListKind kind : { ListKind::table, ListKind::grid }) {
            SCOPED_TRACE(std::string(device.name) + kindName(kind));
            ListScreen screen(device.profile, kind);
            const QStringList expected = ListScreen::order(kind);
            for (int i = 0; i < 4; ++i)
                press(screen.root->view(), Qt::Key_Tab);
            const QString held = expected.at(3);
            ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), held);
            if (auto* table = qobject_cast<TableView*>(screen.list))
                table->reloadData();
            else
                static_cast<CollectionView*>(screen.list)->reloadData();
            screen.list->layoutIfNeeded();
            uitest::ScreenFixture::settle();
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing",
                held.toStdString())
                << "a reload moved the focus";
            // Away and back: the row leaves the list's rows and is made again.
            screen.list->setContentOffset(QPointF(0, 1200));
            screen.list->layoutIfNeeded();
            screen.list->setContentOffset(QPointF(0, 0));
            screen.list->layoutIfNeeded();
            uitest::ScreenFixture::settle();
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing",
                held.toStdString())
                << "scrolled away and back, the row lost the focus";
            press(screen.root->view(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing",
                expected.at(4).toStdString());
        }
    }
}

// The Page keys page a list on from the row that holds the focus, as they page one that holds none: each press
// moves it further, the row scrolled away keeping the focus with the list, and Tab then goes on from that row.
// Before, each press brought the row back into sight first, so the list never got past a page from it (the
// search form, whose first row holds the focus as it appears, could not be paged).
TEST(HardwareKeysLists, ThePageKeysPageAListAwayFromItsFocusedRow)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        ListScreen screen(device.profile, ListKind::table);
        const QStringList expected = ListScreen::order(ListKind::table);
        QStringList passed;
        ASSERT_TRUE(uitest::tabUntil([&](Qt::Key key, Qt::KeyboardModifiers m) { press(screen.root->view(), key, m); },
            [&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == expected.at(3); },
            passed, 8))
            << passed.join(' ').toStdString();
        QList<double> offsets { screen.list->contentOffset().y() };
        for (int i = 0; i < 3; ++i) {
            press(screen.root->view(), Qt::Key_PageDown);
            offsets << screen.list->contentOffset().y();
            EXPECT_GT(offsets.last(), offsets.at(offsets.size() - 2)) << "Page Down " << i + 1 << " did not page on";
        }
        press(screen.root->view(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing",
            expected.at(4).toStdString())
            << "Tab did not go on from the row";
    }
}


namespace {

// Rows taller than half their list, each chosen by a tap.
class PageTallRows : public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfRows(TableView*, int) override { return 12; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("row", path);
        cell->setObjectName(QStringLiteral("row%1").arg(path.row));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 300; }
};

// A page of sections: a table of `rows` where a screen's list stands, marked so that Tab walks it whole, and the
// buttons placed around it, each named and noting its presses.
struct PageScreen
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    TableView* table = nullptr;
    QStringList pressed;

    template<class Rows> PageScreen(const DeviceProfile& profile, Rows* rows)
        : fixture(profile)
    {
        fixture.show(root);
        table = new TableView(QRectF(0, 170, 360, 400), TableView::Style::plain, root->view());
        table->registerCellClass<TableViewCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->reloadData();
        HardwareKeys::letTabWalkWholeList(table);
    }
    Button* button(const char* name, const QRectF& frame)
    {
        auto* made = new Button(QString::fromLatin1(name), Button::Type::system, root->view());
        made->setObjectName(QString::fromLatin1(name));
        made->setFrame(frame);
        made->addTarget(ControlEvent::touchUpInside, [this, made](Control*) { pressed << made->objectName(); });
        made->show();
        return made;
    }
    // On the display, its window taking the keys.
    void showAll()
    {
        table->show();
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        table->layoutIfNeeded();
        uitest::fromNoFocus();
    }
};

} // namespace

// A page of tall rows between a button above it and one below, with a button floating over its lower right (a
// detail's share button): Tab goes through the rows and on to the floating button and the one below, however far
// the list is scrolled. Before, a row scrolled up past the list's top (its middle above the button over the list)
// put the whole list first in the order, and Tab from the last row went round to the button above: the floating
// button and the one below were never reached.
TEST(HardwareKeysLists, AListKeepsItsPlaceInTheOrderHoweverFarItIsScrolled)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        PageTallRows rows;
        PageScreen page(device.profile, &rows);
        View* view = page.root->view();
        page.button("above", QRectF(20, 120, 120, 34));
        page.button("floating", QRectF(280, 500, 60, 60))->raise();
        page.button("below", QRectF(20, 580, 120, 34));
        page.showAll();
        QStringList expected { QStringLiteral("above") };
        for (int row = 0; row < 12; ++row)
            expected << QStringLiteral("row%1").arg(row);
        expected << QStringLiteral("floating") << QStringLiteral("below") << QStringLiteral("above");
        QStringList reached;
        for (const QString& name : expected) {
            press(view, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            reached << (focused ? focused->objectName() : QStringLiteral("nothing"));
            ASSERT_EQ(reached.last().toStdString(), name.toStdString()) << reached.join(' ').toStdString();
        }
        EXPECT_TRUE(page.pressed.isEmpty()) << "Tab pressed " << page.pressed.join(' ').toStdString();
    }
}

// A list of rows stands in the reading order where the list does, whatever row it holds half out of sight at its
// top: Tab goes from the button above into its rows, leaves it at the last row it shows for the button below,
// and comes round to the one above. Before, a row scrolled all but out of sight above the list put the list's
// rows before the button above it, and Tab from the last row shown went back up to that button.
TEST(HardwareKeysLists, AListsRowsStandWhereTheListDoesHoweverItIsScrolled)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        ListScreen screen(device.profile, ListKind::tallRows);
        // The first row shows its last 10 points above the three after it.
        screen.list->setContentOffset(QPointF(0, 120));
        screen.list->layoutIfNeeded();
        uitest::ScreenFixture::settle();
        uitest::fromNoFocus();
        const QStringList expected { QStringLiteral("above"), QStringLiteral("row 0"), QStringLiteral("row 1"),
            QStringLiteral("row 2"), QStringLiteral("row 3"), QStringLiteral("below"), QStringLiteral("above") };
        QStringList reached;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            press(screen.root->view(), Qt::Key_Tab);
            reached << focusedName();
        }
        EXPECT_EQ(
            reached.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString());
        EXPECT_TRUE(screen.tall.chosen.isEmpty()) << "Tab chose a row";
    }
}

namespace {

// Tab from where the focus is until `name` holds it.
bool tabTo(const ListScreen& screen, const QString& name)
{
    for (int i = 0; i < 100 && focusedName() != name; ++i)
        press(screen.root->view(), Qt::Key_Tab);
    return focusedName() == name;
}

// A view over the window's foot from `height` above the list's bottom, marked as the keys an input editing brings up
// (a number field's pad): opaque, and taking the clicks that land on it.
void editingKeysOver(const ListScreen& screen, int height)
{
    QWidget* top = screen.list->window();
    const int listBottom = screen.list->mapTo(top, QPoint(0, screen.list->height())).y();
    auto* keys = new View(top);
    keys->setBackgroundColor(QColor(209, 212, 217));
    Keyboard::markAsEditingKeys(keys);
    keys->setFrame(QRectF(0, listBottom - height, top->width(), top->height() - listBottom + height));
    keys->show();
    keys->raise();
}

QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

// A list whose bounds or insets change under the focus keeps the focused control in sight, its focus and its ring:
// a list shrunk below it (a form shrinking over a number pad as it comes), and one given room at its foot for keys
// laid over it (a form on the phone as its pad comes). Before, the list left its content where it stood: shrunk, the
// control's row went back to the pool and the focus with it to the list; under the keys it stayed hidden.
TEST(HardwareKeysLists, AListChangedUnderTheFocusKeepsTheFocusedControlInSight)
{
    struct Case
    {
        const char* name;
        std::function<void(ListScreen&)> change;
    };
    const QList<Case> cases {
        { "shrunk to half its height", [](ListScreen& s) { s.list->setFrame(QRectF(0, 170, 360, 200)); } },
        { "given room at its foot for keys laid over it",
            [](ListScreen& s) {
                editingKeysOver(s, 150);
                EdgeInsets inset;
                inset.bottom = 150;
                s.list->setContentInset(inset);
            } },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            ListScreen screen(device.profile, ListKind::table);
            // A control of the last row the list shows whole.
            const QString held = buttonName(7, 0);
            ASSERT_TRUE(tabTo(screen, held));
            const QPointer<QWidget> focused = QApplication::focusWidget();
            c.change(screen);
            screen.list->layoutIfNeeded();
            uitest::ScreenFixture::settle();
            if (focusedName() != held) {
                ADD_FAILURE() << "the focus left the control for " << focusedName().toStdString();
                continue;
            }
            EXPECT_TRUE(screen.list->rect().contains(QRect(focused->mapTo(screen.list, QPoint(0, 0)), focused->size())))
                << "out of the list's sight";
            EXPECT_FALSE(Keyboard::coveredByEditingKeys(focused->window()).intersects(inWindow(focused)))
                << "under the keys";
            EXPECT_TRUE(testsupport::waitUntil([&] { return FocusRing::showsAround(focused); }, 2000)) << "no ring";
        }
    }
}

// Tab goes on through every control of a list and past it with something of the moment lying over them: the keys
// an input editing brings up over the list's foot and the button below it (a number field's pad, which goes as
// the focus leaves the field: each control is brought above it where the list can move so far), and a row on its
// way to its place over the one after it (the rows after one that grew sliding down). Before, Tab passed over them
// as over controls no click could reach.
TEST(HardwareKeysLists, TabReachesTheControlsThatKeysOrARowOnItsWayLieOver)
{
    for (const OnDevice& device : devices()) {
        {
            SCOPED_TRACE(std::string(device.name) + ": under the keys");
            ListScreen screen(device.profile, ListKind::table);
            editingKeysOver(screen, 150);
            const QStringList expected = ListScreen::order(ListKind::table);
            for (qsizetype i = 0; i < expected.size(); ++i) {
                press(screen.root->view(), Qt::Key_Tab);
                if (focusedName() != expected.at(i)) {
                    ADD_FAILURE() << "Tab " << i << " reached " << focusedName().toStdString() << " for "
                                  << expected.at(i).toStdString();
                    break;
                }
                QWidget* focused = focusHolder();
                const bool listAtItsEnd
                    = screen.list->contentOffset().y() >= screen.list->maximumContentOffset().y() - 0.5;
                if (screen.list->isAncestorOf(focused) && !listAtItsEnd)
                    EXPECT_FALSE(Keyboard::coveredByEditingKeys(focused->window()).intersects(inWindow(focused)))
                        << expected.at(i).toStdString() << " left under the keys";
                EXPECT_TRUE(testsupport::waitUntil([&] { return FocusRing::showsAround(focused); }, 2000))
                    << "no ring around " << expected.at(i).toStdString();
            }
        }
        {
            SCOPED_TRACE(std::string(device.name) + ": under a row on its way");
            ListScreen screen(device.profile, ListKind::table);
            auto* table = static_cast<TableView*>(screen.list);
            ASSERT_TRUE(tabTo(screen, buttonName(2, 0)));
            // The row above grows, made again at its new height; the rows after it slide down from under it.
            AnimationClock::setMode(AnimationClock::Mode::manual);
            screen.rows.heights[1] = 150;
            table->beginUpdates();
            table->reloadRows({ IndexPath(0, 1) }, TableView::RowAnimation::none);
            table->endUpdates();
            AnimationClock::advance(50);
            uitest::ScreenFixture::settle();
            QStringList reached;
            for (const QString& name : { buttonName(2, 0), buttonName(3, 0), buttonName(3, 1), buttonName(5, 0) }) {
                if (name != buttonName(2, 0))
                    press(screen.root->view(), Qt::Key_Tab);
                reached << focusedName();
                EXPECT_EQ(reached.last().toStdString(), name.toStdString()) << reached.join(' ').toStdString();
            }
            AnimationClock::advance(1000);
            AnimationClock::setMode(AnimationClock::Mode::instant);
        }
    }
}

namespace {

// Rows taller than a third of their list, each a choice a tap takes and holding two buttons down its left side:
// a row that is a stop itself before what it holds.
class ChoiceRowsWithButtons : public TableViewDataSource, public TableViewDelegate
{
public:
    QStringList pressed;
    int numberOfRows(TableView*, int) override { return 16; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("row", path);
        cell->setObjectName(QStringLiteral("row %1").arg(path.row));
        QList<Button*> buttons = cell->contentView()->findChildren<Button*>();
        for (int i = int(buttons.size()); i < 2; ++i) {
            auto* button = new Button(QStringLiteral("Go"), Button::Type::system, cell->contentView());
            button->setFrame(QRectF(10, 10 + i * 70, 60, 34));
            button->addTarget(
                ControlEvent::touchUpInside, [this, button](Control*) { pressed << button->objectName(); });
            button->show();
            buttons << button;
        }
        for (int i = 0; i < 2; ++i)
            buttons.at(i)->setObjectName(buttonName(path.row, i));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 140; }
    void didSelectRow(TableView*, const IndexPath&) override { }
};

} // namespace

// A page of tall rows that are stops themselves, each before the buttons it holds: Shift+Tab from the button below
// goes up through every row's buttons, then the row, however the rows come into sight from above. Before, going
// back from a row the rows above it within half its height were taken for its own line and passed over, and a row
// scrolled partly above the list was taken before its buttons still out of sight.
TEST(HardwareKeysLists, ShiftTabGoesUpThroughRowsThatAreStopsBeforeWhatTheyHold)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        ChoiceRowsWithButtons rows;
        PageScreen page(device.profile, &rows);
        View* view = page.root->view();
        page.button("below", QRectF(20, 580, 120, 34));
        page.showAll();
        QStringList expected { QStringLiteral("below") };
        for (int row = 15; row >= 0; --row)
            expected << buttonName(row, 1) << buttonName(row, 0) << QStringLiteral("row %1").arg(row);
        QStringList reached;
        for (const QString& name : std::as_const(expected)) {
            press(view, Qt::Key_Backtab, Qt::ShiftModifier);
            reached << focusedName();
            if (reached.last() != name) {
                ADD_FAILURE() << "Shift+Tab reached " << reached.last().toStdString() << " for " << name.toStdString()
                              << " after "
                              << reached.mid(std::max<qsizetype>(0, reached.size() - 5)).join(' ').toStdString();
                break;
            }
        }
        rows.pressed += page.pressed;
        EXPECT_TRUE(rows.pressed.isEmpty()) << "Shift+Tab pressed " << rows.pressed.join(' ').toStdString();
    }
}
