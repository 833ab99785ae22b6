#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QObject;
class QWidget;

namespace platform {

// What a screen reader hears of the views, as the platform tells it (Qt's accessibility, which Qt's own bridge
// carries to the desktop's AT-SPI): every view answers one interface made by one factory, which reads the view
// when it is asked and keeps nothing of its own.
//
// - Role: from the view's kind (a button, a label, a field, a switch, a slider, a list and its rows, a section
//   header...) unless setRole gives another (a check box, a link, a header, an alert).
// - Name: the words set with setName, else the text a sighted user reads (a label's text, a button's title, a
//   row's whole text in reading order, a field's placeholder or the caption beside it), else the accessibility
//   label, which is often a handle for automated checks and so comes last where a view shows text.
// - Action: press, where a tap does something (a control with targets, a row of a list that takes a choice, a
//   view with a tap of its own).
// - States: focused is the keyboard focus (QWidget::hasFocus), selected, checked, disabled; a view outside the
//   screen on top (under a presented screen, a sheet or a prompt) reports itself invisible.
// - Events, only while an assistive technology listens (QAccessible::isActive()): value, selection, checked
//   and the screen on top changing. With none listening nothing here runs: no interface is made and no view
//   pays for any of it when it lays out or paints.
namespace Accessibility {

enum class Role {
    automatic,
    button,
    link,
    staticText,
    header,
    image,
    list,
    row,
    table,
    cell,
    checkBox,
    toggle,
    slider,
    stepper,
    tabBar,
    tab,
    segmentedControl,
    menu,
    menuItem,
    alert,
    dialog,
    group,
};

// Installs the factory (the Screen does, once; more calls change nothing).
void install();

void setRole(QWidget* view, Role role);
Role role(const QWidget* view);
// The words a user would say for the view where what it shows says nothing of itself (an icon: "Send").
// A bar button item takes its words the same way, and gives them to the button its bar makes for it.
void setName(QObject* view, const QString& name);
QString name(const QObject* view);
// `view` says what `source` is named (read when a reader asks), where it has no words of its own.
void setNameSource(QWidget* view, QObject* source);

// A part of a view that the view draws itself (a segment, a tab, a pin on a map, a figure of a chart).
struct Element
{
    Role role = Role::button;
    QString name;
    QRectF frame; // in the view's own coordinates
    bool selected = false;
    // It holds the keyboard focus within its view (a pin the keys moved to on a map that holds the focus).
    bool focused = false;
    std::function<void()> press; // empty: nothing happens on a tap
};
// The parts `view` draws itself, asked for whenever the reader looks (the view's own children come first).
void setElements(QWidget* view, std::function<QList<Element>()> elements);
bool hasElements(const QWidget* view);

// Events, sent only while an assistive technology listens.
void valueChanged(QObject* view);
void checkedChanged(QWidget* view, bool checked);
void selectedChanged(QWidget* view, bool selected);
void selectionChanged(QWidget* view);
void nameChanged(QWidget* view);
// The keyboard focus moved to the part of `view` at `element` among its parts (or to the view itself: -1).
void elementFocused(QWidget* view, int element);
// The screen on top changed (a screen appeared): the screen's name is the new top's title.
void screenAppeared(QWidget* rootView);

// Whether an assistive technology listens (or a test's observer stands in for it): work done only for a
// reader (fetching the words of what a view draws) waits for it.
bool isListening();

// Events go to `heard` in place of the desktop's bridge while it is set, whether a reader listens or not.
void setEventObserverForTesting(std::function<void(QAccessibleEvent&)> heard);

// The text of the labels inside `root` that show, in reading order (top to bottom, then left to right),
// joined with ", ".
QString visibleText(const QWidget* root);
// Whether a tap on `view` does something (what gives it the press action): a control with targets, a switch,
// a row of a list that takes a choice, a view with a tap of its own or the role of a button.
bool isPressable(const QWidget* view);
// What a tap on `view` does, done without the pointer (the press action; the keyboard's Space and Return).
void press(QWidget* view);
// Whether `view` lies in the screen on top of its Screen (or holds it).
bool isOnTopScreen(const QWidget* view);
// The title of the screen on top of the Screen holding `view`.
QString topScreenTitle(const QWidget* view);

} // namespace Accessibility

} // namespace platform
