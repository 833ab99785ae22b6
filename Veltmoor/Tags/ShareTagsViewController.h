#pragma once

#include <optional>

#include "Veltmoor/Extension/Submission.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ContactSearchTable.h"
#include "Veltmoor/Views/VeltmoorActionButton.h"
#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "platform/ui/TextField.h"

#include <QPointer>
#include <QVariantMap>

class TagsViewController;
class VeltmoorLabel;
class VeltmoorTextField;
class VeltmoorTextView;

// The mail of the chosen tags' items: a recipient (with suggestions from the user's contacts), a title, a
// message and whether the mail's links lead to the app's pages or to outside ones. The service writes and
// sends the mail; the form checks the address before it asks.
class ShareTagsViewController : public VeltmoorViewController,
                                public VeltmoorCheckBoxDelegate,
                                public VeltmoorActionButtonDelegate,
                                public ContactSearchTableDelegate,
                                public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit ShareTagsViewController(QObject* parent = nullptr);
    ~ShareTagsViewController() override;

    QPointer<VeltmoorTextField> recipientEmailTextField;
    QPointer<VeltmoorTextField> titleTextField;
    QPointer<VeltmoorTextView> messageTextBox;
    QPointer<VeltmoorCheckBox> internalLinkButton;
    QPointer<VeltmoorCheckBox> externalLinkButton;
    QPointer<VeltmoorActionButton> sendButton;
    QPointer<ContactSearchTable> contactSearchTable;
    QPointer<VeltmoorLabel> shareLabel;
    // The tags screen that opened the form: its chosen tags and sort are read when sending.
    QPointer<TagsViewController> tagsViewController;
    // Distance of the suggestions' bottom from the bottom of the view: the keyboard's height while it shows.
    double contactSearchTableBottomConstraint = 0;
    // The title and message of the notice the tags screen shows once the mail went to `recipient`.
    static inline const QString sentTitle = QStringLiteral("TAGGED ITEMS SENT");
    static QString sentMessage(const QString& recipient);
    // The message box is never lower than this while it gives room to the keyboard.
    static constexpr double minimumMessageHeight = 60;

    void backButtonTapped();
    // Whether the user typed into the address, the title or the message.
    bool hasTypedInput() const;
    void hideContactsTable();
    // The suggestions hidden unless the recipient field edits or a suggestion holds the focus.
    void hideContactsTableUnlessFocused();

    // VeltmoorCheckBoxDelegate: the two boxes act as a pair of radio buttons.
    void tapped(bool selected, VeltmoorCheckBox* sender) override;
    // VeltmoorActionButtonDelegate: "SEND".
    void tapped(VeltmoorActionButton* sender) override;
    // ContactSearchTableDelegate.
    void contactSearchTableDidSelectContact(ContactSearchTable* table, const ShortContact& contact) override;
    void contactSearchTableShouldDismiss(ContactSearchTable* table, bool shouldDismiss) override;
    // TextFieldDelegate.
    void textFieldDidBeginEditing(platform::TextField* field) override;
    void textFieldDidEndEditing(platform::TextField* field, EndReason reason) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* field, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldReturn(platform::TextField* field) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void buildViews();
    void fetchContacts();
    void configureNotifications();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);
    void configure(VeltmoorCheckBox* checkBox);
    void configure(VeltmoorTextField* textField);
    void configure(VeltmoorActionButton* actionButton);
    void configure(ContactSearchTable* contactsTable);
    void presentAlert(const QString& title, const QString& message = QString());

    // The top of the keyboard and of the bar above it, in the view's coordinates, while it shows.
    std::optional<double> m_keyboardTop;
    // SEND's one mail: a click waits for the answer, and none goes once the mail went (the form is going).
    Submission m_submission { [this] {
        if (sendButton)
            sendButton->setEnabled(m_submission.isReady());
    } };
};
