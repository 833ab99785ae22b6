// The profile editor: how a form becomes the update's parts, what the form shows, the save against the
// stand-in read back through "/api/user/show" and the picture address, the failures that must leave the
// user as it was, the photo prompt and camera paths, the header geometry and the keyboard rule.
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/App/PushNotificationsManager.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/LocalImagePicker.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadowBlur.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TextField.h"

#include "support/Gallery.h"
#include "support/LoopbackHttpServer.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QApplication>
#include <QSet>
#include <QPainterPath>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using screentest::topAlert;
using screentest::upperTitle;

void closeAlerts(platform::ViewController* from)
{
    while (AlertController* alert = topAlert(from)) {
        alert->platform::ViewController::dismiss(false);
        uitest::ScreenFixture::settle();
    }
}

// The modal pane of the tablet's shell: where it is and how it moved.
struct ModalShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { viewController->deleteLater(); }
    void hideModalOverlay() override { ++closed; }
    void updateModalFrame(const QRectF& frame) override { frames.append(frame); }
    int closed = 0;
    QList<QRectF> frames;
};

QImage picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString writePicture(const QString& folder, const QImage& image)
{
    const QString path = folder + QStringLiteral("/picked.png");
    EXPECT_TRUE(image.save(path));
    return path;
}

platform::View* shownView(QWidget* screen, const QString& identifier);

class ProfileEditor : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "20" }); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        picker = std::make_shared<platform::services::LocalImagePicker>();
        platform::services::ImagePicker::setShared(picker);
        platform::Keyboard::shared().setFollowsFocus(false);
    }
    void TearDown() override
    {
        editor.clear();
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::services::ImagePicker::setShared(nullptr);
        platform::Keyboard::shared().setFollowsFocus(true);
        StandInScreenTest::TearDown();
    }

    // A fresh account on the stand-in, signed in.
    testsupport::StandInServer::Account signInNew(QJsonObject fields = {})
    {
        static int accounts = 0;
        if (!fields.contains("email"))
            fields["email"] = QStringLiteral("editor%1@example.com").arg(++accounts);
        if (!fields.contains("first_name"))
            fields["first_name"] = "Ann";
        if (!fields.contains("last_name"))
            fields["last_name"] = "Lee";
        if (!fields.contains("role"))
            fields["role"] = "broker";
        account = server->createUser(fields);
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // The record's own picture arrives first, as after any sign-in.
        if (!user->imgURL().isEmpty())
            EXPECT_TRUE(testsupport::waitUntil([&] { return !user->image().isNull(); }));
        return account;
    }

    SettingsViewController* open(const platform::DeviceProfile& device = platform::DeviceProfile::phone())
    {
        ui = std::make_unique<uitest::ScreenFixture>(device);
        DeviceManager::sharedInstance().reset();
        editor = Storyboard::Instantiate::SettingsVC();
        EXPECT_TRUE(editor);
        ui->show(new platform::NavigationController(editor));
        ui->screen->show();
        testsupport::settle({ .events = false });
        return editor;
    }

    QJsonObject shownOnServer() const
    {
        const auto reply = server->request("POST", "/api/user/show", {}, { { "authorization", account.token.toUtf8() } });
        EXPECT_EQ(reply.status, 200);
        QJsonObject answer = reply.json();
        return answer.value("user").isObject() ? answer.value("user").toObject() : answer;
    }

    // SAVE clicked through the window, and its save waited for.
    bool clickSaveAndWait()
    {
        platform::View* save = shownView(ui->screen.get(), QStringLiteral("settingsSave"));
        if (!save)
            return false;
        uitest::click(save);
        return saved();
    }

    bool saved()
    {
        return testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return !editor->isSaving();
        }, 10000);
    }

    std::shared_ptr<platform::services::LocalImagePicker> picker;
    std::unique_ptr<uitest::ScreenFixture> ui;
    QPointer<SettingsViewController> editor;
    testsupport::StandInServer::Account account;
    testsupport::TempDir dir;
};

// ---- The form's parts, as a table of typed forms ----

TEST(ProfileForm, NamesAddressAndCompanyBecomeThePartsInOrder)
{
    auto user = std::make_shared<User>(QJsonObject { { "id", "5" }, { "email", "ann@example.com" }, { "first_name", "Ann" },
        { "last_name", "Lee" }, { "company", "Own Co" } });
    struct Case
    {
        const char* what;
        QString name, email, company;
        QList<QPair<QString, QString>> parts;
    };
    const QList<Case> cases = {
        { "three words with extra spaces keep every word", "  Mary   Ann  van Dyke ", "ann@example.com", "New Co",
            { { "user[first_name]", "Mary" }, { "user[last_name]", "Ann van Dyke" }, { "user[company]", "New Co" } } },
        { "one word clears the last name; the company unchanged stays out", "Cher", "ann@example.com", "Own Co",
            { { "user[first_name]", "Cher" }, { "user[last_name]", "" } } },
        { "a changed address goes trimmed, the name unchanged stays out", "Ann Lee", "  new@example.com ", " Typed Co",
            { { "user[email]", "new@example.com" }, { "user[company]", " Typed Co" } } },
        { "the name as shown with other spaces is unchanged", " Ann   Lee ", "ann@example.com", "Own Co", {} },
        { "only the company", "Ann Lee", "ann@example.com", "", { { "user[company]", "" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = SettingsViewController::formFrom(*user, c.name, c.email, c.company);
        ASSERT_TRUE(std::holds_alternative<SettingsViewController::Form>(read));
        EXPECT_EQ(std::get<SettingsViewController::Form>(read).parameters, c.parts);
    }
    auto bad = SettingsViewController::formFrom(*user, "Ann", "not an address", "");
    ASSERT_TRUE(std::holds_alternative<QString>(bad));
    EXPECT_EQ(std::get<QString>(bad), "Invalid email address");
    // An emptied name is refused, not kept behind a "saved"; a user who never had a name may leave it empty.
    auto emptied = SettingsViewController::formFrom(*user, " \t ", "ann@example.com", "");
    ASSERT_TRUE(std::holds_alternative<QString>(emptied));
    EXPECT_EQ(std::get<QString>(emptied), "Please enter a name");
    auto nameless = std::make_shared<User>(QJsonObject { { "id", "6" }, { "email", "nn@example.com" } });
    auto kept = SettingsViewController::formFrom(*nameless, "", "nn@example.com", "Co");
    ASSERT_TRUE(std::holds_alternative<SettingsViewController::Form>(kept));
    EXPECT_EQ(std::get<SettingsViewController::Form>(kept).parameters,
        (QList<QPair<QString, QString>> { { "user[company]", "Co" } }));

    user->setLoginMethod(LoginMethod::Google);
    auto google = SettingsViewController::formFrom(*user, "Ann", "other@example.com", "");
    for (const auto& part : std::get<SettingsViewController::Form>(google).parameters)
        EXPECT_NE(part.first, "user[email]");
}

TEST(ProfileForm, ThePictureGoesAsJpegOfAtMost1024PixelsASide)
{
    for (const QSize size : { QSize(3000, 1500), QSize(400, 400) }) {
        const QByteArray data = SettingsViewController::uploadData(picture(size.width(), size.height(), Qt::red));
        ASSERT_TRUE(data.startsWith("\xff\xd8"));
        const QImage back = QImage::fromData(data, "JPEG");
        EXPECT_LE(std::max(back.width(), back.height()), 1024);
        EXPECT_EQ(back.width() * size.height(), back.height() * size.width());
    }
}

// ---- The form as it opens ----

TEST_F(ProfileEditor, TheFormShowsTheUserAndNoBrokerageNameInTheCompany)
{
    signInNew();
    auto user = UserManager::sharedManager().currentUser();
    auto brokerage = std::make_shared<Brokerage>(QJsonObject { { "id", "9" }, { "name", "Acme" }, { "display_name", "Acme Homes" } });
    user->setBrokerage(brokerage);
    user->setCompany(std::nullopt);
    open();
    EXPECT_EQ(editor->nameTextField->text(), "Ann Lee");
    EXPECT_EQ(editor->emailTextField->text(), account.email);
    EXPECT_EQ(editor->companyTextField->text(), "");
    EXPECT_EQ(editor->companyTextField->placeholder(), "Company");
    EXPECT_FALSE(editor->userImageView->image().isNull()); // the initials
    // Without a company of their own, leaving the field empty is fine; emptying the name is not.
    EXPECT_TRUE(editor->textFieldShouldEndEditing(editor->companyTextField));
    editor->nameTextField->setText("");
    EXPECT_FALSE(editor->textFieldShouldEndEditing(editor->nameTextField));
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "PLEASE ENTER A NAME");
}

// The darkest grey a field shows, as the window draws it.
int inkOf(QWidget* field)
{
    QWidget* window = field->window();
    const QImage image = window->grab(QRect(field->mapTo(window, QPoint(0, 0)), field->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A company emptied and saved (here one that is also the brokerage's name) comes back after a relaunch as
// an empty field under its label, as every field of the form: an empty field shows what it is for, never a
// value, and in a grey that no field's editable text comes near, so nothing empty reads as filled nor
// anything filled as empty. (The tablet shows the same editor in its modal.)
TEST_F(ProfileEditor, AnEmptyFieldShowsItsLabelInAGreyFarFromAnyFieldsText)
{
    signInNew({ { "company", "Veltmoor Realty" } });
    auto user = UserManager::sharedManager().currentUser();
    user->setBrokerage(std::make_shared<Brokerage>(
        QJsonObject { { "id", "9" }, { "name", "Veltmoor Realty" }, { "display_name", "Veltmoor Realty" } }));
    open();
    editor->companyTextField->setText(QString());
    editor->saveButtonTapped();
    ASSERT_TRUE(saved());
    ASSERT_EQ(upperTitle(topAlert(editor->navigationController())), "SUCCESSFULLY SAVED");
    closeAlerts(editor->navigationController());
    editor.clear();
    ui.reset();
    UserManager::resetSharedForTesting();
    ASSERT_EQ(UserManager::sharedManager().currentUser()->company().value_or("none"), "");
    open();

    struct Case
    {
        const char* field;
        platform::TextField* input;
        QString label;
    };
    const Case cases[] = {
        { "name", editor->nameTextField, "Full name" },
        { "e-mail", editor->emailTextField, "E-mail" },
        { "company", editor->companyTextField, "Company" },
    };
    EXPECT_EQ(editor->companyTextField->text(), "");
    int lightestText = 0;
    QList<int> placeholderInks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.input->placeholder(), c.label);
        const QString kept = c.input->text();
        c.input->setText(QStringLiteral("Veltmoor Realty"));
        testsupport::settle({ .events = false });
        lightestText = std::max(lightestText, inkOf(c.input));
        c.input->setText(QString());
        testsupport::settle({ .events = false });
        placeholderInks << inkOf(c.input);
        c.input->setText(kept);
    }
    for (qsizetype i = 0; i < placeholderInks.size(); ++i) {
        SCOPED_TRACE(cases[i].field);
        EXPECT_LT(placeholderInks.at(i), 250) << "no placeholder drawn";
        // Between black (0) and white (255): a placeholder at least a third of the way lighter than the
        // lightest text of the form.
        EXPECT_GE(placeholderInks.at(i) - lightestText, 85)
            << "placeholder grey " << placeholderInks.at(i) << ", text grey " << lightestText;
    }
}

TEST_F(ProfileEditor, EmptyingACompanyOfTheirOwnIsRefusedAndAGoogleAddressIsReadOnly)
{
    signInNew({ { "company", "Own Co" } });
    UserManager::sharedManager().currentUser()->setLoginMethod(LoginMethod::Google);
    open();
    EXPECT_EQ(editor->companyTextField->text(), "Own Co");
    EXPECT_FALSE(editor->emailTextField->isUserInteractionEnabled());
    EXPECT_EQ(editor->emailTextField->textColor(), QColor(Qt::darkGray)) << "the address it cannot change";
    editor->companyTextField->setText("");
    EXPECT_FALSE(editor->textFieldShouldReturn(editor->companyTextField));
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "PLEASE ENTER A COMPANY");
}

// ---- Saving against the stand-in ----

TEST_F(ProfileEditor, ASaveWithAPickedPictureIsStoredOnBothSidesOnlyOnSuccess)
{
    signInNew();
    open();
    // The editor asks for the current record as it opens; its answer (and the picture it names) first.
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .events = false });
    const std::shared_ptr<User> before = UserManager::sharedManager().currentUser();
    int pictureNotices = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ProfilePictureLoaded, [&](const platform::Notification&) { ++pictureNotices; });

    // The library gives a wide picture; the editor keeps its centred square.
    picker->setTestAnswer(writePicture(dir.path(), picture(1500, 1000, QColor(0x20, 0x90, 0x40))));
    editor->openPicker(platform::services::ImageSource::PhotoLibrary);
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->pendingPicture().has_value(); }));
    EXPECT_EQ(editor->userImageView->image().size(), QSize(1000, 1000));
    EXPECT_TRUE(editor->userDidChangeIcon);
    EXPECT_EQ(pictureNotices, 0); // nothing stored before the save

    editor->nameTextField->setText("  Ann  Marie   Lee ");
    editor->companyTextField->setText("Lee Homes");
    editor->saveButtonTapped();
    EXPECT_TRUE(editor->isSaving());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    editor->saveButtonTapped(); // a second tap while saving sends nothing more
    ASSERT_TRUE(saved());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "SUCCESSFULLY SAVED");
    EXPECT_EQ(pictureNotices, 1);
    EXPECT_FALSE(editor->pendingPicture());

    const std::shared_ptr<User> now = UserManager::sharedManager().currentUser();
    EXPECT_EQ(now->firstName(), "Ann");
    EXPECT_EQ(now->lastName().value_or(""), "Marie Lee");
    EXPECT_EQ(now->company().value_or(""), "Lee Homes");
    EXPECT_EQ(before->firstName(), "Ann");
    EXPECT_EQ(before->lastName().value_or(""), "Lee"); // the old record was never edited
    EXPECT_EQ(now->image().size(), QSize(1000, 1000));

    const QJsonObject shown = shownOnServer();
    EXPECT_EQ(shown.value("first_name").toString(), "Ann");
    EXPECT_EQ(shown.value("last_name").toString(), "Marie Lee");
    EXPECT_EQ(shown.value("company").toString(), "Lee Homes");
    EXPECT_EQ(shown.value("email").toString(), account.email);
    const QString address = shown.value("picture").toString();
    ASSERT_TRUE(address.startsWith(server->rootURL())) << address.toStdString();
    const auto served = server->request("GET", address.mid(server->rootURL().size()));
    ASSERT_EQ(served.status, 200);
    const QImage stored = QImage::fromData(served.body);
    ASSERT_EQ(stored.size(), QSize(1000, 1000));
    const QColor middle = stored.pixelColor(500, 500);
    EXPECT_NEAR(middle.green(), 0x90, 8);
    EXPECT_NEAR(middle.red(), 0x20, 8);
}

// The control the layout shows for an identifier, as a display shows it.
platform::View* shownView(QWidget* screen, const QString& identifier)
{
    for (platform::View* view : screen->findChildren<platform::View*>())
        if (view->accessibilityIdentifier() == identifier && view->isVisible())
            return view;
    return nullptr;
}

// A last name or a company emptied in the form reaches the service as empty, so the next load (here a
// refresh, then the editor opened again after a relaunch) shows it empty rather than bringing the old
// value back under a "saved" alert.
TEST_F(ProfileEditor, AnEmptiedLastNameOrCompanyIsSavedEmptyAndStaysEmptyAfterAFreshLoad)
{
    signInNew({ { "company", "Own Co" } });
    open();
    ASSERT_EQ(editor->nameTextField->text(), "Ann Lee");
    uitest::click(editor->nameTextField);
    testsupport::settle({ .events = false });
    ASSERT_TRUE(editor->nameTextField->isEditing());
    QTest::keyClick(uitest::windowHandleOf(editor->nameTextField), Qt::Key_A, Qt::ControlModifier);
    uitest::type(editor->nameTextField, "Cher");
    EXPECT_EQ(editor->nameTextField->text(), "Cher");
    // The company of their own, emptied while the field still has the keyboard.
    editor->companyTextField->setText(QString());
    ASSERT_TRUE(clickSaveAndWait());
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "SUCCESSFULLY SAVED");

    const QJsonObject shown = shownOnServer();
    EXPECT_EQ(shown.value("first_name").toString(), "Cher");
    EXPECT_EQ(shown.value("last_name"), QJsonValue(QString()));
    EXPECT_EQ(shown.value("company"), QJsonValue(QString()));

    closeAlerts(editor->navigationController());
    editor.clear();
    ui.reset();
    auto& manager = UserManager::sharedManager();
    manager.refreshCurrentUser();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const auto user = manager.currentUser();
        return user && user->lastName() == QString() && user->company() == QString();
    }));
    UserManager::resetSharedForTesting();
    open();
    EXPECT_EQ(editor->nameTextField->text(), "Cher");
    EXPECT_EQ(editor->companyTextField->text(), "");
}

// The same account on another device: its save reaches the editor when it opens and, while it is open, with
// the user-record push (code 7) for the fields not yet touched; a save here sends only what was changed here,
// so it never puts back what the other device changed.
TEST_F(ProfileEditor, AnotherDevicesChangeIsTakenUpAndNeverUndone)
{
    signInNew({ { "company", "Own Co" } });
    // The other device, with the same account's token: the service's record changes, this device's not.
    auto otherDeviceSaves = [&](const QList<QPair<QString, QString>>& fields) {
        std::optional<bool> done;
        APIClient::sharedClient().updateUser(*UserManager::sharedManager().currentUser(), std::nullopt, std::nullopt,
            fields, [&](APIResponse<bool> answer) { done = answer.isSuccess(); });
        ASSERT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    };
    otherDeviceSaves({ { "user[first_name]", "Beth" }, { "user[last_name]", "Lee" } });
    ASSERT_EQ(UserManager::sharedManager().currentUser()->firstName(), "Ann");
    open();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return editor->nameTextField->text() == "Beth Lee";
    }));

    // The name typed here, then the other device changes the company and the push comes: the untouched
    // company takes it, the typed name stays.
    uitest::click(editor->nameTextField);
    testsupport::settle({ .events = false });
    QTest::keyClick(uitest::windowHandleOf(editor->nameTextField), Qt::Key_A, Qt::ControlModifier);
    uitest::type(editor->nameTextField, "Cara Lee");
    otherDeviceSaves({ { "user[company]", "Tablet Co" } });
    PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "7" } });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .events = false });
        return editor->companyTextField->text() == "Tablet Co";
    }));
    EXPECT_EQ(editor->nameTextField->text(), "Cara Lee");

    // The other device changes the company again and no push comes; this save changes the name only: the company stays
    // the other device's.
    otherDeviceSaves({ { "user[company]", "Later Co" } });
    ASSERT_TRUE(clickSaveAndWait());
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "SUCCESSFULLY SAVED");
    const QJsonObject shown = shownOnServer();
    EXPECT_EQ(shown.value("first_name").toString(), "Cara");
    EXPECT_EQ(shown.value("company").toString(), "Later Co");
}

// What the editor says of a save against what the service then holds, edit by edit, typed as a user types:
// "SUCCESSFULLY SAVED" only when the account holds what the form shows; a refusal keeps the account as it
// was and the typing as it was typed.
TEST_F(ProfileEditor, SavedMeansStoredAndEveryEditThatCannotBeStoredSaysWhy)
{
    struct Case
    {
        const char* what;
        QString name, company;
        QString told; // the alert's title
        QString firstName, lastName, storedCompany; // what the service holds afterwards
    };
    const Case cases[] {
        { "a new name", "Bea Ray", "Own Co", "SUCCESSFULLY SAVED", "Bea", "Ray", "Own Co" },
        { "one word", "Cher", "Own Co", "SUCCESSFULLY SAVED", "Cher", "", "Own Co" },
        { "a new company", "Ann Lee", "Ray & Co", "SUCCESSFULLY SAVED", "Ann", "Lee", "Ray & Co" },
        { "the name emptied", "", "Own Co", "PLEASE ENTER A NAME", "Ann", "Lee", "Own Co" },
        { "the name emptied with a new company", "", "Other Co", "PLEASE ENTER A NAME", "Ann", "Lee", "Own Co" },
        { "a name of blanks", "   ", "Own Co", "PLEASE ENTER A NAME", "Ann", "Lee", "Own Co" },
        // Past the service's bound: said before anything is sent, as the tag editor says its own.
        { "a 300-character name", QString(300, u'n'), "Own Co",
            "A NAME CAN HAVE UP TO 254 CHARACTERS; THIS ONE HAS 300. PLEASE SHORTEN IT.", "Ann", "Lee", "Own Co" },
        { "a 300-character company", "Ann Lee", QString(300, u'c'), "A COMPANY NAME CAN HAVE UP TO 254 CHARACTERS; THIS ONE HAS 300. PLEASE SHORTEN IT.",
            "Ann", "Lee", "Own Co" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signInNew({ { "company", "Own Co" } });
        open();
        // The name last: SAVE is clicked while it still has the keyboard, as the user did.
        for (platform::TextField* field : { editor->companyTextField.data(), editor->nameTextField.data() }) {
            uitest::click(field);
            testsupport::settle({ .events = false });
            ASSERT_TRUE(field->isEditing());
            QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Delete);
            const QString text = field == editor->nameTextField.data() ? c.name : c.company;
            if (!text.isEmpty())
                uitest::type(field, text);
            ASSERT_EQ(field->text(), text);
        }
        platform::View* save = shownView(ui->screen.get(), QStringLiteral("settingsSave"));
        ASSERT_TRUE(save);
        uitest::click(save);
        ASSERT_TRUE(saved());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return topAlert(editor->navigationController()) != nullptr;
        }));
        EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), c.told);
        // One alert says it: the field's own check and the save's do not both speak.
        QSet<AlertController*> alerts;
        QList<platform::ViewController*> starts { editor->navigationController() };
        starts << editor->navigationController()->childViewControllers();
        for (platform::ViewController* start : starts)
            for (platform::ViewController* next = start->presentedViewController(); next; next = next->presentedViewController())
                if (auto* alert = qobject_cast<AlertController*>(next); alert && !alert->isBeingDismissed())
                    alerts.insert(alert);
        EXPECT_EQ(alerts.size(), 1);
        const QJsonObject shown = shownOnServer();
        EXPECT_EQ(shown.value("first_name").toString(), c.firstName);
        EXPECT_EQ(shown.value("last_name").toString(), c.lastName);
        EXPECT_EQ(shown.value("company").toString(), c.storedCompany);
        const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
        EXPECT_EQ(user->firstName(), c.firstName);
        EXPECT_EQ(user->company(), c.storedCompany);
        // What was typed stays in the form either way.
        EXPECT_EQ(editor->nameTextField->text(), c.name);
        EXPECT_EQ(editor->companyTextField->text(), c.company);
        closeAlerts(editor->navigationController());
        // The next case's screen replaces this one once no field has the keyboard.
        platform::TextInput::endEditing(editor->view(), true);
        testsupport::settle({ .events = false });
        editor.clear();
        ui.reset();
    }
}

// Every answer that writes the signed-in user, its token or its archive, held back by the stand-in while
// the user signs out or someone else signs in: when it lands it writes nothing, so nobody is signed back in
// and the one who signed in meanwhile stays, with their own token, also after a relaunch.
TEST_F(ProfileEditor, AnAnswerThatLandsAfterASignOutOrAnotherSignInWritesNothing)
{
    enum class Meanwhile { signOut, otherSignsIn };
    struct Completion
    {
        const char* what;
        bool signedInFirst; // the request is sent for a signed-in user (else by a visitor signing in)
        std::function<QString()> path; // what the stand-in holds back
        std::function<void()> start;
        std::function<bool()> landed;
    };
    QPointer<SigninViewController> signin;
    std::shared_ptr<User> first;
    auto answered = [this](const QString& path) {
        for (const QString& crumb : crashReporter->breadcrumbs)
            if (crumb.startsWith("Receiving") && crumb.contains(path))
                return true;
        return false;
    };
    const QList<Completion> completions = {
        { "profile save", true, [] { return QStringLiteral("/api/user/update"); },
            [&] {
                open();
                editor->nameTextField->setText("Late Name");
                editor->saveButtonTapped();
                EXPECT_TRUE(editor->isSaving());
            },
            [&] { return editor && !editor->isSaving(); } },
        { "refresh", true, [] { return QStringLiteral("/api/user/show"); },
            [] { UserManager::sharedManager().refreshCurrentUser(); }, [&] { return answered("/api/user/show"); } },
        { "picture address", true,
            [&] { return QStringLiteral("/api/users/") + account.id + QStringLiteral("/image_url"); },
            [] { UserManager::sharedManager().fetchUpdatedProfilePicture(); }, [&] { return answered("/image_url"); } },
        { "sign-in", false, [] { return QStringLiteral("/accounts/sign_in"); },
            [&] {
                ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
                DeviceManager::sharedInstance().reset();
                signin = new SigninViewController;
                ui->show(new platform::NavigationController(signin));
                signin->emailTextField()->setText(account.email);
                signin->passwordTextField()->setText("late-secret-1");
                signin->login();
                EXPECT_TRUE(signin->isRequestRunning());
            },
            [&] { return signin && !signin->isRequestRunning(); } },
    };
    int round = 0;
    const auto storedToken = [] {
        return platform::CredentialStore::standard().read(
            UserManager::credentialService(), UserManager::credentialAccount());
    };
    for (const Completion& c : completions) {
        for (const Meanwhile meanwhile : { Meanwhile::signOut, Meanwhile::otherSignsIn }) {
            SCOPED_TRACE(testing::Message()
                << c.what << (meanwhile == Meanwhile::signOut ? ", signed out" : ", another signs in"));
            ++round;
            account = server->createUser(
                { { "email", QStringLiteral("late%1@example.com").arg(round) }, { "password", "late-secret-1" },
                    { "first_name", "Ann" }, { "last_name", "Lee" }, { "role", "broker" } });
            if (c.signedInFirst) {
                // Without a picture address of its own, so that a late one would show on it.
                QJsonObject record = account.user;
                record.remove("picture");
                first = std::make_shared<User>(record);
                first->setAuthToken(account.token);
                UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(first);
            }
            crashReporter->breadcrumbs.clear();
            server->holdAnswers(c.path());
            c.start();
            std::shared_ptr<User> other;
            QString otherToken;
            if (meanwhile == Meanwhile::signOut) {
                UserManager::sharedManager().logoutCurrentUser();
            } else {
                const auto second = server->createUser({ { "email", QStringLiteral("other%1@example.com").arg(round) },
                    { "first_name", "Otto" }, { "role", "broker" } });
                other = std::make_shared<User>(second.user);
                other->setAuthToken(second.token);
                otherToken = second.token;
                UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(other);
            }
            ASSERT_TRUE(server->waitUntilHeld(c.path()));
            server->liftFault(c.path());
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    testsupport::settle({ .events = false });
                    return c.landed();
                },
                15000));
            server->clearFaults();
            testsupport::settle({ .events = false });

            if (meanwhile == Meanwhile::signOut) {
                EXPECT_EQ(UserManager::sharedManager().currentUser(), nullptr);
                EXPECT_FALSE(storedToken());
                EXPECT_FALSE(platform::PreferenceStore::standard().dataValue(UserManager::storageKey()));
            } else {
                EXPECT_EQ(UserManager::sharedManager().currentUser(), other);
                EXPECT_EQ(storedToken().value_or(QString()), otherToken);
                UserManager::resetSharedForTesting();
                ASSERT_TRUE(UserManager::sharedManager().currentUser());
                EXPECT_EQ(UserManager::sharedManager().currentUser()->email(), other->email());
                EXPECT_EQ(UserManager::sharedManager().currentUser()->authToken(), otherToken);
            }
            if (first)
                EXPECT_TRUE(first->imgURL().isEmpty()) << first->imgURL().toStdString();

            if (editor)
                closeAlerts(editor->navigationController());
            editor.clear();
            signin.clear();
            ui.reset();
            first.reset();
            UserManager::sharedManager().purgeCurrentUser();
        }
    }
}

TEST_F(ProfileEditor, ATakenAddressIsRefusedAndLeavesTheUserAsItWasEverywhere)
{
    const auto other = server->createUser({ { "email", "taken@example.com" }, { "first_name", "Tom" }, { "role", "user" } });
    signInNew();
    open();
    const QImage shownBefore = UserManager::sharedManager().currentUser()->image();
    picker->setTestAnswer(writePicture(dir.path(), picture(300, 300, Qt::blue)));
    editor->openPicker(platform::services::ImageSource::PhotoLibrary);
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->pendingPicture().has_value(); }));
    editor->nameTextField->setText("Someone Else");
    editor->emailTextField->setText("taken@example.com");
    editor->saveButtonTapped();
    ASSERT_TRUE(saved());
    AlertController* alert = topAlert(editor->navigationController());
    EXPECT_EQ(upperTitle(alert), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
    // The service's reason says what to change.
    EXPECT_EQ(alert->message().value_or(QString()).toUpper(), "ANOTHER ACCOUNT HAS THIS E-MAIL ADDRESS");
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    EXPECT_EQ(user->firstName(), "Ann");
    EXPECT_EQ(user->email(), account.email);
    EXPECT_EQ(user->image().isNull(), shownBefore.isNull());
    const QJsonObject shown = shownOnServer();
    EXPECT_EQ(shown.value("first_name").toString(), "Ann");
    EXPECT_EQ(shown.value("email").toString(), account.email);
    // What was typed and picked stays for another try.
    EXPECT_EQ(editor->emailTextField->text(), "taken@example.com");
    EXPECT_TRUE(editor->pendingPicture());
    Q_UNUSED(other);
}

TEST_F(ProfileEditor, AnInvalidAddressSendsNothingAndAFailedRequestChangesNothing)
{
    signInNew();
    open();
    editor->nameTextField->setText("Changed Name");
    editor->emailTextField->setText("nope");
    editor->saveButtonTapped();
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "INVALID EMAIL ADDRESS");
    EXPECT_EQ(UserManager::sharedManager().currentUser()->firstName(), "Ann");
    closeAlerts(editor->navigationController());

    server->setFault("/api/user/update", { { "status", 500 } });
    editor->emailTextField->setText(account.email);
    editor->saveButtonTapped();
    ASSERT_TRUE(saved());
    server->clearFaults();
    EXPECT_EQ(upperTitle(topAlert(editor->navigationController())), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
    EXPECT_EQ(UserManager::sharedManager().currentUser()->firstName(), "Ann");
    EXPECT_EQ(shownOnServer().value("first_name").toString(), "Ann");
}

// The parts as they go: no query items, the picture first and only when one was picked since the last
// successful save, then the text parts; initials never go up.
TEST_F(ProfileEditor, ThePictureGoesOnlyWhenPickedAndThePartsKeepTheirOrder)
{
    signInNew();
    testsupport::LoopbackHttpServer recording;
    recording.answer(200, QByteArray("{\"email\": \"") + account.email.toUtf8() + "\"}");
    APIClient::setRootURL(recording.rootURL());
    open();
    // The saves only: the editor also asks for the current record as it opens and after each save.
    auto saves = [&] {
        QList<testsupport::LoopbackHttpServer::Request> found;
        for (const auto& request : recording.requests)
            if (request.target == "/api/user/update")
                found.append(request);
        return found;
    };
    editor->saveButtonTapped();
    ASSERT_TRUE(saved());
    ASSERT_EQ(saves().size(), 1);
    EXPECT_FALSE(saves()[0].body.contains("name=\"user[picture]\""));
    // Nothing was changed: nothing of the record goes back.
    EXPECT_FALSE(saves()[0].body.contains("name=\"user[first_name]\""));
    EXPECT_FALSE(saves()[0].body.contains("name=\"user[company]\""));
    closeAlerts(editor->navigationController());

    picker->setTestAnswer(writePicture(dir.path(), picture(200, 200, Qt::red)));
    editor->openPicker(platform::services::ImageSource::PhotoLibrary);
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->pendingPicture().has_value(); }));
    editor->nameTextField->setText("Ann Leigh");
    editor->companyTextField->setText("Other Co");
    editor->saveButtonTapped();
    ASSERT_TRUE(saved());
    ASSERT_EQ(saves().size(), 2);
    const QByteArray body = saves()[1].body;
    const QList<QByteArray> order
        = { "name=\"user[picture]\"", "name=\"user[first_name]\"", "name=\"user[last_name]\"", "name=\"user[company]\"" };
    qsizetype at = -1;
    for (const QByteArray& part : order) {
        const qsizetype next = body.indexOf(part);
        EXPECT_GT(next, at) << part.toStdString();
        at = next;
    }
    EXPECT_TRUE(body.contains("Content-Type: image/jpeg"));
    closeAlerts(editor->navigationController());
    editor->saveButtonTapped(); // the picture went with the last success: not again
    ASSERT_TRUE(saved());
    ASSERT_EQ(saves().size(), 3);
    EXPECT_FALSE(saves()[2].body.contains("name=\"user[picture]\""));
}

// ---- The photo prompt and the camera ----

TEST_F(ProfileEditor, ThePhotoPromptAndTheCameraPaths)
{
    signInNew();
    open();
    editor->imageContainerOverlayButtonTapped();
    AlertController* prompt = topAlert(editor->navigationController());
    EXPECT_EQ(upperTitle(prompt), "SELECT A NEW PHOTO");
    EXPECT_EQ(screentest::actionTitles(prompt), QStringList({ "CAMERA", "LIBRARY", "CANCEL" }));
    EXPECT_TRUE(editor->imagePicker()->allowsEditing);
    closeAlerts(editor->navigationController());

    using Status = platform::services::CameraAuthorizationStatus;
    struct Case
    {
        bool camera;
        Status status;
        QString alert; // empty: the picker opens
    };
    const QList<Case> cases = {
        { false, Status::authorized, "NO CAMERA IS AVAILABLE ON THIS DEVICE" },
        { true, Status::denied, "VISIT IPHONE SETTINGS TO ENABLE VELTMOOR TO USE YOUR CAMERA" },
        { true, Status::restricted, "" },
        { true, Status::notDetermined, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert.toStdString());
        picker->setCameraForTesting(c.camera, c.status);
        picker->setTestAnswer(std::nullopt); // the user cancels in the picker
        editor->openPicker(platform::services::ImageSource::Camera);
        AlertController* alert = topAlert(editor->navigationController());
        if (c.alert.isEmpty()) {
            EXPECT_FALSE(alert);
            EXPECT_TRUE(editor->imagePicker()->isPresented());
            testsupport::settle({ .events = false });
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), "UNABLE TO ACCESS CAMERA");
            EXPECT_EQ(alert->message().value_or("").toUpper(), c.alert);
            closeAlerts(editor->navigationController());
        }
        EXPECT_FALSE(editor->pendingPicture());
    }
}

// ---- Geometry, tilt and keyboard ----

TEST_F(ProfileEditor, TheHeaderGeometryAndTiltEffects)
{
    signInNew();
    open();
    struct Case
    {
        double width, diameter, overlay, arc;
    };
    for (const Case c : { Case { 375, 150, 120, 1125 }, Case { 390, 156, 124.8, 1170 } }) {
        editor->view()->setFrame(QRectF(0, 0, c.width, 700));
        editor->view()->layoutIfNeeded();
        testsupport::settle({ .events = false });
        EXPECT_DOUBLE_EQ(editor->userIconDiameter, c.diameter);
        EXPECT_DOUBLE_EQ(editor->transparentOverlayHeight, c.overlay);
        EXPECT_DOUBLE_EQ(editor->headerArcOverlayDiameter, c.arc);
        EXPECT_DOUBLE_EQ(editor->userImageView->cornerRadius(), c.diameter / 2);
    }
    EXPECT_FALSE(editor->headerArcOverlayBorder->clipsToBounds());
    EXPECT_DOUBLE_EQ(editor->headerArcOverlayBorder->shadowOpacity(), 0.15);
    ASSERT_EQ(editor->motionEffects().size(), 2);
    EXPECT_EQ(editor->motionEffects()[0].first, "headerBackground");
    EXPECT_EQ(editor->motionEffects()[0].second.group.size(), 2);
    EXPECT_DOUBLE_EQ(editor->motionEffects()[0].second.group[0].minimumRelativeValue, 5);
    EXPECT_DOUBLE_EQ(editor->motionEffects()[0].second.group[0].maximumRelativeValue, -5);
    EXPECT_EQ(editor->motionEffects()[1].first, "headerArcOverlayBorder");
}

// The arc's shadow is cast by the part of its circle that stands on the screen: the picture is the one the
// whole circle's shadow gave, and a second opening of the editor, on either device, blurs no large shadow
// anew (the whole circle's, three screens wide, was too large to be kept, and each opening blurred it).
TEST_F(ProfileEditor, TheArcsShadowLooksAsTheWholeCirclesAndIsBlurredOnce)
{
    for (const auto& device : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SCOPED_TRACE(device.model.toStdString());
        signInNew();
        open(device);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        const QImage cast = ui->screen->grab().toImage();
        QPainterPath circle;
        circle.addEllipse(QRectF(QPointF(0, 0), editor->headerArcOverlayBorder->frame().size()));
        editor->headerArcOverlayBorder->setShadowPath(circle);
        const QImage whole = ui->screen->grab().toImage();
        ASSERT_EQ(cast.size(), whole.size());
        int differing = 0;
        for (int y = 0; y < cast.height(); ++y) {
            for (int x = 0; x < cast.width(); ++x) {
                const QRgb a = cast.pixel(x, y), b = whole.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);

        editor.clear();
        ui.reset();
        open(device);
        const qint64 blurred = platform::shadowPixelsBlurred();
        const QImage again = ui->screen->grab().toImage();
        // The small shadows of pictures are blurred at every paint; none as large as the screen is.
        EXPECT_LT(platform::shadowPixelsBlurred() - blurred, qint64(again.width()) * again.height() / 4);
        editor.clear();
        ui.reset();
    }
}

TEST_F(ProfileEditor, TheKeyboardRuleOnPhoneAndTablet)
{
    signInNew();
    for (const auto& device : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        ModalShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        open(device);
        const bool phone = DeviceManager::sharedInstance().iPhone();
        const double screenHeight = DeviceManager::sharedInstance().screenHeight();
        const double formBottom = editor->formContainerView->frame().bottom();
        const double viewTop = editor->view()->frame().top();
        auto notify = [&](double keyboardY) {
            editor->keyboardWillChangeFrame({ { platform::Keyboard::animationDurationKey, 0.25 },
                { platform::Keyboard::animationCurveKey, 7 },
                { platform::Keyboard::frameEndKey, QRectF(0, keyboardY, 390, 300) } });
        };
        notify(viewTop + formBottom - 100); // the keyboard's top 100 points above the form's bottom
        EXPECT_DOUBLE_EQ(editor->scrollViewTopConstraint, -144);
        notify(viewTop + formBottom + 50); // below the form: no change
        EXPECT_DOUBLE_EQ(editor->scrollViewTopConstraint, -144);
        notify(screenHeight); // leaving
        EXPECT_DOUBLE_EQ(editor->scrollViewTopConstraint, 0);
        editor->keyboardWillChangeFrame({ { platform::Keyboard::animationCurveKey, 7 } }); // incomplete: nothing
        EXPECT_DOUBLE_EQ(editor->scrollViewTopConstraint, 0);
        if (phone) {
            EXPECT_TRUE(shell.frames.isEmpty());
        } else {
            const QRectF settings = UIConstants::iPad::Modal::Settings::Frame;
            ASSERT_EQ(shell.frames.size(), 3);
            EXPECT_EQ(shell.frames[0],
                UIConstants::iPad::Modal::KeyboardAdjustedFrame(settings, QRectF(0, viewTop + formBottom - 100, 390, 300)));
            EXPECT_EQ(shell.frames[2], settings);
        }
        NavigationManager::sharedInstance().setContainer(nullptr);
        editor.clear();
        ui.reset();
    }
}

// ---- Leaving, and the two ways on ----

TEST_F(ProfileEditor, TheSeguesGiveTheResetScreenTheAddressAndThePageTheBundledTerms)
{
    signInNew();
    open();
    editor->showResetPassword();
    testsupport::settle({ .events = false });
    auto* reset = qobject_cast<ForgotPasswordViewController*>(editor->navigationController()->topViewController());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->forceEmail.value_or(""), account.email);
    editor->navigationController()->popViewController(false);
    testsupport::settle({ .events = false });
    editor->showTerms();
    testsupport::settle({ .events = false });
    auto* terms = qobject_cast<WebViewViewController*>(editor->navigationController()->topViewController());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->screenTitle.value_or(""), "TERMS AND PRIVACY");
    EXPECT_TRUE(terms->nsurlToLoad.toString().endsWith("termsAndPrivacy.html")) << terms->nsurlToLoad.toString().toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return terms->hasFinishedLoading(); }));
    EXPECT_FALSE(terms->lastLoadFailed());
    EXPECT_TRUE(terms->pageView()->toPlainText().contains("Privacy"));
}

TEST_F(ProfileEditor, OnTheTabletBackAndCancelCloseTheModal)
{
    signInNew();
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    open(platform::DeviceProfile::tablet());
    editor->backButtonTapped();
    EXPECT_EQ(shell.closed, 1);
    editor->cancel();
    EXPECT_EQ(shell.closed, 2);
}

// A name or a company typed and not saved goes only when the user says so, on both devices: the bar's back
// (the phone's chevron, the tablet's X) asks "DISCARD CHANGES?"; CANCEL keeps the editor and the typing,
// DISCARD closes it. A form left as it opened, or as it was just saved, closes at once.
TEST_F(ProfileEditor, BackWithANameOrACompanyTypedAsksBeforeItDropsThem)
{
    signInNew();
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    // The editor's stack presented over a screen of the device, as the account panel presents it on the phone.
    const auto openOver = [&](bool tablet) {
        editor.clear();
        // The screen before goes first: its going puts the phone's profile back.
        ui.reset();
        if (tablet) {
            // The tablet's editor is the shell's modal: its stack stands on its own.
            open(platform::DeviceProfile::tablet());
            return;
        }
        ui = std::make_unique<uitest::ScreenFixture>(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        auto* base = new platform::ViewController;
        ui->show(base);
        ui->screen->show();
        editor = Storyboard::Instantiate::SettingsVC();
        ASSERT_TRUE(editor);
        base->present(new platform::NavigationController(editor), false);
        testsupport::settle({ .events = false });
    };
    for (const bool tablet : { false, true }) {
        for (const bool company : { false, true }) {
            SCOPED_TRACE(std::string(tablet ? "tablet" : "phone") + (company ? ", the company" : ", the name"));
            shell.closed = 0;
            openOver(tablet);
            ASSERT_TRUE(editor);
            QPointer<platform::NavigationController> stack(editor->navigationController());
            ASSERT_TRUE(stack);
            const auto back = [&] {
                const QList<platform::View*> left = stack->navigationBar()->leftButtonViews();
                ASSERT_FALSE(left.isEmpty());
                uitest::click(left.first());
                testsupport::settle({ .events = false });
            };
            const auto closed = [&] {
                return testsupport::waitUntil([&] {
                    testsupport::settle({ .events = false });
                    return tablet ? shell.closed >= 1 : (!stack || !stack->presentingViewController());
                }, 5000);
            };
            platform::TextField* field = company ? editor->companyTextField : editor->nameTextField;
            uitest::click(field);
            testsupport::settle({ .events = false });
            uitest::type(field, QStringLiteral(" Jr"));
            const QString typed = field->text();
            back();
            AlertController* asked = topAlert(editor);
            ASSERT_TRUE(asked) << "the typing was dropped without a question";
            EXPECT_EQ(upperTitle(asked), QStringLiteral("DISCARD CHANGES?"));
            screentest::clickAlertButton(asked, QStringLiteral("CANCEL"));
            testsupport::settle({ .events = false });
            EXPECT_EQ(shell.closed, 0);
            ASSERT_TRUE(editor);
            EXPECT_EQ(field->text(), typed);
            back();
            asked = topAlert(editor);
            ASSERT_TRUE(asked);
            screentest::clickAlertButton(asked, QStringLiteral("DISCARD"));
            EXPECT_TRUE(closed());
            // Untouched, it goes at once.
            shell.closed = 0;
            openOver(tablet);
            stack = editor->navigationController();
            back();
            EXPECT_FALSE(topAlert(editor));
            EXPECT_TRUE(closed());
        }
    }
}

// What the screen draws in front at `point` (screen coordinates): the front-most visible view of its windows
// there, whether or not it takes touches (the progress HUD passes them through, yet covers what lies below).
QWidget* drawnInFrontAt(QWidget* parent, const QPoint& point, bool windowsOnly = false)
{
    const QObjectList children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow() || !child->isVisible() || !child->geometry().contains(point))
            continue;
        if (windowsOnly && !qobject_cast<platform::Window*>(child))
            continue;
        if (auto* view = qobject_cast<platform::View*>(child); view && view->alpha() < 0.01)
            continue;
        QWidget* deeper = drawnInFrontAt(child, point - child->pos());
        return deeper ? deeper : child;
    }
    return nullptr;
}

// Whether `alert` is what the screen draws in front at the middle of its panel.
bool alertInFront(platform::Screen* screen, AlertController* alert)
{
    platform::View* panel = alert ? alert->viewIfLoaded() : nullptr;
    if (!panel || !panel->isVisible())
        return false;
    QWidget* front = drawnInFrontAt(screen, panel->mapTo(screen, panel->rect().center()), true);
    return front && (front == panel || panel->isAncestorOf(front));
}

// The progress HUD belongs to the work it shows: a save that the stand-in holds back still takes the HUD down
// when it ends after the editor has gone (the panel closed, or the user logged out), on both devices. And an
// alert stands above the HUD, whether it comes while the HUD is up or the HUD comes while it is.
TEST_F(ProfileEditor, TheProgressHUDEndsWithTheSaveAfterTheEditorWentAndStaysUnderAlerts)
{
    ZarHUD& hud = ZarHUD::sharedHUD();
    for (const bool phone : { true, false }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        const platform::DeviceProfile device
            = phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet();
        ModalShell shell;
        if (!phone)
            NavigationManager::sharedInstance().setContainer(&shell);
        signInNew();
        open(device);
        server->setFault("/api/user/update", { { "delay_ms", 60000 } });
        platform::View* save = shownView(ui->screen.get(), QStringLiteral("settingsSave"));
        ASSERT_TRUE(save);
        uitest::click(save);
        testsupport::settle({ .events = false });
        ASSERT_TRUE(editor->isSaving());
        ASSERT_TRUE(hud.isVisible());

        // An alert that comes while the HUD is up is drawn over it.
        AlertController* question = Constants::Alert(QStringLiteral("Are you sure?"), QString(), QStringLiteral("OK"));
        editor->navigationController()->present(question, false);
        testsupport::settle({ .events = false });
        EXPECT_TRUE(alertInFront(ui->screen.get(), question));
        closeAlerts(editor->navigationController());

        // The editor goes while its save runs; the answer then comes.
        ui->show(new platform::ViewController);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return !editor;
        }));
        EXPECT_TRUE(hud.isVisible()) << "the save still runs";
        server->clearFaults();
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                testsupport::settle({ .events = false });
                return !hud.isVisible();
            },
            10000))
            << "the HUD outlived the save it showed";

        // A HUD that comes while an alert is up stays under it.
        AlertController* later = Constants::Alert(QStringLiteral("Log out?"), QString(), QStringLiteral("OK"));
        ui->window->rootViewController()->present(later, false);
        testsupport::settle({ .events = false });
        ZarHUD::Hold progress = hud.showWhile(std::nullopt);
        testsupport::settle({ .events = false });
        ASSERT_TRUE(hud.isVisible());
        EXPECT_TRUE(alertInFront(ui->screen.get(), later));
        progress.reset();
        closeAlerts(ui->window->rootViewController());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .events = false });
            return !hud.isVisible();
        }));
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        UserManager::sharedManager().purgeCurrentUser();
    }
}

// ---- The editor's pictures, on both devices (gallery/profile-editor-*.png) ----

TEST_F(ProfileEditor, GalleryPictures)
{
    for (const auto& device : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        signInNew();
        ui = std::make_unique<uitest::ScreenFixture>(device);
        DeviceManager::sharedInstance().reset();
        const bool phone = DeviceManager::sharedInstance().iPhone();
        const QString suffix = phone ? "-phone.png" : "-tablet.png";
        editor = Storyboard::Instantiate::SettingsVC();
        auto* navigation = new platform::NavigationController(editor);
        platform::ViewController* shown = navigation;
        if (!phone) {
            // As the shell shows it: a modal in the settings frame over the dimmed panes.
            auto* host = new platform::ViewController;
            host->view()->setBackgroundColor(QColor(0x55, 0x55, 0x5a));
            host->addChild(navigation);
            host->view()->addSubview(navigation->view());
            navigation->view()->setFrame(UIConstants::iPad::Modal::Settings::Frame);
            navigation->didMove(host);
            shown = host;
        }
        ui->show(shown);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle({ .events = false });
        auto save = [&](const QString& name) {
            EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
            testsupport::saveToGallery(ui->screen.get(), name + suffix, { .events = false });
        };
        save("profile-editor");

        editor->keyboardWillChangeFrame({ { platform::Keyboard::animationDurationKey, 0.0 },
            { platform::Keyboard::animationCurveKey, 7 },
            { platform::Keyboard::frameEndKey, QRectF(0, DeviceManager::sharedInstance().screenHeight() - 300, 1366, 300) } });
        editor->nameTextField->setFocus();
        save("profile-editor-keyboard");
        editor->keyboardWillChangeFrame({ { platform::Keyboard::animationDurationKey, 0.0 },
            { platform::Keyboard::animationCurveKey, 7 },
            { platform::Keyboard::frameEndKey, QRectF(0, DeviceManager::sharedInstance().screenHeight(), 1366, 300) } });

        editor->imageContainerOverlayButtonTapped();
        save("profile-editor-photo-prompt");
        closeAlerts(navigation);

        editor->emailTextField->setText("not an address");
        editor->saveButtonTapped();
        save("profile-editor-invalid-email");
        closeAlerts(navigation);
        editor->emailTextField->setText(account.email);

        server->setFault("/api/user/update", { { "status", 500 } });
        editor->saveButtonTapped();
        ASSERT_TRUE(saved());
        server->clearFaults();
        save("profile-editor-save-failed");
        closeAlerts(navigation);

        editor->nameTextField->setText("Ann Marie Lee");
        editor->saveButtonTapped();
        ASSERT_TRUE(saved());
        save("profile-editor-saved");
        closeAlerts(navigation);
        editor.clear();
        ui.reset();
    }
}

} // namespace
