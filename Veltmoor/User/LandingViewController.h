#pragma once

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/BaseViewController.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// The first screen a signed-out visitor sees, the root of the sign-in window's navigation stack. The button
// panel fades in at once (0.3 s) while a skyline plays in behind it (sky and clouds, then four buildings
// rising), whose windows then flicker for as long as the screen lives. The panel opens the e-mail sign-in and sign-up
// screens, signs in through the identity provider and lets the visitor continue as a guest once the service says it is
// open. A token sign-in or guest check in progress ignores further taps of its button; every failure ends with an
// alert, a failed token sign-in's saying why (failureMessage()).
class LandingViewController : public BaseViewController
{
    Q_OBJECT

public:
    explicit LandingViewController(QObject* parent = nullptr);
    ~LandingViewController() override;

    double cloudFadeAnimationDuration = 1.2;
    double buildingAppearanceAnimationDuration = 0.5;
    double buildingContainerTransitionUpAnimationDuration = 1.2;
    double buttonPanelAppearanceAnimationDuration = 0.3;
    bool isScreenAnimationInInitialState() const { return m_initialState; }

    platform::ImageView* skyImageView() const { return m_sky; }
    platform::ImageView* greenCloudsImageView() const { return m_clouds[green]; }
    platform::ImageView* grayCloudsImageView() const { return m_clouds[gray]; }
    platform::ImageView* whiteCloudsImageView() const { return m_clouds[white]; }
    // Building 1 to 4 at index 0 to 3.
    platform::ImageView* buildingImageView(int index) const;
    // How far building `index` stands above its laid-out place (negative: lowered for its rise).
    double buildingBottomConstant(int index) const;
    double cloudBottomConstant(int cloud) const { return m_cloudBottom.at(cloud); }
    platform::View* buttonPanelView() const { return m_buttonPanel; }
    platform::Button* emailSignInButton() const { return m_emailButton; }
    platform::Button* signUpButton() const { return m_signUpButton; }
    platform::Button* googleButton() const { return m_googleButton; }
    platform::Button* skipButton() const { return m_skipButton; }
    bool isCheckingStatus() const { return m_statusRequestRunning; }
    bool isSigningInWithToken() const { return m_tokenRequestRunning; }

    enum Cloud { green = 0, gray = 1, white = 2 };

    // Buttons.
    void emailSignInTapped();
    void signUpTapped();
    void logintWithGoogle();
    void skip();
    // The server sign-in with the identity provider's access token (never logged).
    void googleLogin(const QString& accessToken, APIClient::AuthType authType = APIClient::AuthType::google);
    void displayStandardErrorMessage();
    // The alert's title for a token sign-in that failed with `error`, by the rule every screen that signs
    // someone in shares (AuthFailureMessage): the service not taking the token (401, 400) reads "Something
    // went wrong. Please try again."; sign-ins held back (429) read the service's reason, the service failing
    // that it is unavailable, a lost connection to check it.
    static QString failureMessage(const platform::Error& error);

    // The entrance animation, step by step; each completion is told whether its last animation ran to the end.
    void configureCloudImages();
    void doEntranceAnimation();
    void doFadeInAnimations(std::function<void(bool)> completion = {});
    void doBuildingFadeInAndUpAnimations(std::function<void(bool)> completion = {});
    void doMoveEverythingUpAnimation(std::function<void(bool)> completion = {});
    void doRevealButtonPanelAnimation(std::function<void(bool)> completion = {});
    void startLightFlickering();

    // The three frames of lit windows of building `index` (0 to 3): the catalogue's "building-N-1…3" when it
    // has them, else drawn for a building `size` large.
    static QList<QImage> buildingFrames(int index, const QSizeF& size);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void layoutRoot();
    QSizeF buildingSize(int index, const QSizeF& skyline) const;
    void buildingFadeIn(int step, std::function<void(bool)> completion);
    void pushScene(const QString& identifier);

    platform::View* m_skyline = nullptr;
    platform::ImageView* m_sky = nullptr;
    std::array<platform::ImageView*, 3> m_clouds {};
    std::array<platform::ImageView*, 4> m_buildings {};
    std::array<double, 4> m_buildingBottom {};
    std::array<double, 3> m_cloudBottom {};
    platform::Label* m_logo = nullptr;
    platform::Label* m_firstSubtitle = nullptr;
    platform::Label* m_secondSubtitle = nullptr;
    double m_subtitleTop = 0;
    double m_subtitleSpacing = 6;
    platform::View* m_buttonPanel = nullptr;
    QList<platform::View*> m_corneredButtonContainers;
    platform::Button* m_emailButton = nullptr;
    platform::Button* m_signUpButton = nullptr;
    platform::Button* m_googleButton = nullptr;
    platform::Button* m_skipButton = nullptr;
    QSizeF m_artworkSize;
    bool m_cloudsFromCatalogue = false;
    bool m_initialState = true;
    bool m_statusRequestRunning = false;
    bool m_tokenRequestRunning = false;
};
