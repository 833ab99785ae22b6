/*
 * Gathers, as plain sentences, what is wrong with a screen's accessibility tree; an empty list
 * means nothing was found. findings() first checks the names of the root and of the layer on top,
 * then walks the interfaces depth first with its own stack, judging each node by state, role, name
 * and actions. The walk also records the widgets it meets, so it must run before the closing
 * sweep, which looks for working controls that it missed. The other functions sort roles and
 * names, read a row's texts or word a finding.
 */
#pragma once

// The screen as a screen reader reads it: Qt's accessibility interfaces walked from the Screen down, in this
// process, and what a reader could not use listed. Every enabled control that shows has its role, a name a
// user would say and its press action; every row's name holds the text it shows; the screen and a prompt on
// top name themselves; nothing under the screen on top reports itself showing.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace accessibletree {

// A role without a word here comes out as its number, so a finding about a radio button, which
// isControlRole accepts, reads "role" and a number.
inline QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::EditableText:
        return QStringLiteral("text field");
    case QAccessible::ListItem:
        return QStringLiteral("row");
    case QAccessible::PageTab:
        return QStringLiteral("tab");
    case QAccessible::Slider:
        return QStringLiteral("slider");
    case QAccessible::StaticText:
        return QStringLiteral("text");
    case QAccessible::Client:
        return QStringLiteral("filler");
    default:
        return QStringLiteral("role %1").arg(int(role));
    }
}

// A name no user would say: empty, a lone symbol or digit, a colour, an asset's file or a handle for checks.
inline bool saysNothing(const QString& name)
{
    // Runs of white space collapse and the ends are trimmed, so a name of blanks counts as empty.
    const QString n = name.simplified();
    if (n.isEmpty())
        return true;
    static const QRegularExpression letters(QStringLiteral("\\p{L}"));
    static const QRegularExpression lettersOrDigits(QStringLiteral("[\\p{L}\\p{N}]"));
    // "+" fails for want of a letter or digit and "7" for its length, while "12" passes.
    if (!n.contains(lettersOrDigits) || n.size() == 1)
        return true;
    // Case is ignored, so "icon.PNG" and "Save_Form" are both caught. The `$` ties some patterns
    // to the end: "Save Button" is refused, "Button size" is not.
    static const QRegularExpression handle(
        QStringLiteral(
            "#[0-9a-fA-F]{6}|\\bcolou?r\\b|\\.(png|svg|jpg)$|[a-z]_[a-z]|\\b(Bar )?Button$|\\b(de|un)?selected rb$|"
            "Suboption|-(selected|checkmark|cross)|^cell:|Segmented Control:"),
        QRegularExpression::CaseInsensitiveOption);
    return n.contains(handle);
}

// Rows are left out on purpose: findings() treats a ListItem as a control only when it offers a
// press action.
inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

// Words one node for a finding, as in: button "OK" (QPushButton in loginForm). A view's own
// identifier comes first; without one, the class name and the nearest ancestor view that has an
// identifier help to locate it. An interface with no object leaves the brackets empty.
inline QString describe(QAccessibleInterface* iface)
{
    QString id;
    if (auto* view = qobject_cast<platform::View*>(iface->object()))
        id = view->accessibilityIdentifier();
    if (id.isEmpty() && iface->object()) {
        id = QString::fromLatin1(iface->object()->metaObject()->className());
        for (QObject* up = iface->object()->parent(); up; up = up->parent()) {
            if (auto* view = qobject_cast<platform::View*>(up); view && !view->accessibilityIdentifier().isEmpty()) {
                id += QStringLiteral(" in ") + view->accessibilityIdentifier();
                break;
            }
        }
    }
    return QStringLiteral("%1 \"%2\" (%3)").arg(roleName(iface->role()), iface->text(QAccessible::Name), id);
}

// The texts of the labels inside `row` that show.
inline QStringList shownTexts(const QWidget* row)
{
    QStringList out;
    for (QWidget* w : row->findChildren<QWidget*>()) {
        // Visibility is asked relative to the row, so the answer does not depend on whether the
        // row or its window is itself shown.
        if (!w->isVisibleTo(row))
            continue;
        if (auto* view = qobject_cast<platform::View*>(w); view && view->alpha() <= 0.01)
            continue;
        QString text;
        if (auto* label = qobject_cast<platform::Label*>(w))
            text = label->text();
        else if (auto* qlabel = qobject_cast<QLabel*>(w))
            text = qlabel->text();
        if (!text.simplified().isEmpty())
            out << text.simplified();
    }
    return out;
}

// Whether a tap on `row` chooses it: its table or collection takes a choice.
inline bool choosesByTap(const QWidget* row)
{
    // The nearest table or collection above decides, and the cell must be of its kind: a table
    // cell whose nearest list is a collection gives false.
    for (QWidget* up = row->parentWidget(); up; up = up->parentWidget()) {
        if (auto* table = qobject_cast<platform::TableView*>(up))
            return qobject_cast<const platform::TableViewCell*>(row) && table->allowsSelection();
        if (auto* collection = qobject_cast<platform::CollectionView*>(up))
            return qobject_cast<const platform::CollectionViewCell*>(row) && collection->allowsSelection();
    }
    return false;
}

// What a reader could not use on `screen` as it shows now. `context` prefixes each finding.
inline QStringList findings(platform::Screen* screen, const QString& context = {})
{
    QStringList out;
    const auto find
        = [&](const QString& what) { out << (context.isEmpty() ? what : context + QStringLiteral(": ") + what); };
    // Without a root interface there is nothing to walk, so this one finding is the whole answer.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(screen);
    if (!root) {
        find(QStringLiteral("the screen has no accessible interface"));
        return out;
    }
    const QString screenName = root->text(QAccessible::Name).simplified();
    if (root->role() != QAccessible::Window || screenName.isEmpty() || screenName == QStringLiteral("Screen")
        || screenName == QGuiApplication::applicationDisplayName())
        find(QStringLiteral("the screen does not name itself: %1").arg(describe(root)));
    // May be null, in which case no prompt is checked and every widget counts as on top.
    QWidget* top = platform::HardwareKeys::topLayer(screen);
    if (top && top != static_cast<QWidget*>(screen->keyWindow())) {
        QAccessibleInterface* prompt = QAccessible::queryAccessibleInterface(top);
        // A layer that is neither a dialog nor an alert by role need not name itself. A dialog
        // with no interface at all counts as unnamed.
        const bool isPrompt = qobject_cast<QDialog*>(top) || (prompt && prompt->role() == QAccessible::AlertMessage);
        if (isPrompt && (!prompt || prompt->text(QAccessible::Name).simplified().isEmpty()))
            find(QStringLiteral("the prompt on top does not name itself"));
    }
    // Ancestors of the top layer count too, since it shows inside them; otherwise its own
    // containers would be reported as lying below.
    const auto onTop
        = [&](const QWidget* w) { return !top || w == top || top->isAncestorOf(w) || w->isAncestorOf(top); };

    QSet<QObject*> reached;
    int showingBelow = 0;
    QString firstBelow;
    QList<QAccessibleInterface*> pending { root };
    while (!pending.isEmpty() && reached.size() < 60000) {
        QAccessibleInterface* iface = pending.takeLast();
        if (!iface || !iface->isValid())
            continue;
        // Pushed last to first, so that takeLast() visits the first child first. This comes before
        // every skip below, so the children of a hidden or disabled node are still examined.
        for (int i = iface->childCount() - 1; i >= 0; --i)
            pending.append(iface->child(i));
        auto* w = qobject_cast<QWidget*>(iface->object());
        // Recorded before the state checks: the closing sweep asks whether the walk met a widget,
        // not whether it passed.
        if (w)
            reached.insert(w);
        const QAccessible::State state = iface->state();
        // These are counted and reported once after the walk, with the first as the example, and
        // get none of the checks below.
        if (w && !onTop(w) && !state.invisible && w->isVisible()) {
            if (showingBelow++ == 0)
                firstBelow = describe(iface);
            continue;
        }
        if (state.invisible || state.disabled)
            continue;
        const QAccessible::Role role = iface->role();
        if (isControlRole(role)
            || (role == QAccessible::ListItem && iface->actionInterface()
                && iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))) {
            if (saysNothing(iface->text(QAccessible::Name)))
                find(QStringLiteral("a %1 a user cannot name: %2").arg(roleName(role), describe(iface)));
            // Text fields and sliders are exempt, being worked by typing or by changing a value.
            if (role != QAccessible::EditableText && role != QAccessible::Slider) {
                QAccessibleActionInterface* actions = iface->actionInterface();
                if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    find(QStringLiteral("a %1 that cannot be pressed: %2").arg(roleName(role), describe(iface)));
            }
        }
        // A row that a tap chooses (its list takes a choice) is pressed by a reader too.
        if (w && (qobject_cast<platform::TableViewCell*>(w) || qobject_cast<platform::CollectionViewCell*>(w))
            && choosesByTap(w)) {
            // The control check above passes over a row without a press action, so that lack has
            // to be caught here.
            QAccessibleActionInterface* actions = iface->actionInterface();
            if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                find(QStringLiteral("a row a tap chooses that a reader cannot press: %1").arg(describe(iface)));
        }
        if (role == QAccessible::ListItem && w) {
            const QString name = iface->text(QAccessible::Name);
            for (const QString& text : shownTexts(w)) {
                if (!name.contains(text)) {
                    find(QStringLiteral("a row whose name leaves out \"%1\": %2").arg(text, describe(iface)));
                    // One missing text is enough; each row gives at most one such finding.
                    break;
                }
            }
        }
        // A control that a tap works reads as one.
        auto* control = qobject_cast<platform::Control*>(w);
        // Having a target for touchUpInside is what marks a control as worked by a tap. Rows are
        // exempt, as the checks above judge them.
        if (control && !qobject_cast<platform::TextField*>(w) && control->isEnabled()
            && control->targetCount(platform::ControlEvent::touchUpInside) > 0 && !isControlRole(role)
            && role != QAccessible::ListItem)
            find(QStringLiteral("a control that reads as no control: %1").arg(describe(iface)));
    }
    if (showingBelow > 0)
        find(QStringLiteral("%1 views under the screen on top report themselves showing, the first %2")
                 .arg(showingBelow)
                 .arg(firstBelow));
    // Every control that shows on top is in the tree a reader walks.
    if (top) {
        // Follows the whole parent chain, as one transparent or clipped ancestor hides everything
        // in it. In a parent 320 wide, a child starting at x = 400 does not intersect and so does
        // not show. Windows skip that test because their geometry is not in the parent's
        // coordinates.
        const auto shows = [](const QWidget* w) {
            for (; w; w = w->parentWidget()) {
                if (auto* view = qobject_cast<const platform::View*>(w); view && view->alpha() <= 0.01)
                    return false;
                // Wholly outside its parent, which clips it: never drawn.
                if (w->parentWidget() && !w->isWindow() && !w->geometry().intersects(w->parentWidget()->rect()))
                    return false;
            }
            return true;
        };
        for (auto* control : top->findChildren<platform::Control*>()) {
            if (control->isVisible() && shows(control) && control->isEnabled() && !reached.contains(control)
                && control->targetCount(platform::ControlEvent::touchUpInside) > 0
                && !qobject_cast<platform::TextField*>(control)) {
                find(QStringLiteral("a control a reader never reaches: %1 \"%2\"")
                         .arg(control->accessibilityIdentifier(), control->accessibilityLabel()));
                // Stops at the first one, so a whole subtree missing from the tree gives a single
                // finding.
                break;
            }
        }
    }
    return out;
}

} // namespace accessibletree
