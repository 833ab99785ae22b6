#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/MessageContext.h"

#include <QPointer>

#include <memory>

namespace platform {
class Button;
class Label;
} // namespace platform

// The sheet that shares a listing or a building inside the app, laid over the screen that opened it.
// So far it shows what it shares and closes back to that screen through the unwind
// "UnwindFromSharing"; the contacts and discussions it offers come with the discussions.
class SharingViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    explicit SharingViewController(QObject* parent = nullptr);

    std::shared_ptr<MessageContext> context;
    QPointer<platform::ViewController> parentVC;
    bool enableReportWizard = true;

    // Goes back to the screen below (the unwind); answers whether there was one.
    bool close();
    // Fetches again the contacts who already discuss the subject, once the sheet lists them; for now the
    // sheet lists none, so there is nothing to fetch.
    void reloadContactsForConversations();

    QPointer<platform::Label> subjectLabel;
    QPointer<platform::Button> closeButton;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::View> m_panel;
    QPointer<platform::Label> m_title;
};
