#pragma once

#include "Veltmoor/Extension/FormLeaving.h"

#include "Veltmoor/Account/LandscapeUIImagePickerController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextField.h"

#include <QHash>
#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>
#include <variant>

class User;
namespace platform {
class BarButtonItem;
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace platform

// The profile editor: the user's name, e-mail address, company and picture, saved in one multipart
// update. It edits a copy of the signed-in user; the user, its archive and its stored picture change
// only when the service has accepted the save, so a rejected or failed save leaves them as they were.
// Opened from the account panel: over it on the phone (with a fade), as a modal of the tablet's shell.
class SettingsViewController : public VeltmoorViewController,
                               public ModalViewController,
                               public platform::TextFieldDelegate,
                               public ImagePickerControllerDelegate
{
    Q_OBJECT

public:
    explicit SettingsViewController(QObject* parent = nullptr);
    ~SettingsViewController() override;

    // ---- Outlets, made with the view ----
    QPointer<platform::View> headerArcOverlayBorder;
    QPointer<platform::View> headerArcOverlay;
    QPointer<platform::ImageView> userImageView;
    QPointer<platform::View> userImageWhiteBackground;
    QPointer<platform::View> userImageGrayBackground;
    QPointer<platform::ScrollView> scrollView;
    double scrollViewTopConstraint = 0;
    QPointer<platform::TextField> nameTextField;
    QPointer<platform::TextField> emailTextField;
    QPointer<platform::TextField> companyTextField;
    QPointer<platform::Button> resetPasswordButton;
    QPointer<platform::View> formContainerView;
    QPointer<platform::Button> termsButton;
    QPointer<platform::ImageView> headerBackground;
    QPointer<platform::Button> imageContainerOverlayButton;
    double transparentOverlayHeight = 0;
    double userIconDiameter = 0;
    double headerArcOverlayDiameter = 0;

    // The account panel that opened the editor; set on the phone only.
    QPointer<platform::ViewController> parentVC;
    // A picture was picked since the view loaded or since the phone's account button was last rebuilt.
    bool userDidChangeIcon = false;
    LandscapeUIImagePickerController* imagePicker() const { return m_imagePicker; }

    // The picture picked since the last successful save, which the next save sends; none otherwise.
    const std::optional<QImage>& pendingPicture() const { return m_pendingPicture; }
    bool isSaving() const { return m_saving; }
    platform::BarButtonItem* saveButton() const { return m_saveButton; }

    // The tilt effects installed on the header, by the view they belong to.
    const QList<QPair<QString, MotionEffectExtension::MotionEffect>>& motionEffects() const { return m_motionEffects; }

    // The parts of one save, in the order they go: first name, last name, e-mail (when changed),
    // company. Empty when the form is rejected (a bad address).
    struct Form
    {
        QList<QPair<QString, QString>> parameters;
        QString firstName;
        std::optional<QString> lastName;
        bool nameChanged = false;
        std::optional<QString> email;
        QString company;
    };
    // Reads the form against `user`, the record as the editor last took it: only what differs from it goes
    // (the name as one text, the company), so that a save never sends back a value this device did not
    // change over another device's change. The reason when it cannot be sent.
    static std::variant<Form, QString> formFrom(
        const User& user, const QString& name, const QString& email, const QString& company);
    // The most characters the service keeps of a name or a company: a longer one is said before it is sent.
    static constexpr int maximumNameLength = 254;
    // The picture as it goes up: at most 1,024 pixels a side, JPEG at quality 0.85.
    static QByteArray uploadData(const QImage& picture);

    void configureNavBar();
    void configureMotionEffect();
    void backButtonTapped(QObject* sender = nullptr);
    void saveButtonTapped(QObject* sender = nullptr);
    void emailButtonTapped(QObject* sender = nullptr);
    void imageContainerOverlayButtonTapped(QObject* sender = nullptr);
    void requestCameraAccessPrompt();
    void dismissKeyboard(QObject* sender = nullptr);
    void fillFormElementsWithCurrentUserData();
    // The current record again (another device may have changed it): each field still showing what the
    // editor put in takes the record's value; a field the user has edited keeps the edit.
    void refillUntouchedFields();
    void configureNotifications();
    // The keyboard rule, from a keyboard-will-change-frame notification's user info.
    void keyboardWillChangeFrame(const QVariantMap& userInfo);
    // The camera or the library, after the photo prompt.
    void openPicker(platform::services::ImageSource source);
    // The two ways on from the form: the reset screen and the terms.
    void showResetPassword();
    void showTerms();

    void cancel() override;
    bool textFieldShouldEndEditing(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;
    void textFieldDidEndEditing(platform::TextField* field, EndReason reason) override;
    void imagePickerControllerDidFinishPickingImage(LandscapeUIImagePickerController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(LandscapeUIImagePickerController* picker) override;
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    int supportedOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

private:
    // The form's way out once nothing typed is to be kept.
    void leave();
    void keepFilledForm();
    FormLeaving::Baseline m_typed;
    bool confirmTextFieldDismissal(platform::TextField* field);
    void layoutForm();
    void presentAlert(platform::ViewController* alert);
    void saveFinished(std::shared_ptr<User> edited, const std::optional<QString>& failure);
    void setSaving(bool saving);

    LandscapeUIImagePickerController* m_imagePicker = nullptr;
    QPointer<platform::BarButtonItem> m_saveButton;
    std::optional<QImage> m_pendingPicture;
    bool m_saving = false;
    QList<QPair<QString, MotionEffectExtension::MotionEffect>> m_motionEffects;
    QList<platform::View*> m_underlines;
    // What the editor last put in each field, by field: a field whose text still equals it is untouched.
    QHash<platform::TextField*, QString> m_filledTexts;
};
