#pragma once

#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The card HUD's entry point: shows a result or a wait as a card (over the current screen on the phone, in the
// middle of the tablet shell on the tablet), turns a wait into its outcome and calls the caller back once the
// card has gone. Independent of the progress HUD.
class VeltmoorHUD : public QObject
{
    Q_OBJECT

public:
    static VeltmoorHUD& sharedHUD();

    void showWithSuccess(HUDStyle style, const QString& message, std::optional<QPointF> killAnimationCoord = {});
    void showWithError(HUDStyle style, const QString& message, std::optional<QPointF> killAnimationCoord = {});
    void showLoading(HUDStyle style = HUDStyle::light, const QString& message = QStringLiteral("Saving ..."));
    // Morphs the loading card into its outcome. `completion` runs once, after the card has gone, or at once
    // when there is no card to wait for.
    void completeLoadingWithSuccess(bool success, const QString& message, std::function<void()> completion = {});
    // Takes the card away, then runs the completion given to completeLoadingWithSuccess, if any (once).
    void remove(bool animated = false);
    // Puts the current card on screen from the key window's root screen.
    void present(bool animated, std::function<void()> completion = {});

    VeltmoorHUDViewController* hudViewController() const { return m_hud; }
    // A card's own end: only the current card may take the HUD down.
    void cardDidEnd(VeltmoorHUDViewController* card, bool animated);

    static constexpr double tabletFadeDuration = 0.3;

private:
    VeltmoorHUD() = default;
    void show(HUDStyle style, HUDType type, const QString& message, std::optional<QPointF> killAnimationCoord = {});
    void presentFromController(platform::ViewController* controller, bool animated, std::function<void()> completion);
    void didRemove(VeltmoorHUDViewController* card);
    void runDismissCompletion();

    QPointer<VeltmoorHUDViewController> m_hud;
    QPointer<VeltmoorHUDViewController> m_removing;
    std::function<void()> m_dismissCompletion;
};
