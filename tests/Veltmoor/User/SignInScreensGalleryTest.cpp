// Renders the sign-in window's screens on a phone and a tablet to PNG files for a look by eye; they land in
// gallery/ beside the test executables, named signin-*.png. Each is also read as a screen reader reads it.
#include "SignInScreensTestSupport.h"

#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "platform/ui/TextField.h"
#include "support/AccessibleTree.h"
#include "support/Gallery.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

using namespace signintest;

namespace {

// The picture, and the screen as a screen reader reads it.
void save(platform::Screen* screen, const QString& name)
{
    testsupport::saveToGallery(screen, name);
    const QStringList found = accessibletree::findings(screen, name);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace

class SignInScreensGallery : public SignInScreensTest
{
};

TEST_F(SignInScreensGallery, ScreensOnPhoneAndTablet)
{
    const QList<std::pair<QString, platform::DeviceProfile>> devices
        = { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
    for (const auto& [device, profile] : devices) {
        SCOPED_TRACE(device.toStdString());
        useDevice(profile);
        show(new LandingViewController);
        save(ui->screen.get(), "signin-landing-" + device + ".png");

        auto* signin = showOnStack<SigninViewController>({ new LandingViewController }, new SigninViewController);
        signin->emailTextField()->setText("ann.lee@example.com");
        signin->passwordTextField()->setText("secret");
        signin->showErrorView("Invalid email or password. Please try again.");
        uitest::ScreenFixture::settle();
        // The banner fades once read; show it as it first appears.
        signin->errorView()->setAlpha(1);
        save(ui->screen.get(), "signin-signin-" + device + ".png");

        auto* signup = showOnStack<SignupViewController>({ new LandingViewController }, new SignupViewController);
        signup->fullNameTextField()->setText("Nora van Dijk");
        signup->emailTextField()->setText("nora@example");
        signup->passwordTextField()->setText("abc");
        signup->fullNameEditingChanged();
        signup->emailEditingChanged();
        signup->passwordEditingChanged();
        save(ui->screen.get(), "signin-signup-" + device + ".png");

        auto* reset = showOnStack<ForgotPasswordViewController>(
            { new LandingViewController, new SigninViewController }, new ForgotPasswordViewController);
        reset->emailAddressTextField()->setText("ann.lee@example.com");
        save(ui->screen.get(), "signin-reset-" + device + ".png");

        showOnStack<ForgotPasswordSuccessResetViewController>(
            { new LandingViewController, new SigninViewController, new ForgotPasswordViewController },
            new ForgotPasswordSuccessResetViewController);
        save(ui->screen.get(), "signin-reset-link-sent-" + device + ".png");
    }
}
