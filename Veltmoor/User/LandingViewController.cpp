#include "Veltmoor/User/LandingViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/User/AuthFailureMessage.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/AttributedString.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/IdentitySignIn.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Accessibility.h"

#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double skylineShare = 0.62;
const QColor ink(38, 41, 46);

QString text(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

bool isPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

double animationShift(int index)
{
    using namespace UIConstants::LandingScreen::Buildings;
    switch (index) {
    case 0:
        return First::AnimationShift.value();
    case 1:
        return Second::AnimationShift.value();
    case 2:
        return Third::AnimationShift.value();
    default:
        return Fourth::AnimationShift.value();
    }
}

QImage canvas(const QSizeF& size)
{
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawSky(const QSizeF& size)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor(22, 46, 66));
    gradient.setColorAt(0.55, QColor(58, 112, 128));
    gradient.setColorAt(1, QColor(150, 201, 196));
    painter.fillRect(image.rect(), gradient);
    // A few faint stars high up, placed the same on every launch.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 120));
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 97.31, 1.0 * image.width());
        const double y = std::fmod(i * 53.17, image.height() * 0.45);
        painter.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }
    return image;
}

// A bank of round puffs along a flat band that fills the image below `base`, in one opaque colour so the puffs
// merge.
QImage drawClouds(const QSizeF& size, double base, const QColor& color, double puff, double phase)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double width = image.width();
    const double height = image.height();
    painter.drawRect(QRectF(0, base, width, height - base));
    int step = 0;
    for (double x = -puff * phase; x < width + puff; x += puff * 0.9, ++step) {
        const double radius = puff * (0.5 + 0.22 * std::sin(step * 1.7 + phase * 5));
        painter.drawEllipse(QPointF(x, base), radius, std::min(radius * 0.75, base));
    }
    return image;
}

QImage drawBuilding(int index, int frame, const QSizeF& size)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body = index % 2 ? QColor(46, 52, 60) : QColor(34, 38, 44);
    const double w = image.width();
    const double h = image.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // Each building has its own crown: a spire, a stepped top, a flat roof with a tank, a slanted roof.
    const double crown = std::min(h * 0.16, 36.0);
    painter.drawRect(QRectF(0, crown, w, h - crown));
    switch (index) {
    case 0:
        painter.drawRect(QRectF(w * 0.2, crown * 0.45, w * 0.6, crown * 0.6));
        painter.drawRect(QRectF(w * 0.47, 0, w * 0.06, crown * 0.5));
        break;
    case 1:
        painter.drawRect(QRectF(w * 0.15, crown * 0.5, w * 0.7, crown * 0.55));
        break;
    case 2:
        painter.drawRect(QRectF(w * 0.6, crown * 0.2, w * 0.22, crown * 0.85));
        break;
    default: {
        QPainterPath roof;
        roof.moveTo(0, crown);
        roof.lineTo(w, crown * 0.1);
        roof.lineTo(w, crown + 1);
        roof.closeSubpath();
        painter.drawPath(roof);
        break;
    }
    }
    // Windows: a grid whose lit pattern changes from frame to frame.
    const double cellW = std::max(8.0, w / 6);
    const double cellH = 14;
    const int columns = std::max(1, int((w - 8) / cellW));
    const int rows = std::max(1, int((h - crown - 12) / cellH));
    const double marginX = (w - columns * cellW) / 2;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const unsigned seed = unsigned(index * 7919 + row * 131 + column * 17 + frame * 43);
            const bool lit = (seed * 2654435761u >> 28) % 3 == 0;
            painter.setBrush(lit ? QColor(255, 214, 122) : QColor(70, 80, 90));
            painter.drawRect(
                QRectF(marginX + column * cellW + cellW * 0.25, crown + 10 + row * cellH, cellW * 0.5, cellH * 0.5));
        }
    }
    return image;
}

platform::AttributedString kerned(const QString& string, const QColor& color, const QFont& font, double kern)
{
    platform::TextAttributes attributes;
    attributes.kern = kern;
    attributes.foregroundColor = color;
    attributes.font = font;
    return platform::AttributedString(string, attributes);
}

platform::Button* panelButton(const QString& title, const QString& identifier, bool filled)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    const QFont face = AuthScreenStyle::font(Constants::Fonts::GloberKernedBook, 14);
    button->setAttributedTitle(
        kerned(title.toUpper(), filled ? QColor(Qt::white) : ink, face, 2.0), platform::ControlState::normal);
    button->setBackgroundColor(filled ? ink : QColor(Qt::white));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

LandingViewController::LandingViewController(QObject* parent)
    : BaseViewController(parent)
{
}

LandingViewController::~LandingViewController() = default;

platform::ImageView* LandingViewController::buildingImageView(int index) const
{
    return index >= 0 && index < 4 ? m_buildings.at(index) : nullptr;
}

double LandingViewController::buildingBottomConstant(int index) const
{
    return index >= 0 && index < 4 ? m_buildingBottom.at(index) : 0;
}

QList<QImage> LandingViewController::buildingFrames(int index, const QSizeF& size)
{
    QList<QImage> frames;
    for (int frame = 1; frame <= 3; ++frame) {
        const QString name = QStringLiteral("building-%1-%2").arg(index + 1).arg(frame);
        frames.append(UIImage::named(name).value_or(drawBuilding(index, frame, size)));
    }
    return frames;
}

void LandingViewController::loadView()
{
    auto* root = AuthScreenStyle::makeRootView([this] { layoutRoot(); }, QStringLiteral("LandingView"));

    // The skyline clips what hangs below it: lowered buildings and clouds set below its edge.
    m_skyline = new platform::View;
    m_skyline->setClipsToBounds(true);
    root->addSubview(m_skyline);
    m_sky = new platform::ImageView;
    m_sky->setContentMode(platform::ContentMode::scaleToFill);
    m_skyline->addSubview(m_sky);
    for (int cloud : { white, gray }) {
        m_clouds[cloud] = new platform::ImageView;
        m_clouds[cloud]->setContentMode(platform::ContentMode::scaleToFill);
        m_skyline->addSubview(m_clouds[cloud]);
    }
    for (int index = 0; index < 4; ++index) {
        m_buildings[index] = new platform::ImageView;
        m_buildings[index]->setContentMode(platform::ContentMode::scaleToFill);
        m_buildings[index]->setAccessibilityIdentifier(QStringLiteral("LandingBuilding%1").arg(index + 1));
        m_skyline->addSubview(m_buildings[index]);
    }
    // The green clouds stand in front, hiding the buildings' feet as they rise.
    m_clouds[green] = new platform::ImageView;
    m_clouds[green]->setContentMode(platform::ContentMode::scaleToFill);
    m_skyline->addSubview(m_clouds[green]);

    m_logo = new platform::Label;
    platform::Accessibility::setRole(m_logo, platform::Accessibility::Role::header);
    m_logo->setAttributedText(kerned(QStringLiteral("VELTMOOR"), Qt::white,
        AuthScreenStyle::font(Constants::Fonts::GloberKernedBold, isPhone() ? 34 : 46), 8));
    m_logo->setTextAlignment(platform::TextAlignment::Center);
    m_firstSubtitle = new platform::Label;
    m_secondSubtitle = new platform::Label;
    const QFont subtitleFont = AuthScreenStyle::font(Constants::Fonts::GloberKernedBook, 12);
    m_firstSubtitle->setAttributedText(
        kerned(text("REAL ESTATE, IN REAL TIME"), QColor(255, 255, 255, 230), subtitleFont, 2.5));
    m_secondSubtitle->setAttributedText(
        kerned(text("FOR AGENTS AND THEIR CLIENTS"), QColor(255, 255, 255, 190), subtitleFont, 2.5));
    for (platform::Label* label : { m_firstSubtitle, m_secondSubtitle })
        label->setTextAlignment(platform::TextAlignment::Center);
    for (QWidget* view : std::initializer_list<QWidget*> { m_logo, m_firstSubtitle, m_secondSubtitle })
        root->addSubview(view);

    m_buttonPanel = new platform::View;
    m_buttonPanel->setAccessibilityIdentifier(QStringLiteral("LandingButtonPanel"));
    m_emailButton = panelButton(text("Sign in with e-mail"), QStringLiteral("LandingEmailSignIn"), true);
    m_signUpButton = panelButton(text("Sign up"), QStringLiteral("LandingSignUp"), false);
    m_googleButton = panelButton(text("Sign in with Google"), QStringLiteral("LandingGoogle"), false);
    m_skipButton = AuthScreenStyle::makeLinkButton(text("Skip for now"), QStringLiteral("LandingSkip"));
    for (platform::Button* button : { m_emailButton, m_signUpButton, m_googleButton }) {
        m_buttonPanel->addSubview(button);
        m_corneredButtonContainers.append(button);
    }
    m_buttonPanel->addSubview(m_skipButton);
    root->addSubview(m_buttonPanel);

    AuthScreenStyle::onTap(m_emailButton, this, [this] { emailSignInTapped(); });
    AuthScreenStyle::onTap(m_signUpButton, this, [this] { signUpTapped(); });
    AuthScreenStyle::onTap(m_googleButton, this, [this] { logintWithGoogle(); });
    AuthScreenStyle::onTap(m_skipButton, this, [this] { skip(); });
    setView(root);
}

QSizeF LandingViewController::buildingSize(int index, const QSizeF& skyline) const
{
    // Width share of the screen and height share of the skyline for buildings 1 to 4.
    static constexpr std::array<double, 4> widths { 0.17, 0.15, 0.2, 0.16 };
    static constexpr std::array<double, 4> tabletHeights { 0.5, 0.38, 0.62, 0.44 };
    // Lower on the phone, where the subtitles sit closer to the skyline.
    static constexpr std::array<double, 4> phoneHeights { 0.44, 0.34, 0.47, 0.4 };
    const auto& heights = isPhone() ? phoneHeights : tabletHeights;
    const double widthScale = isPhone() ? 1.0 : 0.55;
    return QSizeF(
        std::round(skyline.width() * widths.at(index) * widthScale), std::round(skyline.height() * heights.at(index)));
}

void LandingViewController::layoutRoot()
{
    platform::View* root = viewIfLoaded();
    if (!root)
        return;
    const double width = root->frame().width();
    const double height = root->frame().height();
    const platform::EdgeInsets safe = safeAreaInsets();
    const QSizeF skyline(width, std::round(height * skylineShare));
    const bool redraw = skyline != m_artworkSize;
    m_artworkSize = skyline;

    m_skyline->setFrame(QRectF(QPointF(0, 0), skyline));
    m_sky->setFrame(QRectF(QPointF(0, 0), skyline));
    const double cloudHeight = skyline.height() * (isPhone() ? 0.26 : 0.24);
    for (int cloud : { white, gray, green }) {
        // A cloud's constant is its bottom's offset from the skyline's foot, negative upwards. A drawn bank, and
        // the catalogue's green one in front, reach down to the foot: beneath the ground band no building's foot
        // may show. The catalogue's green bank ends in a flat band, so stretching it down only deepens that band.
        const double bottom = skyline.height() + m_cloudBottom.at(cloud);
        const double top = bottom - cloudHeight;
        const bool toFoot = !m_cloudsFromCatalogue || cloud == green;
        m_clouds[cloud]->setFrame(QRectF(0, top, width, toFoot ? skyline.height() - top : cloudHeight));
    }
    // Buildings 1 to 4 stand from left to right across the middle of the skyline.
    static constexpr std::array<double, 4> centres { 0.2, 0.4, 0.6, 0.8 };
    for (int index = 0; index < 4; ++index) {
        const QSizeF size = buildingSize(index, skyline);
        const double bottom = skyline.height() - m_buildingBottom.at(index);
        m_buildings[index]->setFrame(
            QRectF(width * centres.at(index) - size.width() / 2, bottom - size.height(), size.width(), size.height()));
    }
    if (redraw) {
        m_sky->setImage(UIImage::named(QStringLiteral("landing-sky")).value_or(drawSky(skyline)));
        if (!m_cloudsFromCatalogue) {
            const double base = cloudHeight * 0.72;
            const double puff = isPhone() ? 1.0 : 1.3;
            const auto bank = [&](int cloud) { return m_clouds[cloud]->frame().size(); };
            m_clouds[white]->setImage(drawClouds(bank(white), base, QColor(244, 248, 248), 70 * puff, 0.3));
            m_clouds[gray]->setImage(drawClouds(bank(gray), base, QColor(176, 190, 194), 90 * puff, 0.7));
            m_clouds[green]->setImage(drawClouds(bank(green), base, QColor(96, 160, 120), 110 * puff, 0.1));
        }
        for (int index = 0; index < 4; ++index) {
            const QList<QImage> frames = buildingFrames(index, buildingSize(index, skyline));
            m_buildings[index]->setImage(frames.first());
            if (m_buildings[index]->isAnimating()) {
                m_buildings[index]->setAnimationImages(frames);
                m_buildings[index]->startAnimating();
            }
        }
    }

    const double logoTop = safe.top + skyline.height() * (isPhone() ? 0.14 : 0.16);
    m_logo->setFrame(QRectF(0, logoTop, width, isPhone() ? 44 : 60));
    const double subtitleTop = m_logo->frame().bottom() + 8 + m_subtitleTop;
    m_firstSubtitle->setFrame(QRectF(0, subtitleTop, width, 18));
    m_secondSubtitle->setFrame(QRectF(0, subtitleTop + 18 + m_subtitleSpacing, width, 18));

    const double panelTop = skyline.height();
    const double panelHeight = height - panelTop - safe.bottom;
    m_buttonPanel->setFrame(QRectF(0, panelTop, width, std::max(0.0, panelHeight)));
    const double buttonWidth = std::min(width - 2 * AuthScreenStyle::sideMargin, 360.0);
    const double buttonHeight = isPhone() ? 44 : 50;
    const double gap = isPhone() ? 10 : 14;
    const double skipHeight = 32;
    const double block = 3 * buttonHeight + 2 * gap + 8 + skipHeight;
    double y = std::max(12.0, (panelHeight - block) / 2);
    const double left = (width - buttonWidth) / 2;
    for (platform::Button* button : { m_emailButton, m_signUpButton, m_googleButton }) {
        button->setFrame(QRectF(left, y, buttonWidth, buttonHeight));
        y += buttonHeight + gap;
    }
    m_skipButton->setFrame(QRectF(left, y - gap + 8, buttonWidth, skipHeight));
}

void LandingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
    if (platform::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    for (int index = 0; index < 4; ++index)
        m_buildingBottom[index] -= animationShift(index);
    configureCloudImages();
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    for (platform::View* container : m_corneredButtonContainers) {
        container->setBorderWidth(0.5);
        container->setBorderColor(Qt::darkGray);
    }
    m_sky->setAlpha(0);
    for (platform::ImageView* cloud : m_clouds)
        cloud->setAlpha(0);
    for (platform::ImageView* building : m_buildings)
        building->setAlpha(0);
    m_buttonPanel->setAlpha(0);
}

void LandingViewController::configureCloudImages()
{
    if (isPhone()) {
        m_cloudBottom = { 0, -18, -40 };
        return;
    }
    // The catalogue's tablet clouds when it has all three; otherwise the layout pass draws them.
    const auto greenImage = UIImage::named(QStringLiteral("clouds-green-ipad"));
    const auto grayImage = UIImage::named(QStringLiteral("clouds-darker-ipad"));
    const auto whiteImage = UIImage::named(QStringLiteral("clouds-lightest-ipad"));
    m_cloudsFromCatalogue = greenImage && grayImage && whiteImage;
    if (m_cloudsFromCatalogue) {
        m_clouds[green]->setImage(*greenImage);
        m_clouds[gray]->setImage(*grayImage);
        m_clouds[white]->setImage(*whiteImage);
    }
    for (platform::ImageView* cloud : m_clouds)
        cloud->setContentMode(platform::ContentMode::scaleToFill);
    m_cloudBottom[green] = -16;
    m_cloudBottom[gray] = -37;
    m_cloudBottom[white] = -80;
    m_subtitleTop = UIConstants::LandingScreen::Subtitle::TopPadding.value();
    m_subtitleSpacing = UIConstants::LandingScreen::Subtitle::Spacing.value();
    if (const auto font = UIConstants::LandingScreen::Subtitle::First::Font())
        m_firstSubtitle->setAttributedText(kerned(m_firstSubtitle->text(), QColor(255, 255, 255, 230), *font, 2.5));
    if (const auto font = UIConstants::LandingScreen::Subtitle::Second::Font())
        m_secondSubtitle->setAttributedText(kerned(m_secondSubtitle->text(), QColor(255, 255, 255, 190), *font, 2.5));
}

void LandingViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    UserManager::sharedManager().setIsAttemptingLogin(false);
}

void LandingViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    doEntranceAnimation();
}

void LandingViewController::doEntranceAnimation()
{
    if (!m_initialState)
        return;
    m_initialState = false;
    QPointer<LandingViewController> self(this);
    // The buttons come at once and take taps from their first frame; the skyline plays in behind them.
    doRevealButtonPanelAnimation();
    doFadeInAnimations([self](bool) {
        if (!self)
            return;
        self->doBuildingFadeInAndUpAnimations([self](bool) {
            if (!self)
                return;
            self->doMoveEverythingUpAnimation([self](bool) {
                if (!self)
                    return;
                self->startLightFlickering();
                DebugManager::debug(QStringLiteral("all done now %1,%2 %3x%4")
                                        .arg(self->m_logo->frame().x())
                                        .arg(self->m_logo->frame().y())
                                        .arg(self->m_logo->frame().width())
                                        .arg(self->m_logo->frame().height()));
            });
        });
    });
}

void LandingViewController::doFadeInAnimations(std::function<void(bool)> completion)
{
    QPointer<LandingViewController> self(this);
    m_clouds[white]->setAlpha(1);
    const double duration = cloudFadeAnimationDuration;
    platform::animate(
        duration,
        [self] {
            if (self)
                self->m_sky->setAlpha(1);
        },
        [self, duration, completion](bool) {
            if (!self)
                return;
            platform::animate(
                duration,
                [self] {
                    if (self)
                        self->m_clouds[gray]->setAlpha(1);
                },
                [self, duration, completion](bool) {
                    if (!self)
                        return;
                    platform::animate(
                        duration,
                        [self] {
                            if (self)
                                self->m_clouds[green]->setAlpha(1);
                        },
                        [completion](bool finished) {
                            if (completion)
                                completion(finished);
                        });
                });
        });
}

void LandingViewController::doBuildingFadeInAndUpAnimations(std::function<void(bool)> completion)
{
    buildingFadeIn(0, std::move(completion));
}

// Buildings rise in the order 1, 4, 2, 3, each once the one before has finished.
void LandingViewController::buildingFadeIn(int step, std::function<void(bool)> completion)
{
    static constexpr std::array<int, 4> order { 0, 3, 1, 2 };
    const int index = order.at(step);
    m_buildingBottom[index] += animationShift(index);
    view()->setNeedsLayout();
    QPointer<LandingViewController> self(this);
    platform::animate(
        buildingAppearanceAnimationDuration,
        [self, index] {
            if (!self)
                return;
            self->m_buildings[index]->setAlpha(1);
            self->view()->layoutIfNeeded();
        },
        [self, step, completion](bool finished) {
            if (!self)
                return;
            if (step + 1 < 4)
                self->buildingFadeIn(step + 1, completion);
            else if (completion)
                completion(finished);
        });
}

void LandingViewController::doMoveEverythingUpAnimation(std::function<void(bool)> completion)
{
    QPointer<LandingViewController> self(this);
    platform::animate(
        buildingContainerTransitionUpAnimationDuration / 2,
        [self] {
            if (self)
                self->view()->layoutIfNeeded();
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
}

void LandingViewController::doRevealButtonPanelAnimation(std::function<void(bool)> completion)
{
    QPointer<LandingViewController> self(this);
    platform::animate(
        buttonPanelAppearanceAnimationDuration,
        [self] {
            if (self)
                self->m_buttonPanel->setAlpha(1);
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
}

void LandingViewController::startLightFlickering()
{
    for (int index = 0; index < 4; ++index) {
        platform::ImageView* building = m_buildings[index];
        building->setAnimationImages(buildingFrames(index, building->frame().size()));
        building->setAnimationDuration(4.5);
        building->setAnimationRepeatCount(0);
        building->startAnimating();
    }
}

void LandingViewController::pushScene(const QString& identifier)
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (platform::ViewController* screen = platform::SceneRegistry::shared().instantiate(
            StoryboardNames::rawValue(StoryboardName::authentication), identifier))
        navigation->pushViewController(screen, true);
}

void LandingViewController::emailSignInTapped()
{
    pushScene(QStringLiteral("SigninViewController"));
}

void LandingViewController::signUpTapped()
{
    pushScene(QStringLiteral("SignupViewController"));
}

void LandingViewController::logintWithGoogle()
{
    UserManager& users = UserManager::sharedManager();
    if (users.isAttemptingLogin() || m_tokenRequestRunning)
        return;
    users.setIsAttemptingLogin(true);
    QPointer<LandingViewController> self(this);
    platform::services::IdentitySignIn::shared().signIn(
        view(), [self](const platform::services::IdentitySignInResult& result) {
            if (!self)
                return;
            if (result.succeeded()) {
                self->googleLogin(result.accessToken, APIClient::AuthType::google);
                return;
            }
            // Cancelled or failed at the provider: the visitor may try again at once.
            DebugManager::debug(QStringLiteral("Identity provider sign-in did not finish: %1")
                                    .arg(result.status == platform::services::IdentitySignInResult::Status::Cancelled
                                            ? QStringLiteral("cancelled")
                                            : QStringLiteral("failed")));
            UserManager::sharedManager().setIsAttemptingLogin(false);
        });
}

void LandingViewController::googleLogin(const QString& accessToken, APIClient::AuthType authType)
{
    // The application delegate may hand the same token on as well: one exchange is enough.
    if (m_tokenRequestRunning)
        return;
    m_tokenRequestRunning = true;
    m_googleButton->setEnabled(false);
    QPointer<LandingViewController> self(this);
    // An answer after someone signed in or out meanwhile must not replace them.
    const UserManager::Session session = UserManager::sharedManager().session();
    APIClient::sharedClient().authenticateUser(
        QJsonObject(), accessToken, authType, [self, session](const APIResponse<AuthenticationResponse>& response) {
            if (!self)
                return;
            self->m_tokenRequestRunning = false;
            self->m_googleButton->setEnabled(true);
            if (const platform::Error* error = response.errorIfFailed()) {
                UserManager::sharedManager().setIsAttemptingLogin(false);
                platform::NotificationCenter::defaultCenter().post(
                    Constants::NotificationKey::AuthenticationFailedWithError);
                AuthScreenStyle::displayErrorMessage(failureMessage(*error));
                return;
            }
            // A closed service: the notice is shown and the attempt stays marked until the screen comes into
            // view again, so a further tap on this button does not send the closed service another token.
            using Outcome = AuthScreenStyle::AuthenticationOutcome;
            if (AuthScreenStyle::takeAuthenticationAnswer(response.value(), LoginMethod::Google, session)
                == Outcome::empty)
                UserManager::sharedManager().setIsAttemptingLogin(false);
        });
}

QString LandingViewController::failureMessage(const platform::Error& error)
{
    // The service not taking the provider's token (401, or 400 for a request it cannot read) is nothing the
    // visitor typed: the standard words, to try again.
    return AuthFailureMessage { AuthScreenStyle::standardErrorTitle(), { 401, 400 },
        text("Too many sign-ins: please try again %1") }
        .forError(error);
}

void LandingViewController::skip()
{
    if (m_statusRequestRunning)
        return;
    m_statusRequestRunning = true;
    m_skipButton->setEnabled(false);
    UserManager::sharedManager().setIsAttemptingLogin(true);
    QPointer<LandingViewController> self(this);
    APIClient::sharedClient().checkVeltmoorStatus([self](const APIResponse<AppClosedResponse>& response) {
        if (!self)
            return;
        self->m_statusRequestRunning = false;
        self->m_skipButton->setEnabled(true);
        if (response.isError()) {
            self->displayStandardErrorMessage();
            UserManager::sharedManager().setIsAttemptingLogin(false);
            return;
        }
        const AppClosedResponse& notice = response.value();
        if (notice.closed) {
            if (AlertController* alert = notice.toAlert())
                alert->present(true);
            UserManager::sharedManager().setIsAttemptingLogin(false);
            return;
        }
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::SkippedAuthentication);
    });
}

void LandingViewController::displayStandardErrorMessage()
{
    AuthScreenStyle::displayStandardErrorMessage();
}
