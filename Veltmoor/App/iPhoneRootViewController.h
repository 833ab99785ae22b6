#pragma once

#include "platform/ui/ViewController.h"

namespace platform {
class Label;
class View;
} // namespace platform

// The phone shell: the main window's root on a phone. For now it holds the bar and the area
// the results list will fill.
class iPhoneRootViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit iPhoneRootViewController(QObject* parent = nullptr);

    platform::View* resultsArea() const { return m_resultsArea; }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::View* m_bar = nullptr;
    platform::Label* m_title = nullptr;
    platform::View* m_resultsArea = nullptr;
};
