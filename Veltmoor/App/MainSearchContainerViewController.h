#pragma once

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class SearchModel;
class SearchTableViewController;
class TextInputViewController;

// Holds the search form as its only child. Its bar names the current search in capitals ("MY NEW SEARCH"
// for an unnamed one); its "x" closes the form without handing anything over, its "SAVE" opens the form's
// save prompt.
class MainSearchContainerViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit MainSearchContainerViewController(QObject* parent = nullptr);

    // The search handed to the form; without one the form fetches its own.
    std::shared_ptr<SearchModel> searchModel;
    SearchTableViewController* searchTableViewController() const { return m_form; }
    QString subtitle() const;
    // A naming screen a presenter attached; the phone root opens no second one while it is set.
    QPointer<TextInputViewController> textInputViewController;
    void removeTextInputViewController();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<SearchTableViewController> m_form;
};
