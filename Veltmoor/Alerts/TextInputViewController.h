#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/App/ModalViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

class AlertController;
class TextInputViewController;

// Receives the one answer of a text input screen; it then removes the screen.
class TextInputViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~TextInputViewControllerDelegate() = default;
    virtual void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) = 0;
    virtual void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description)
        = 0;
};

// Asks for a short title and, where wanted, a longer description, and hands them to its delegate on Save. Save
// is refused with an alert when the title is blank, or, for an e-mail address, when it is not one. On a phone the
// creating screen embeds it over its own view and the button row follows the keyboard; on a tablet it is either
// the shell's text-input modal, whose frame moves up above the keyboard, or embedded like on the phone.
class TextInputViewController : public platform::ViewController,
                                public platform::TextFieldDelegate,
                                public platform::TextViewDelegate,
                                public ModalViewController
{
    Q_OBJECT

public:
    enum class TextInputType { shortText, longText, doubleText };
    enum class ValidationType { email };

    explicit TextInputViewController(QObject* parent = nullptr);
    ~TextInputViewController() override;

    // Set by the creating screen before the view loads.
    TextInputType textInputType = TextInputType::shortText;
    std::optional<QString> textFieldPlaceholder;
    std::optional<QString> textViewPlaceholder = QStringLiteral("Message");
    QString emptySaveErrorMessage = QStringLiteral("You have to provide an expression in your text area");
    std::optional<ValidationType> validationType;
    // On a tablet: whether keyboard changes move the modal's frame.
    bool presentedInModal = true;
    // The confirming button's title: what the answer is for (a name is saved, a recipient is sent to).
    QString saveButtonTitle = QStringLiteral("SAVE");

    static constexpr double fadeAnimationDuration = 0.3;
    static constexpr double positionAnimationDuration = 0.6;
    static constexpr double delayBetweenAnimations = 0.15;

    // Not owned; the delegate outlives the screen or clears itself.
    TextInputViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextInputViewControllerDelegate* delegate) { m_delegate = delegate; }

    platform::Button* cancelButton() const { return m_cancelButton; }
    platform::Button* saveButton() const { return m_saveButton; }
    platform::TextField* textField() const { return m_textField; }
    platform::TextView* textView() const { return m_textView; }
    platform::View* textFieldContainer() const { return m_textFieldContainer; }
    platform::View* textViewContainer() const { return m_textViewContainer; }
    platform::Label* textViewDefaultLabel() const { return m_textViewDefaultLabel; }
    // How far the title area is held from its resting place (0 once the entrance has run).
    double textFieldOffset() const { return m_textFieldOffset; }
    // How far the button row is lifted from the bottom, following the keyboard on a phone.
    double buttonContainerBottomInset() const { return m_buttonContainerBottomInset; }

    void cancelButtonTapped();
    void saveButtonTapped();
    // The alert to show instead of saving `text`, or null.
    AlertController* validateInput(const QString& text) const;
    // Hands the answer to the delegate: saved with `text`, or cancelled without one.
    void dismiss(const std::optional<QString>& text = std::nullopt);
    // The tablet shell's overlay was tapped: the screen leaves and the delegate hears a cancel.
    void cancel() override;
    // Escape on a hardware keyboard: its CANCEL, as a tap on it.
    bool performEscapeKeyCommand() override;

    void startEntranceAnimation();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);

    bool textFieldShouldReturn(platform::TextField* field) override;
    void textViewDidBeginEditing(platform::TextView* view) override;
    void textViewDidChange(platform::TextView* view) override;
    void textViewDidEndEditing(platform::TextView* view) override;

Q_SIGNALS:
    // On a tablet with presentedInModal: the frame the shell should give its current modal.
    void modalFrameShouldChange(const QRectF& frame);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    class RootView;
    void layoutRoot();
    void coverFloatingControls();
    void uncoverFloatingControls();
    void configureTextFields();
    void configureNotifications();
    void updateDefaultLabel();
    bool isPhone() const;

    platform::DelegateRef<TextInputViewControllerDelegate> m_delegate;
    platform::View* m_textFieldContainer = nullptr;
    platform::View* m_textViewContainer = nullptr;
    platform::View* m_buttonContainer = nullptr;
    platform::TextField* m_textField = nullptr;
    platform::View* m_textFieldUnderline = nullptr;
    platform::TextView* m_textView = nullptr;
    platform::Label* m_textViewDefaultLabel = nullptr;
    platform::Button* m_cancelButton = nullptr;
    platform::Button* m_saveButton = nullptr;
    double m_textFieldOffset = 0;
    double m_buttonContainerBottomInset = 0;
    double m_textViewHeight = 0;
    // The screen whose floating controls stepped aside for this prompt while it is up.
    QPointer<platform::ViewController> m_floatingControlsOwner;
};
