#pragma once

#include "Veltmoor/Extension/Styling.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// What the two screens of client groups (the groups to show, the group of one client) share: the bar with
// its title and "Done", and the table's empty footer.
namespace ClientGroupsScreen {

struct Bar
{
    platform::Label* title = nullptr;
    platform::BarButtonItem* done = nullptr;
};

// Puts `title` in `screen`'s bar and "Done" on its right, calling `onDone` while the screen lives; the
// identifiers name the two for tests.
template <class Screen>
Bar configureBar(Screen* screen, const QString& title, const QString& titleId, const QString& doneId, void (Screen::*onDone)())
{
    Bar bar;
    bar.title = UIViewExtension::navigationBarViewWithTitle(title);
    bar.title->setAccessibilityIdentifier(titleId);
    screen->navigationItem()->setTitleView(bar.title);
    QPointer<Screen> self(screen);
    bar.done = new platform::BarButtonItem(QStringLiteral("Done"), platform::BarButtonItem::Style::done,
        [self, onDone] {
            if (self)
                (self.data()->*onDone)();
        },
        screen);
    bar.done->setAccessibilityIdentifier(doneId);
    BarButtonItemExtension::setRightBarButtonAttributes(bar.done);
    screen->navigationItem()->setRightBarButtonItem(bar.done);
    return bar;
}

// An empty footer as wide as the screen, so that no separators show under the last row.
inline void addEmptyFooter(platform::TableView* table, double width)
{
    auto* footer = new platform::View;
    footer->setFrame(QRectF(0, 0, width, 0));
    table->setTableFooterView(footer);
}

} // namespace ClientGroupsScreen
