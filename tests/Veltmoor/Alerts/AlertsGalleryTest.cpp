// Renders every kind of alert on a phone and a tablet screen to PNG files for a look by eye; they land in
// gallery/ beside the test executables, named alerts-*.png.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Views/DialogViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <functional>

namespace {

// A screen with something on it, so the dimming shows.
platform::ViewController* backdrop()
{
    // Builds a plain controller with its content placed by fixed frames, so the same backdrop sits
    // behind the phone and the tablet pictures whatever the screen size.
    auto* screen = new platform::ViewController;
    auto* label = new platform::Label(QStringLiteral("Listings near you"));
    label->setFont(QFont(label->font().family(), 22));
    label->setFrame(QRectF(20, 80, 340, 40));
    screen->view()->setBackgroundColor(QColor(236, 240, 241));
    screen->view()->addSubview(label);
    // Six cards, 110 apart and 90 high, leave gaps of 20: row 0 starts at 140 and row 5 at 690,
    // ending at 780. Even rows are green and odd rows blue.
    for (int row = 0; row < 6; ++row) {
        auto* card = new platform::View;
        card->setBackgroundColor(row % 2 ? QColor(52, 152, 219) : QColor(46, 204, 113));
        card->setFrame(QRectF(20, 140 + row * 110, 340, 90));
        screen->view()->addSubview(card);
    }
    return screen;
}

// Shows the backdrop on a fresh screen of the given profile, presents what make() returns over it
// and saves the result under name. make is a factory rather than a finished alert because the
// alert has to be built after the fixture is up and the backdrop is shown.
void render(const platform::DeviceProfile& profile, const QString& name, const std::function<AlertController*()>& make)
{
    // Puts the picture's name into any failure reported below, since one test renders many
    // pictures.
    SCOPED_TRACE(qPrintable(name));
    uitest::ScreenFixture fixture(profile);
    platform::ViewController* root = backdrop();
    fixture.show(root);
    AlertController* alert = make();
    root->present(alert, true);
    testsupport::settle({ .events = false, .passes = 1 });
    // Lays the alert out before the screen is saved, so no pending layout is missing from the
    // picture.
    alert->view()->layoutIfNeeded();
    testsupport::saveToGallery(fixture.screen.get(), name);
}

// Makes an action from a title and a style alone. No handler is passed, as these buttons are drawn
// and not pressed.
std::shared_ptr<AlertAction> action(const QString& title, AlertActionStyle style)
{
    return std::make_shared<AlertAction>(title, style);
}

// Builds an empty alert in the look the app's own alerts share. The style is set here, so callers
// add just their actions and text fields before returning it to render().
AlertController* appAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertController(title, message, AlertControllerStyle::alert);
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    return alert;
}

} // namespace

// Saves six pictures for each of two devices, twelve in all. It compares nothing itself; the
// result is judged by looking at the files.
TEST(AlertsGallery, AlertsOnPhoneAndTablet)
{
    // The first half of each pair goes into the file name, so the phone's first picture is
    // alerts-one-button-phone.png. A name shared by both devices would let the second picture
    // replace the first.
    const QList<std::pair<QString, platform::DeviceProfile>> devices
        = { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
    for (const auto& [device, profile] : devices) {
        // Constants::Alert takes the title, the message and the button text in one call, so this
        // picture needs no action() of its own.
        render(profile, "alerts-one-button-" + device + ".png",
            [] { return Constants::Alert("Saved", "Your search was saved to your account.", "OK"); });
        render(profile, "alerts-two-buttons-" + device + ".png", [] {
            // With two buttons, destructive marks the way out and preferred the main answer, even
            // where the main answer deletes something.
            auto* alert = appAlert("Delete this search?", "You will stop getting updates for it.");
            alert->addAction(action("Cancel", AlertActionStyle::destructive));
            alert->addAction(action("Delete", AlertActionStyle::preferred));
            return alert;
        });
        render(profile, "alerts-three-buttons-" + device + ".png", [] {
            // Two normal actions and a destructive one, with none preferred, so the picture shows
            // an alert without a main button.
            auto* alert = appAlert("Share listing", "How would you like to share this listing with your client?");
            alert->addAction(action("E-mail", AlertActionStyle::normal));
            alert->addAction(action("Message", AlertActionStyle::normal));
            alert->addAction(action("Not now", AlertActionStyle::destructive));
            return alert;
        });
        render(profile, "alerts-text-fields-" + device + ".png", [] {
            // The configuration handlers set nothing but placeholders and no text is typed, so the
            // fields appear empty with their hints showing.
            auto* alert = appAlert("Sign in", "Enter the e-mail and password of your account.");
            alert->addTextFieldWithConfigurationHandler(
                [](platform::TextField* field) { field->setPlaceholder(QStringLiteral("E-mail")); });
            alert->addTextFieldWithConfigurationHandler(
                [](platform::TextField* field) { field->setPlaceholder(QStringLiteral("Password")); });
            alert->addAction(action("Cancel", AlertActionStyle::destructive));
            alert->addAction(action("Sign in", AlertActionStyle::preferred));
            return alert;
        });
        render(profile, "alerts-sheet-" + device + ".png", [] {
            // The sheet gets a style made for actionSheet in place of the shared alert style that
            // appAlert() sets. Its four actions cover the normal, destructive and preferred looks.
            auto* sheet = new AlertController(QStringLiteral("Sort listings"),
                QStringLiteral("Choose the order of the results"), AlertControllerStyle::actionSheet);
            sheet->setVisualStyle(std::make_shared<VLVisualStyle>(AlertControllerStyle::actionSheet));
            sheet->addAction(action("Price", AlertActionStyle::normal));
            sheet->addAction(action("Newest", AlertActionStyle::normal));
            sheet->addAction(action("Remove sort", AlertActionStyle::destructive));
            sheet->addAction(action("Cancel", AlertActionStyle::preferred));
            return sheet;
        });
        render(profile, "alerts-sheet-default-style-" + device + ".png", [] {
            // No title, no message and no setVisualStyle() call: the picture shows the look a
            // sheet has when its creator chooses none.
            auto* sheet = new AlertController(std::nullopt, std::nullopt, AlertControllerStyle::actionSheet);
            sheet->addAction(action("Take photo", AlertActionStyle::normal));
            sheet->addAction(action("Choose from library", AlertActionStyle::normal));
            sheet->addAction(action("Cancel", AlertActionStyle::preferred));
            return sheet;
        });
    }
}

TEST(AlertsGallery, TextInputAndDialogScreens)
{
    const QList<std::pair<QString, platform::DeviceProfile>> devices
        = { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
    // Each pass has its own fixture and backdrop, so nothing from the phone's screens is left when
    // the tablet's are drawn.
    for (const auto& [device, profile] : devices) {
        SCOPED_TRACE(qPrintable(device));
        uitest::ScreenFixture fixture(profile);
        // DeviceManager is one shared object that does not take its size from the fixture here, so
        // it is given the profile's portrait size before the screens under test are built.
        DeviceManager::sharedInstance().setScreenWidth(profile.portraitSize.width());
        DeviceManager::sharedInstance().setScreenHeight(profile.portraitSize.height());
        platform::ViewController* root = backdrop();
        fixture.show(root);
        auto* input = new TextInputViewController(root);
        // The type and the placeholder are set before view() is first asked for, so they are in
        // place when the view is built.
        input->textInputType = TextInputViewController::TextInputType::doubleText;
        input->textFieldPlaceholder = QStringLiteral("Save search as...");
        // Embedding goes in steps: add the child controller, give its view a frame, add the view,
        // then report the move with didMove(). On a tablet the view takes the fixed modal frame,
        // on a phone the whole of the parent's bounds.
        root->addChild(input);
        if (profile.idiom == platform::UserInterfaceIdiom::pad)
            input->view()->setFrame(UIConstants::iPad::Modal::TextInput::Frame.value());
        else
            input->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(input->view());
        input->didMove(root);
        testsupport::settle({ .events = false, .passes = 1 });
        input->textField()->setText(QStringLiteral("Upper East Side, 2 bedrooms"));
        testsupport::saveToGallery(fixture.screen.get(), "alerts-text-input-" + device + ".png");

        // Takes the input screen's view away so the dialog is drawn over the bare backdrop.
        input->view()->removeFromSuperview();
        DialogViewController dialog;
        root->view()->addSubview(dialog.view());
        auto* note = new platform::Label(QStringLiteral("See the new market reports for your neighbourhood?"));
        // Zero means no line limit, as in UIKit, so the question can wrap inside its 260 wide
        // frame.
        note->setNumberOfLines(0);
        note->setTextAlignment(platform::TextAlignment::Center);
        note->setFrame(QRectF(20, 20, 260, 44));
        dialog.mainView()->addSubview(note);
        // The note was added by hand after the dialog's view was in place. Marking the view first
        // makes layoutIfNeeded() do a pass now, before the picture is taken.
        dialog.view()->setNeedsLayout();
        dialog.view()->layoutIfNeeded();
        testsupport::saveToGallery(fixture.screen.get(), "alerts-dialog-" + device + ".png");
        // The dialog is a local object and is destroyed at the end of this pass, before the
        // fixture. Its view leaves the backdrop first.
        dialog.view()->removeFromSuperview();
    }
}
