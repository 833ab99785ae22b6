#pragma once

#include "platform/ui/ViewController.h"

class InterfaceState;

namespace platform {
class Label;
class View;
} // namespace platform

// The tablet shell: the main window's root on a tablet. For now it holds the bar, the pane the
// results list will fill and the area of the map.
class iPadContainerViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit iPadContainerViewController(QObject* parent = nullptr);

    platform::View* resultsArea() const { return m_resultsArea; }
    platform::View* mapArea() const { return m_mapArea; }

    // Shows the bar of the default state for `state`; the bar has no state-dependent buttons yet.
    void updateNavigationBarForDefaultState(const InterfaceState& state, bool didDefineSearch = false);

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::View* m_bar = nullptr;
    platform::Label* m_title = nullptr;
    platform::View* m_resultsArea = nullptr;
    platform::View* m_mapArea = nullptr;
};
