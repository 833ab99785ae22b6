#include "Veltmoor/Account/SettingsViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Text.h"

#include "platform/core/FileLocations.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QPainterPath>
#include <QBuffer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString showTermsSegue = QStringLiteral("ShowTermsAndPrivacy");

void registerSegues()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& registry = platform::SegueRegistry::shared();
    platform::SegueDefinition reset;
    reset.kind = platform::SegueKind::show;
    reset.destination = [] { return static_cast<platform::ViewController*>(new ForgotPasswordViewController); };
    registry.registerSegue<SettingsViewController>(Constants::SegueIdentifier::ShowPassword, reset);
    platform::SegueDefinition terms;
    terms.kind = platform::SegueKind::show;
    terms.destination = [] { return static_cast<platform::ViewController*>(new WebViewViewController); };
    registry.registerSegue<SettingsViewController>(showTermsSegue, terms);
}

platform::TextField* formField(const QString& placeholder, const QString& identifier, QWidget* parent)
{
    auto* field = new platform::TextField(parent);
    field->setPlaceholder(placeholder);
    field->setFont(Constants::Fonts::semiBoldFont(15));
    field->setAccessibilityIdentifier(identifier);
    field->setBorderStyle(platform::TextField::BorderStyle::none);
    return field;
}

platform::Button* linkButton(const QString& title, const QString& identifier, QWidget* parent)
{
    auto* button = new platform::Button(title, platform::Button::Type::system, parent);
    button->setTitleFont(Constants::Fonts::semiBoldFont(12));
    button->setTitleColor(Constants::Colors::tradewindColor());
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

SettingsViewController::SettingsViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , m_imagePicker(new LandscapeUIImagePickerController(this))
{
    registerSegues();
    // A name, an address or a company typed and not saved goes only when the user says so.
    FormLeaving::guard(this, [this] { return !m_saving && m_typed.changed(); });
}

SettingsViewController::~SettingsViewController() = default;

void SettingsViewController::loadView()
{
    auto* root = new AuthScreenStyle::LayoutView([this] { layoutForm(); });
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("SettingsViewController"));
    platform::Accessibility::setName(root, QStringLiteral("SETTINGS"));
    scrollView = new platform::ScrollView(root);
    platform::View* content = scrollView->contentView();

    headerBackground = new platform::ImageView(content);
    headerBackground->setBackgroundColor(Constants::Colors::tunaColor());
    headerArcOverlayBorder = new platform::View(content);
    headerArcOverlayBorder->setBackgroundColor(Qt::white);
    headerArcOverlay = new platform::View(content);
    headerArcOverlay->setBackgroundColor(Qt::white);
    userImageGrayBackground = new platform::View(content);
    userImageGrayBackground->setBackgroundColor(QColor(0xd8, 0xd8, 0xdc));
    userImageWhiteBackground = new platform::View(content);
    userImageWhiteBackground->setBackgroundColor(Qt::white);
    userImageView = new platform::ImageView(content);
    userImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    userImageView->setAccessibilityIdentifier(QStringLiteral("settingsPicture"));
    imageContainerOverlayButton = new platform::Button(platform::Button::Type::custom, content);
    imageContainerOverlayButton->setAccessibilityIdentifier(QStringLiteral("settingsPictureButton"));
    platform::Accessibility::setName(imageContainerOverlayButton, QStringLiteral("Change photo"));
    imageContainerOverlayButton->addTarget(platform::ControlEvent::touchUpInside,
        [this](platform::Control* sender) { imageContainerOverlayButtonTapped(sender); }, this);

    formContainerView = new platform::View(content);
    nameTextField = formField(QStringLiteral("Full name"), QStringLiteral("settingsName"), formContainerView);
    emailTextField = formField(QStringLiteral("E-mail"), QStringLiteral("settingsEmail"), formContainerView);
    emailTextField->setKeyboardType(platform::KeyboardType::emailAddress);
    companyTextField = formField(QStringLiteral("Company"), QStringLiteral("settingsCompany"), formContainerView);
    for (platform::TextField* field : { nameTextField.data(), emailTextField.data(), companyTextField.data() }) {
        field->setDelegate(this);
        auto* underline = new platform::View(formContainerView);
        underline->setBackgroundColor(QColor(0xdd, 0xdd, 0xe0));
        m_underlines.append(underline);
    }
    resetPasswordButton = linkButton(QStringLiteral("RESET PASSWORD"), QStringLiteral("settingsResetPassword"), formContainerView);
    termsButton = linkButton(QStringLiteral("TERMS AND PRIVACY"), QStringLiteral("settingsTerms"), formContainerView);
    resetPasswordButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { showResetPassword(); }, this);
    termsButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { showTerms(); }, this);
    setView(root);
}

void SettingsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("SettingsViewController")));
    fillFormElementsWithCurrentUserData();
    keepFilledForm();
    configureNavBar();
    configureNotifications();
    configureMotionEffect();
    userDidChangeIcon = false;
    // The record this device holds may be older than another device's save: the editor asks for the
    // current one, and the fields not yet touched take it when it comes.
    UserManager::sharedManager().refreshCurrentUser();
}

void SettingsViewController::fillFormElementsWithCurrentUserData()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user)
        return;
    // Every value the user can edit is drawn black, far from the placeholders' light grey, so a filled
    // field never reads as an empty one nor an empty one as filled; the grey is kept for the address a
    // Google account cannot change here.
    emailTextField->setText(user->email());
    m_filledTexts[emailTextField] = emailTextField->text();
    emailTextField->setTextColor(user->loginMethod() == LoginMethod::Google ? Qt::darkGray : Qt::black);
    nameTextField->setTextColor(Qt::black);
    QString name = user->firstName();
    if (const std::optional<QString> last = user->lastName(); last && !last->isEmpty())
        name += u' ' + *last;
    nameTextField->setText(name);
    m_filledTexts[nameTextField] = nameTextField->text();
    // The user's own company is the value. Without one the field is empty under its label: neither the
    // brokerage's name (which a save would write into the user's own record) nor a hint of it (which,
    // often the very name the user just emptied, reads as the old value kept).
    const std::optional<QString> company = user->company();
    if (company && !company->isEmpty())
        companyTextField->setText(*company);
    m_filledTexts[companyTextField] = companyTextField->text();
    companyTextField->setTextColor(Qt::black);
    QImage picture = user->image();
    if (picture.isNull()) {
        if (const std::optional<QString> initials = user->initials())
            picture = ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), *initials);
        else
            picture = UIImage::named(QStringLiteral("guest_user")).value_or(QImage());
    }
    userImageView->setImage(picture);
    if (user->loginMethod() == LoginMethod::Google)
        emailTextField->setUserInteractionEnabled(false);
}

void SettingsViewController::refillUntouchedFields()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user || !nameTextField || !emailTextField || !companyTextField)
        return;
    QString name = user->firstName();
    if (const std::optional<QString> last = user->lastName(); last && !last->isEmpty())
        name += u' ' + *last;
    const std::pair<platform::TextField*, QString> values[] { { nameTextField.data(), name },
        { emailTextField.data(), user->email() }, { companyTextField.data(), user->company().value_or(QString()) } };
    // Whatever the user typed over stays as typed; the picture stays as it shows. A form nothing was typed
    // into stays one that is left without a question.
    const bool typed = m_typed.changed();
    for (const auto& [field, value] : values) {
        if (field->text() != m_filledTexts.value(field))
            continue;
        m_filledTexts[field] = value;
        if (field->text() == value)
            continue;
        // The field he stands in keeps his caret where it was (the line editor puts it after a text it is
        // given): a push changes what the form shows, never where he types.
        const bool editing = field->isFirstResponder();
        const qsizetype caret = field->selectedRange().location;
        field->setText(value);
        if (editing)
            field->setSelectedRange(platform::TextRange { std::min<qsizetype>(caret, value.size()), 0 });
    }
    if (!typed)
        keepFilledForm();
}

void SettingsViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    item->setTitleView(UIViewExtension::navigationBarViewWithTitle(QStringLiteral("SETTINGS")));
    QPointer<SettingsViewController> self(this);
    const bool phone = DeviceManager::sharedInstance().iPhone();
    const QImage back = UIImage::named(phone ? QStringLiteral("chevronLeft") : QStringLiteral("x")).value_or(QImage());
    auto* backItem = new platform::BarButtonItem(QIcon(QPixmap::fromImage(back)), platform::BarButtonItem::Style::done, [self] {
        if (self)
            self->backButtonTapped();
    });
    backItem->setAccessibilityIdentifier(QStringLiteral("settingsBack"));
    platform::Accessibility::setName(backItem, phone ? QStringLiteral("Back") : QStringLiteral("Close"));
    item->setLeftBarButtonItem(backItem);
    m_saveButton = new platform::BarButtonItem(QStringLiteral("SAVE"), platform::BarButtonItem::Style::done, [self] {
        if (self)
            self->saveButtonTapped();
    });
    m_saveButton->setAccessibilityIdentifier(QStringLiteral("settingsSave"));
    platform::TextAttributes saveTitle;
    saveTitle.font = UIFont::named(Constants::Fonts::GloberKernedSemiBold, 10).value_or(UIFont::semiBoldFont(10));
    saveTitle.baselineOffset = -0.5;
    m_saveButton->setTitleTextAttributes(saveTitle, platform::ControlState::normal);
    item->setRightBarButtonItem(m_saveButton);
}

void SettingsViewController::configureMotionEffect()
{
    m_motionEffects = {
        { QStringLiteral("headerBackground"), MotionEffectExtension::bidirectionalShift(UIConstants::TiltEffectMaxStrength) },
        { QStringLiteral("headerArcOverlayBorder"), MotionEffectExtension::shadowShift(UIConstants::TiltEffectMaxStrength) },
    };
}

void SettingsViewController::configureNotifications()
{
    QPointer<SettingsViewController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Constants::NotificationKey::DidRefreshCurrentUser, [self](const platform::Notification&) {
            // A save on its way keeps the form as it was sent; its answer speaks for it.
            if (self && !self->m_saving)
                self->refillUntouchedFields();
        });
    // Another device's new picture (its push, code 4) shows here too, unless one picked here waits to be
    // saved: that one stays as it shows.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Constants::NotificationKey::ProfilePictureLoaded, [self](const platform::Notification&) {
            if (!self || self->m_pendingPicture || self->m_saving || !self->userImageView)
                return;
            const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
            if (user && !user->image().isNull())
                self->userImageView->setImage(user->image());
        });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Keyboard::willChangeFrameNotification, [self](const platform::Notification& notification) {
            if (self)
                self->keyboardWillChangeFrame(notification.userInfo);
        });
}

void SettingsViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
}

void SettingsViewController::layoutForm()
{
    platform::View* root = view();
    const QRectF bounds = root->bounds();
    const double width = bounds.width();
    // The header: a picture two-fifths of the screen wide on an arc of a circle three screens wide.
    userIconDiameter = width / 2.5;
    transparentOverlayHeight = userIconDiameter / 1.25;
    headerArcOverlayDiameter = 3 * width;
    // Below the navigation bar, raised while the keyboard covers the form.
    const double top = safeAreaInsets().top + scrollViewTopConstraint;
    scrollView->setFrame(QRectF(0, top, width, bounds.height() - top));
    const double pictureCentre = transparentOverlayHeight + 16;
    const double headerHeight = pictureCentre + userIconDiameter / 2 + 24;
    headerBackground->setFrame(QRectF(-8, -8, width + 16, headerHeight + 16));
    const QRectF arc((width - headerArcOverlayDiameter) / 2, pictureCentre, headerArcOverlayDiameter, headerArcOverlayDiameter);
    headerArcOverlayBorder->setFrame(arc.adjusted(-2, -2, 2, 2));
    headerArcOverlay->setFrame(arc);
    const double d = userIconDiameter;
    userImageGrayBackground->setFrame(QRectF(width / 2 - d / 2 - 6, pictureCentre - d / 2 - 6, d + 12, d + 12));
    userImageWhiteBackground->setFrame(QRectF(width / 2 - d / 2 - 4, pictureCentre - d / 2 - 4, d + 8, d + 8));
    userImageView->setFrame(QRectF(width / 2 - d / 2, pictureCentre - d / 2, d, d));
    imageContainerOverlayButton->setFrame(userImageView->frame());
    for (platform::View* circle : { static_cast<platform::View*>(userImageView.data()), userImageWhiteBackground.data(),
             userImageGrayBackground.data(), headerArcOverlay.data(), headerArcOverlayBorder.data() })
        UIViewExtension::makeCircular(circle);
    headerArcOverlayBorder->setClipsToBounds(false);
    headerArcOverlayBorder->setShadowColor(Qt::black);
    headerArcOverlayBorder->setShadowOpacity(0.15);
    // The arc's shadow is cast by a path, so it is blurred once per size rather than at every frame of
    // the progress card over the editor; and by the top of the circle alone, across the screen's width
    // with a margin the blur does not reach across: the rest of the circle's outline lies off the screen,
    // and what its shadow casts inwards lies under the arc's white. The whole circle, three screens wide,
    // was a shadow of several megabytes, too large to be shared, blurred anew at every opening.
    const double radius = headerArcOverlayBorder->frame().width() / 2;
    const double margin = 4 * std::ceil(headerArcOverlayBorder->shadowRadius()) + 16;
    const double half = std::min(radius, width / 2 + margin);
    const double depth = std::min(2 * radius, radius - std::sqrt(std::max(0.0, radius * radius - half * half)) + margin);
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), headerArcOverlayBorder->frame().size()));
    QPainterPath onScreen;
    onScreen.addRect(QRectF(radius - half, 0, 2 * half, depth));
    headerArcOverlayBorder->setShadowPath(circle.intersected(onScreen));

    const double formWidth = std::min(width - 48, 420.0);
    const double left = (width - formWidth) / 2;
    double y = 0;
    const QList<platform::TextField*> fields { nameTextField.data(), emailTextField.data(), companyTextField.data() };
    for (int i = 0; i < fields.size(); ++i) {
        fields[i]->setFrame(QRectF(0, y, formWidth, 44));
        if (i < m_underlines.size())
            m_underlines[i]->setFrame(QRectF(0, y + 44, formWidth, 1));
        y += 56;
    }
    resetPasswordButton->setFrame(QRectF(0, y + 8, formWidth / 2, 36));
    termsButton->setFrame(QRectF(formWidth / 2, y + 8, formWidth / 2, 36));
    formContainerView->setFrame(QRectF(left, headerHeight + 8, formWidth, y + 52));
    scrollView->setContentSize(QSizeF(width, formContainerView->frame().bottom() + 24));
    // The header sits outside the scroll view's clipping at its top edge; the scroll view clips the rest.
    headerArcOverlayBorder->lower();
    headerBackground->lower();
}

int SettingsViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

// ---- Leaving a field ----

bool SettingsViewController::confirmTextFieldDismissal(platform::TextField* field)
{
    if (field->text().isEmpty()) {
        const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
        const std::optional<QString> company = user ? user->company() : std::nullopt;
        // A company may stay empty, unless the user is about to empty a company of their own.
        if (field == companyTextField && company && !company->isEmpty()) {
            presentAlert(Constants::Alert(QStringLiteral("Please enter a company"), QString(), QStringLiteral("OK")));
            return false;
        }
        if (field == nameTextField) {
            presentAlert(Constants::Alert(QStringLiteral("Please enter a name"), QString(), QStringLiteral("OK")));
            return false;
        }
    }
    return true;
}

bool SettingsViewController::textFieldShouldEndEditing(platform::TextField* field)
{
    return confirmTextFieldDismissal(field);
}

bool SettingsViewController::textFieldShouldReturn(platform::TextField* field)
{
    if (!confirmTextFieldDismissal(field))
        return false;
    field->resignFirstResponder();
    return true;
}

void SettingsViewController::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    field->setNeedsLayout();
    field->layoutIfNeeded();
}

void SettingsViewController::dismissKeyboard(QObject*)
{
    platform::TextInput::endEditing(view(), false);
}

void SettingsViewController::emailButtonTapped(QObject*) { }

void SettingsViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    if (platform::TextInput* input = platform::TextInput::current(); input && view()->isAncestorOf(dynamic_cast<QWidget*>(input)))
        input->resignFirstResponder();
}

// ---- Saving ----

std::variant<SettingsViewController::Form, QString> SettingsViewController::formFrom(
    const User& user, const QString& name, const QString& email, const QString& company)
{
    Form form;
    form.firstName = user.firstName();
    form.lastName = user.lastName();
    // First word the first name, the rest the last name; one word clears the last name.
    const QString cleaned = utils::stringWithoutExtraWhiteSpace(name);
    // An emptied name cannot be stored (the account keeps one) and must not pass for a saved change.
    if (cleaned.isEmpty() && !user.firstName().trimmed().isEmpty())
        return QStringLiteral("Please enter a name");
    QString held = user.firstName();
    if (const std::optional<QString> last = user.lastName(); last && !last->isEmpty())
        held += u' ' + *last;
    if (!cleaned.isEmpty() && cleaned != utils::stringWithoutExtraWhiteSpace(held)) {
        const qsizetype space = cleaned.indexOf(u' ');
        form.firstName = space < 0 ? cleaned : cleaned.left(space);
        const QString rest = space < 0 ? QString() : cleaned.mid(space + 1);
        form.lastName = rest.isEmpty() ? std::nullopt : std::optional<QString>(rest);
        form.nameChanged = true;
        form.parameters.append({ QStringLiteral("user[first_name]"), form.firstName });
        form.parameters.append({ QStringLiteral("user[last_name]"), rest });
    }
    // A name or company past the service's bound would be refused whatever the user tried again: the bound is
    // said before anything is sent, and the typing stays to be shortened.
    const auto tooLong = [](const QString& what, const QString& text) -> std::optional<QString> {
        const int length = platform::text::graphemeCount(text);
        if (length <= maximumNameLength)
            return std::nullopt;
        return QStringLiteral("%1 can have up to %2 characters; this one has %3. Please shorten it.")
            .arg(what)
            .arg(maximumNameLength)
            .arg(length);
    };
    if (const std::optional<QString> problem = tooLong(QStringLiteral("A name"), cleaned))
        return *problem;
    if (const std::optional<QString> problem = tooLong(QStringLiteral("A company name"), company.trimmed()))
        return *problem;
    const QString address = utils::stringWithoutWhiteSpace(email);
    if (!utils::isValidEmail(address))
        return QStringLiteral("Invalid email address");
    if (address != user.email() && user.loginMethod() != LoginMethod::Google) {
        form.email = address;
        form.parameters.append({ QStringLiteral("user[email]"), address });
    }
    form.company = user.company().value_or(QString());
    if (company != form.company) {
        form.company = company;
        form.parameters.append({ QStringLiteral("user[company]"), company });
    }
    return form;
}

QByteArray SettingsViewController::uploadData(const QImage& picture)
{
    QImage scaled = picture;
    if (scaled.width() > 1024 || scaled.height() > 1024)
        scaled = scaled.scaled(1024, 1024, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 85);
    return data;
}

void SettingsViewController::saveButtonTapped(QObject*)
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user || m_saving)
        return;
    std::variant<Form, QString> read = formFrom(*user, nameTextField->text(), emailTextField->text(), companyTextField->text());
    if (const QString* reason = std::get_if<QString>(&read)) {
        presentAlert(Constants::Alert(*reason, QString(), QStringLiteral("OK")));
        return;
    }
    const Form& form = std::get<Form>(read);
    // The edits go into a copy; the signed-in user changes only once the service has taken them.
    auto edited = std::make_shared<User>(*user);
    if (form.nameChanged) {
        edited->setFirstName(form.firstName);
        edited->setLastName(form.lastName);
        if (edited->fullName())
            edited->setFullName(form.lastName ? form.firstName + u' ' + *form.lastName : form.firstName);
    }
    if (form.email)
        edited->setEmail(*form.email);
    edited->setCompany(form.company);
    std::optional<QString> fileKey;
    std::optional<QByteArray> imageData;
    if (m_pendingPicture) {
        fileKey = QStringLiteral("user[picture]");
        imageData = uploadData(*m_pendingPicture);
    }
    setSaving(true);
    QPointer<SettingsViewController> self(this);
    const std::optional<QImage> picture = m_pendingPicture;
    // The answer may come after a sign-out, or after someone else signed in: it then writes nothing.
    const UserManager::Session session = UserManager::sharedManager().session();
    // The progress HUD belongs to the request: it goes with the answer even when the editor has gone by then.
    ZarHUD::Hold progress = ZarHUD::sharedHUD().showWhile();
    APIClient::sharedClient().updateUser(*edited, fileKey, imageData, form.parameters,
        [self, edited, picture, session, progress](APIResponse<bool> response) mutable {
            progress.reset();
            // A refusal the service gave a reason for (an address another account has) says it; any
            // other failure is told in the app's own words.
            std::optional<QString> failure;
            if (response.isError())
                failure = APIClient::refusalReason(response.error()).value_or(QString());
            // The picture is stored (and announced) only for the user who is current once it is taken.
            if (!failure && UserManager::sharedManager().updateCurrentUserWithEditedUserData(edited, session)
                && picture)
                edited->setImage(*picture);
            if (self)
                self->saveFinished(edited, failure);
        });
}

void SettingsViewController::setSaving(bool saving)
{
    m_saving = saving;
    if (m_saveButton)
        m_saveButton->setEnabled(!saving);
}

void SettingsViewController::saveFinished(std::shared_ptr<User>, const std::optional<QString>& failure)
{
    setSaving(false);
    if (failure) {
        // Typed text and a picked picture stay, ready for another try.
        presentAlert(Constants::Alert(QStringLiteral("Something went wrong. Please try again."), *failure, QStringLiteral("OK")));
        return;
    }
    m_pendingPicture.reset();
    // What was saved is now what the fields were filled with.
    for (platform::TextField* field : { nameTextField.data(), emailTextField.data(), companyTextField.data() }) {
        if (field)
            m_filledTexts[field] = field->text();
    }
    keepFilledForm();
    presentAlert(Constants::Alert(QStringLiteral("Successfully Saved"), QString(), QStringLiteral("OK")));
}

void SettingsViewController::presentAlert(platform::ViewController* alert)
{
    platform::ViewController* presenter = this;
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(alert, true);
}

// ---- Leaving ----

// What the form holds as filled or last saved: leaving with anything else asks first.
void SettingsViewController::keepFilledForm()
{
    m_typed.take(view(), [this] { return m_pendingPicture ? QStringLiteral("a picture picked") : QString(); });
}

void SettingsViewController::backButtonTapped(QObject*)
{
    QPointer<SettingsViewController> self(this);
    FormLeaving::leave(this, [self] {
        if (self)
            self->leave();
    });
}

void SettingsViewController::leave()
{
    if (userDidChangeIcon) {
        if (auto* panel = qobject_cast<AccountViewController*>(parentVC.data()); panel && panel->rootViewController) {
            panel->rootViewController->showUserIconButton();
            userDidChangeIcon = false;
        }
    }
    AccountViewController::closeOpenedScreen(this);
}

void SettingsViewController::cancel()
{
    backButtonTapped();
}

void SettingsViewController::showResetPassword()
{
    performSegue(Constants::SegueIdentifier::ShowPassword);
}

void SettingsViewController::showTerms()
{
    performSegue(showTermsSegue);
}

void SettingsViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    VeltmoorViewController::prepare(segue, sender);
    if (auto* web = qobject_cast<WebViewViewController*>(segue.destination())) {
        const QString path = platform::FileLocations::resource(QStringLiteral("termsAndPrivacy"), QStringLiteral("html"));
        web->nsurlToLoad = path.isEmpty() ? QUrl() : QUrl(path.startsWith(u':') ? QStringLiteral("qrc") + path : QUrl::fromLocalFile(path).toString());
        web->screenTitle = platform::localized(QStringLiteral("TERMS AND PRIVACY"));
    } else if (auto* reset = qobject_cast<ForgotPasswordViewController*>(segue.destination())) {
        if (const std::shared_ptr<User> user = UserManager::sharedManager().currentUser())
            reset->forceEmail = user->email();
    }
}

// ---- The picture ----

void SettingsViewController::imageContainerOverlayButtonTapped(QObject*)
{
    auto* alert = new AlertController(platform::localized(QStringLiteral("Select a new photo")), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    m_imagePicker->delegate = this;
    m_imagePicker->allowsEditing = true;
    QPointer<SettingsViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Camera").toUpper(), AlertActionStyle::normal, [self](AlertAction&) {
        if (self)
            self->openPicker(platform::services::ImageSource::Camera);
    }));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Library").toUpper(), AlertActionStyle::preferred, [self](AlertAction&) {
        if (self)
            self->openPicker(platform::services::ImageSource::PhotoLibrary);
    }));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive));
    alert->setActionLayout(ActionLayout::automatic);
    presentAlert(alert);
}

void SettingsViewController::openPicker(platform::services::ImageSource source)
{
    if (!LandscapeUIImagePickerController::mayOpen(
            source, [this](AlertController* alert) { presentAlert(alert); }, [this] { requestCameraAccessPrompt(); }))
        return;
    m_imagePicker->delegate = this;
    m_imagePicker->allowsEditing = true;
    m_imagePicker->sourceType = source;
    m_imagePicker->present(view());
}

void SettingsViewController::requestCameraAccessPrompt()
{
    presentAlert(LandscapeUIImagePickerController::cameraAccessAlert());
}

void SettingsViewController::imagePickerControllerDidFinishPickingImage(LandscapeUIImagePickerController* picker, const QImage& image)
{
    if (!image.isNull()) {
        userImageView->setImage(image);
        m_pendingPicture = image;
        userDidChangeIcon = true;
    }
    picker->dismiss();
}

void SettingsViewController::imagePickerControllerDidCancel(LandscapeUIImagePickerController* picker)
{
    picker->dismiss();
}

// ---- The keyboard ----

void SettingsViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    if (!duration.canConvert<double>() || duration.typeId() == QMetaType::QString || curve.typeId() != QMetaType::Int
        || end.typeId() != QMetaType::QRectF)
        return;
    const QRectF endFrame = end.toRectF();
    const double keyboardTop = endFrame.y() - view()->frame().top();
    const bool phone = DeviceManager::sharedInstance().iPhone();
    if (endFrame.top() != DeviceManager::sharedInstance().screenHeight()) {
        if (!phone)
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(
                UIConstants::iPad::Modal::KeyboardAdjustedFrame(UIConstants::iPad::Modal::Settings::Frame.value(), endFrame));
        const double formBottom = formContainerView->frame().bottom();
        if (formBottom > keyboardTop)
            scrollViewTopConstraint = -(formBottom - keyboardTop + 44);
    } else {
        if (!phone)
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(UIConstants::iPad::Modal::Settings::Frame.value());
        scrollViewTopConstraint = 0;
    }
    QPointer<platform::View> root(view());
    platform::animate(duration.toDouble(), 0, platform::AnimationOptions::fromCurveValue(curve.toInt()), [root] {
        if (!root)
            return;
        root->setNeedsLayout();
        root->layoutIfNeeded();
    });
}
