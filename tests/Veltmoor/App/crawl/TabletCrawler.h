#pragma once

// The landscape tablet's crawler: its container, panes, modals and ways out (its shell's rows are in Openings.h).
#include "Veltmoor/App/crawl/Crawler.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

namespace veltmoor::crawl {

// ---- The tablet in landscape

void useLandscapeTablet();

class TabletCrawler : public Crawler
{
public:
    TabletCrawler(Role role, iPadContainerViewController* container, platform::Screen* screen)
        : Crawler(Device::tablet, role)
        , container(container)
        , screen(screen)
    {
        frames = { .frameMs = 50 };
    }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }
    QWidget* window() const override { return screen; }
    Opened show(platform::ViewController* made, bool) override;
    std::shared_ptr<Property> listing() const override;
    platform::ViewController* parent() const override { return container; }
    bool atHome() const override;
    void recover() override;
    void tabletBackdropClick() override;
    void tabletBack() override;

    Opened topmost() const override;
    Opened editSearch() override { return fromMenu(&SearchMenuView::editSearch); }
    void showSearch(std::shared_ptr<SearchModel> search) override { navigation().didDefineSearchModel(std::move(search), false); }
    // The charts of the analytics pane under the map.
    Opened reportPrompt(bool unnamed) override;
    // The detail screens come into the inspector pane as a new state, as a tap on a row or a pin brings them.
    Opened openListing() override;
    Opened openBuilding() override;
    Opened inspectorOnceLoaded();

    // The screen that the modal, or its stack, presents over the shell, and the one that presents over it.
    Opened presentedOverModal() const;
    // The modal the shell shows now, as the screen it is in.
    Opened currentModal() const;
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button);
    // The bar's user picture: the account panel in a window of its own over the shell, left by a click on the
    // backdrop beside the panel.
    Opened accountWindow();
    QString leftOver() const override;
    bool accountWindowShown() const { return container->userModalWindow() && container->userModalWindow()->isWindowVisible(); }
    // The account panel's DISCUSSIONS, then a discussion chosen by a click on its row in the list beside the
    // thread: the thread with its message box in place of its empty state, left by the bar's back.
    Opened chosenDiscussion();
    // The bar's SAVE on a search without a name: the prompt for its name over the saving form.
    Opened savePrompt();

    iPadContainerViewController* container;
    platform::Screen* screen;
};

} // namespace veltmoor::crawl
