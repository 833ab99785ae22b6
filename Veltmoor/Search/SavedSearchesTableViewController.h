#pragma once

#include "platform/ui/ViewController.h"

class SavedSearchDelegate;
namespace platform {
class Label;
} // namespace platform

// The user's saved searches, first screen of their navigation stack. It lists nothing yet and can be
// closed; loading, renaming and deleting saved searches come later and report to `delegate`.
class SavedSearchesTableViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit SavedSearchesTableViewController(QObject* parent = nullptr);

    SavedSearchDelegate* delegate = nullptr;
    int numberOfRows() const { return 0; }
    void close();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::Label* m_empty = nullptr;
};
