#pragma once

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class SearchModel;
class SearchTableViewController;
class TextInputViewController;

// Holds the search form as its only child. Its bar names the current search in capitals ("MY NEW SEARCH"
// for an unnamed one); its "x" closes the form without handing anything over, its "SAVE" opens the form's
// save prompt. On the tablet it is a modal pane, which the shell closes through cancel().
class MainSearchContainerViewController : public platform::ViewController, public ModalViewController
{
    Q_OBJECT

public:
    explicit MainSearchContainerViewController(QObject* parent = nullptr);

    // The search handed to the form; without one the form fetches its own.
    std::shared_ptr<SearchModel> searchModel;
    SearchTableViewController* searchTableController() const { return m_form; }
    // The shell the form reports its search's changes to (the tablet's navigation manager), held weakly;
    // the form gets it when it is made.
    SavedSearchBarManager* savedSearchBarManager() const { return m_savedSearchBarManager.get(); }
    void setSavedSearchBarManager(SavedSearchBarManager* manager);
    // The "x": the form closes without handing anything over.
    void cancel() override;
    // "SAVE": the form's save prompt.
    void saveAs();
    QString subtitle() const;
    // A naming screen a presenter attached; the phone root opens no second one while it is set.
    QPointer<TextInputViewController> textInputViewController;
    void removeTextInputViewController();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<SearchTableViewController> m_form;
    WeakDelegate<SavedSearchBarManager> m_savedSearchBarManager;
};
