#pragma once

// The phone's crawler: its shell, menu and ways out, the market report's prompts (its shell's rows are in Openings.h).
#include "Veltmoor/App/crawl/Crawler.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <QPointer>

#include <memory>

namespace veltmoor::crawl {

// ---- The phone

class PhoneCrawler : public Crawler
{
public:
    PhoneCrawler(Role role, platform::NavigationController* main, iPhoneRootViewController* root, uitest::ScreenFixture* ui)
        : Crawler(Device::phone, role)
        , main(main)
        , root(root)
        , ui(ui)
    {
        frames = phoneFrames;
    }
    QWidget* window() const override { return ui->screen.get(); }
    // Time passes on the hand-stepped clock, frame by frame: the animations run as they do in the app, each
    // step moving its views and calling out to what they move.
    static constexpr int frameMs = 16;
    static constexpr testsupport::Settling phoneFrames { .frameMs = frameMs, .eventsFirst = true };
    static void advance(int ms) { testsupport::settle(phoneFrames.advancing(ms)); }
    // What the shell presents now: a screen presents from itself, the root or the stack.
    platform::ViewController* presented() const;
    platform::ViewController* top() const;
    Opened show(platform::ViewController* screen, bool modal) override;
    std::shared_ptr<Property> listing() const override;
    platform::ViewController* parent() const override { return root; }
    platform::NavigationController* stack() const;
    bool atHome() const override;
    // A prompt of the charts (the market report's name or address) stands in the charts' own view rather than
    // being presented, so dismissing what is presented leaves it.
    TextInputViewController* chartsPrompt() const;
    void recover() override;

    Opened topmost() const override;
    Opened editSearch() override { return fromMenu(&SearchMenuView::editSearch); }
    void showSearch(std::shared_ptr<SearchModel> search) override;

    // What stands between a click at the middle of `widget` and a user's tap on it, or nothing once the tap would
    // land: the loading HUD over the window (its window takes the press), an answer still out that would put it up
    // again, a screen sliding or the menu moving (their bars and buttons take no press meanwhile), a tap elsewhere
    // still waiting for its second, or another view, or one that takes no input, where the window's hit test lands.
    QString inTheWay(QWidget* widget) const;
    // Taps `widget` through the window once nothing stands in the way (the clock running meanwhile, so what is
    // timed on it ends); a failure says what still stood there.
    bool tapWhenFree(QWidget* widget, const char* what);

    // The search menu's buttons, tapped on the window.
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button);

    // The market report's prompts over the charts screen.
    Opened reportPrompt(bool unnamed) override;
    QList<QWidget*> tabs() const override;
    void backFromTab() override;
    // Back to the results list, where the other screens open from.
    void backToList();

    platform::NavigationController* main;
    iPhoneRootViewController* root;
    uitest::ScreenFixture* ui;
};

} // namespace veltmoor::crawl
