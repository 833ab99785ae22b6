#include "Veltmoor/User/AuthScreenStyle.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/AttributedString.h"
#include "platform/core/Error.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/UrlError.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Accessibility.h"

#include <QPointer>

#include <algorithm>

namespace AuthScreenStyle {

namespace {

const QColor ink(38, 41, 46);
const QColor muted(120, 124, 130);

platform::AttributedString kerned(const QString& text, const QColor& color, const QFont& font, double kern)
{
    platform::TextAttributes attributes;
    attributes.kern = kern;
    attributes.foregroundColor = color;
    attributes.font = font;
    return platform::AttributedString(text, attributes);
}

} // namespace

void animateLayoutWithKeyboard(platform::View* root, const KeyboardChange& change)
{
    if (!root)
        return;
    QPointer<platform::View> view(root);
    root->setNeedsLayout();
    change.animate([view] {
        if (view)
            view->layoutIfNeeded();
    });
}

QFont font(const QString& face, double size)
{
    return UIFont::named(face, size).value_or(UIFont::systemFont(size, QFont::Normal));
}

platform::TextField* makeField(const QString& placeholder, const QString& identifier)
{
    auto* field = new platform::TextField;
    field->setBorderStyle(platform::TextField::BorderStyle::none);
    field->setFont(font(Constants::Fonts::GloberRegular, 17));
    field->setTextColor(ink);
    field->setPlaceholder(placeholder);
    field->setAutocorrection(false);
    field->setAccessibilityIdentifier(identifier);
    return field;
}

platform::View* makeUnderline()
{
    auto* line = new platform::View;
    line->setBackgroundColor(QColor(200, 203, 207));
    return line;
}

platform::Button* makePrimaryButton(const QString& title, const QString& identifier)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    const QFont face = font(Constants::Fonts::GloberKernedBook, 15);
    button->setAttributedTitle(kerned(title.toUpper(), Qt::white, face, 2.2), platform::ControlState::normal);
    button->setAttributedTitle(
        kerned(title.toUpper(), QColor(235, 236, 238), face, 2.2), platform::ControlState::disabled);
    button->setBackgroundColor(Constants::Colors::tunaColor());
    button->setAccessibilityIdentifier(identifier);
    return button;
}

platform::Button* makeLinkButton(const QString& title, const QString& identifier)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    button->setAttributedTitle(
        kerned(title, muted, font(Constants::Fonts::GloberKernedBook, 13), 0.6), platform::ControlState::normal);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

platform::Button* makeBackButton(const QString& identifier)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    if (const auto chevron = UIImage::named(QStringLiteral("chevronLeft")))
        button->setImage(*chevron);
    else
        button->setTitle(QStringLiteral("‹"));
    button->setTintColor(ink);
    button->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    button->setAccessibilityIdentifier(identifier);
    button->setAccessibilityLabel(QStringLiteral("Back"));
    return button;
}

platform::Label* makeTitleLabel(const QString& text)
{
    auto* label = new platform::Label;
    label->setAttributedText(kerned(text.toUpper(), ink, font(Constants::Fonts::GloberKernedBook, 16), 2.4));
    label->setTextAlignment(platform::TextAlignment::Center);
    // The screen's title: a reader names the screen by it.
    platform::Accessibility::setRole(label, platform::Accessibility::Role::header);
    return label;
}

platform::Label* makeBodyLabel(const QString& text)
{
    auto* label = new platform::Label(text);
    label->setFont(font(QStringLiteral("GloberBook"), 15));
    label->setTextColor(muted);
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

double formWidth(double width)
{
    return std::clamp(width - 2 * sideMargin, 0.0, 360.0);
}

LayoutView* makeRootView(std::function<void()> layout, const QString& identifier)
{
    auto* root = new LayoutView(std::move(layout));
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(identifier);
    auto& device = DeviceManager::sharedInstance();
    root->setFrame(QRectF(0, 0, device.screenWidth(), device.screenHeight()));
    return root;
}

void layoutHeader(platform::Button* back, platform::Label* title, double top, double width)
{
    back->setFrame(QRectF(8, top + 6, 44, 44));
    title->setFrame(QRectF(60, top, std::max(0.0, width - 120), headerHeight));
}

void onTap(platform::Control* control, QObject* context, std::function<void()> action)
{
    control->addTarget(
        platform::ControlEvent::touchUpInside, [action = std::move(action)](platform::Control*) { action(); }, context);
}

void onEditingChanged(platform::Control* control, QObject* context, std::function<void()> action)
{
    control->addTarget(
        platform::ControlEvent::editingChanged, [action = std::move(action)](platform::Control*) { action(); },
        context);
}

void addBackgroundTap(platform::View* root, std::function<void()> action)
{
    auto* tap
        = new platform::TapGestureRecognizer([action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(false);
    root->addGestureRecognizer(tap);
}

void layoutErrorBanner(
    AuthErrorBanner* banner, double left, double width, double headerBottom, double formTop, double gap)
{
    const double bannerHeight = banner->preferredHeight(width);
    banner->setFrame(QRectF(left, std::max(headerBottom + 8, formTop - bannerHeight - gap), width, bannerHeight));
}

void showErrorBanner(AuthErrorBanner* banner, const QString& message)
{
    banner->showMessage(message);
    banner->raise();
}

void goBack(platform::ViewController* screen)
{
    if (platform::NavigationController* navigation = screen ? screen->navigationController() : nullptr)
        navigation->popViewController(true);
}

void endEditing(platform::View* root)
{
    platform::TextInput::endEditing(root, true);
}

void leaveNavigationBreadcrumb(const platform::ViewController* screen)
{
    if (!screen)
        return;
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(platform::dynamicTypeName(*screen)));
}

bool isConnectionFailure(const platform::Error& error)
{
    if (error.domain != platform::UrlError::domain)
        return false;
    switch (error.code) {
    case platform::UrlError::timedOut:
    case platform::UrlError::cannotFindHost:
    case platform::UrlError::cannotConnectToHost:
    case platform::UrlError::networkConnectionLost:
    case platform::UrlError::notConnectedToInternet:
        return true;
    default:
        return false;
    }
}

QString standardErrorTitle()
{
    const QString text = QStringLiteral("Something went wrong. Please try again.");
    return platform::localized(text, text);
}

void displayStandardErrorMessage()
{
    displayErrorMessage(standardErrorTitle());
}

void displayErrorMessage(const QString& title)
{
    Constants::Alert(title, QString(), QStringLiteral("Ok"))->present(true);
}

AuthenticationOutcome takeAuthenticationAnswer(
    const AuthenticationResponse& answer, LoginMethod method, quint64 startedIn)
{
    if (const std::shared_ptr<User>& user = answer.authenticatedUser) {
        user->setLoginMethod(method);
        if (!UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user, startedIn))
            return AuthenticationOutcome::overtaken;
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AuthenticatedSuccessfully,
            QVariantMap { { QStringLiteral("user"), QVariant::fromValue(user) } });
        return AuthenticationOutcome::signedIn;
    }
    if (!answer.appClosedResponse)
        return AuthenticationOutcome::empty;
    if (AlertController* alert = answer.appClosedResponse->toAlert())
        alert->present(true);
    return AuthenticationOutcome::closed;
}

} // namespace AuthScreenStyle
