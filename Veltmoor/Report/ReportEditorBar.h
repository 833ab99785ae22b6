#pragma once

#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The own bar of a report editor presented over the wizard: Close on the left, Done on the right, the
// bar added to the editor's root under the status bar's inset. The editor places it.
struct ReportEditorBar
{
    platform::NavigationItem* item = nullptr;
    platform::BarButtonItem* close = nullptr;
    platform::BarButtonItem* done = nullptr;
    platform::NavigationBar* bar = nullptr;

    // The bar of `screen` in `root`; the buttons call `onClose` and `onDone` on the screen while it lives.
    template <class Screen>
    static ReportEditorBar make(Screen* screen, platform::View* root, void (Screen::*onClose)(), void (Screen::*onDone)())
    {
        QPointer<Screen> self(screen);
        ReportEditorBar made;
        made.item = new platform::NavigationItem(screen);
        made.close = UIBarButtonItemExtension::closeBarItem(
            [self, onClose] {
                if (self)
                    (self.data()->*onClose)();
            },
            screen);
        made.done = new platform::BarButtonItem(
            QStringLiteral("Done"), platform::BarButtonItem::Style::done,
            [self, onDone] {
                if (self)
                    (self.data()->*onDone)();
            },
            screen);
        made.item->setLeftBarButtonItem(made.close);
        made.item->setRightBarButtonItem(made.done);
        made.bar = new platform::NavigationBar;
        made.bar->setItems(made.item, nullptr);
        made.bar->setContentTopInset(screen->safeAreaInsets().top);
        root->addSubview(made.bar);
        return made;
    }
};
