#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/SharingContactCellDelegate.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/ui/CollectionView.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Button;
class Label;
} // namespace platform

// The sheet that shares a listing or a building inside the app, laid over the screen that opened it: a
// heading for the user's role, a row of the people who already discuss the subject (each opens that
// discussion) led by "NEW" (starts one), a button to all discussions of the subject and a close button,
// which goes back through the unwind "UnwindFromSharing".
class SharingViewController : public VeltmoorViewController,
                              public platform::CollectionViewDataSource,
                              public platform::CollectionViewDelegate,
                              public SharingContactCellDelegate
{
    Q_OBJECT

public:
    explicit SharingViewController(QObject* parent = nullptr);
    ~SharingViewController() override;

    QPointer<platform::Button> closeButton;
    QPointer<platform::Button> viewAllButton;
    QPointer<platform::Label> mainTextLabel;
    QPointer<platform::CollectionView> contactCollectionView;

    std::shared_ptr<MessageContext> context;
    QPointer<platform::ViewController> parentVC;
    const double cellHeight;
    const double cellWidth;
    QList<SharingViewContact> contacts;
    std::optional<QString> entityID;
    std::optional<QString> type;
    bool enableReportWizard = true;

    // Goes back to the screen below (the unwind); answers whether there was one.
    bool close();
    // Escape closes the sheet as its CLOSE does.
    bool performEscapeKeyCommand() override;
    void configureCollectionView();
    // Asks who already discusses the item; the answer replaces the bubbles (a failure keeps them).
    void getContactsForExistingConversationsForEntity(const QString& entityID, const QString& type);
    void reloadContactsForConversations();
    // The sheet goes, then the opener shows every discussion of the subject.
    void viewAllButtonTapped();
    // Phone: the contact list in share mode over the sheet. Tablet: the sheet goes and the opener shows
    // its own contact list.
    void presentContactsViewForNewDiscussion();
    // Looks up the discussion with the person about the subject, then opens it (or a new one when there
    // is none). A failed lookup opens nothing and says so: a new discussion then could split one in two.
    void presentChatViewForContact(const ShortContact& contact);
    // Phone: the thread in a navigation stack of its own over the sheet. Tablet: the sheet goes and the
    // opener shows the discussions with the person.
    void segueToChatView(const std::optional<ShortContact>& contact, std::shared_ptr<Conversation> conversation = nullptr);

    // ---- Bubbles ----
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;
    void shouldCreateNewDiscussion() override;
    void shouldShowDiscussionsForContact(const ShortContact& contact) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::View> m_panel;
    // Each lookup answers only while it is the latest.
    int m_contactsRequest = 0;
};
