/*
 * Builds the card, lays it out by proportion and times its way off the screen. A result card goes
 * from viewDidAppear to the shrink and on to animateToDestination, while a loading card waits for
 * transferFromLoadingToComplete and then skips the shrink. Both routes end in finish, which
 * reports once to the shared HUD. Flags tell the layout code which values the animations have
 * taken over, so a late layout pass doesn't undo them.
 */
#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Appearance.h"

#include <algorithm>

using namespace platform;

namespace {
// The card's side as a share of the smaller side of the root view.
constexpr double cardProportion = 0.5;
} // namespace

VeltmoorHUDViewController::VeltmoorHUDViewController(QObject* parent)
    : ViewController(parent)
{
}

VeltmoorHUDViewController::~VeltmoorHUDViewController()
{
    DebugManager::debug(QStringLiteral("HUD deinit"));
}

// Only the space character separates words: "Saving ..." counts as two and an empty text as zero.
// The count decides how long a message stays readable.
int VeltmoorHUDViewController::wordCount(const QString& text)
{
    return int(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

void VeltmoorHUDViewController::loadView()
{
    auto* root = new View;
    root->setBackgroundColor(Qt::transparent);
    setView(root);

    m_container = new View;
    m_container->setAccessibilityIdentifier(QStringLiteral("hudContainerView"));
    root->addSubview(m_container);

    m_imageView = new ImageView;
    m_imageView->setContentMode(ContentMode::scaleAspectFit);
    m_imageView->setAccessibilityIdentifier(QStringLiteral("hudImageView"));
    m_container->addSubview(m_imageView);

    m_titleLabel = new Label;
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setFont(Appearance::systemFont(17, QFont::DemiBold));
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumScaleFactor(0.6);
    m_titleLabel->setAccessibilityIdentifier(QStringLiteral("hudTitleLabel"));
    m_container->addSubview(m_titleLabel);
}

// Type and message are read once here, so they must be set before the view is first asked for;
// changing them later doesn't alter a loaded card.
void VeltmoorHUDViewController::viewDidLoad()
{
    m_imgLeadingOriginalConstant = m_imgLeading;
    const QString name = currentType == HUDType::success ? successImageName
        : currentType == HUDType::error                  ? errorImageName
                                                         : loadingImage;
    m_imageView->setImage(ZarHUDAssets::bundledImage(name, QSize(240, 240)));
    applyCurrentStyle();
    m_titleLabel->setText(message);
}

void VeltmoorHUDViewController::applyCurrentStyle()
{
    // The style can be applied before the view is loaded; viewDidLoad then applies it again with
    // the subviews in place.
    if (!m_container)
        return;
    const bool dark = currentStyle == HUDStyle::dark;
    const QColor foreground = dark ? QColor(Qt::white) : QColor(Qt::black);
    m_container->setBackgroundColor(dark ? Constants::Colors::grayColor() : QColor(Qt::white));
    ImageViewExtension::tint(m_imageView, foreground);
    m_titleLabel->setTextColor(foreground);
}

// Places everything as shares of the card's width. In a 400 by 800 root the card is 200 wide; the
// image starts 24 down and 54 in and is 92 square. The label starts at 24 + 92 + 8 = 124 and is 64
// high, which leaves 12 below it.
void VeltmoorHUDViewController::layoutCard()
{
    View* root = viewIfLoaded();
    if (!root || !m_container)
        return;
    // During the flight the animation owns the card's position; setting the frame here would pull
    // it back to the centre.
    if (!m_flying) {
        const double side = std::min(root->bounds().width(), root->bounds().height()) * cardProportion;
        m_container->setFrame(QRectF(root->bounds().center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    }
    const double w = m_container->frame().width();
    if (!m_insetsSet) {
        // Until the shrink: a large image across the upper part with room for two lines of text below.
        m_imgTop = w * 0.12;
        m_imgLeading = m_imgTrailing = w * 0.27;
        m_imgLeadingOriginalConstant = m_imgLeading;
    }
    // After the shrink the insets are a fifth of the width, so a 200 wide card holds a 120 square
    // image, centred and inside the circle of radius 100. The lower bound keeps the size from
    // going negative.
    const double imageWidth = std::max(0.0, w - m_imgLeading - m_imgTrailing);
    m_imageView->setFrame(QRectF(m_imgLeading, m_imgTop, imageWidth, imageWidth));
    // Computed from the original image proportions rather than the current insets, so the label
    // stays where it is while the image grows and the text fades.
    const double labelTop = w * 0.12 + (w - 2 * w * 0.27) + w * 0.04;
    m_titleLabel->setFrame(QRectF(w * 0.08, labelTop, w * 0.84, std::max(0.0, w - labelTop - w * 0.06)));
}

void VeltmoorHUDViewController::viewDidLayoutSubviews()
{
    layoutCard();
    if (!m_container)
        return;
    m_containerViewWidth = m_container->frame().width();
    // Rounds the corners once, at the first layout with a real width: 200 gives a radius of 40.
    // Doing it on later passes would overwrite the circle that the shrink sets.
    if (m_shouldChangeCornerRadiusInLayoutSubViews && m_containerViewWidth > 0) {
        m_shouldChangeCornerRadiusInLayoutSubViews = false;
        m_container->setCornerRadius(m_containerViewWidth / 5);
        m_container->setClipsToBounds(true);
    }
}

void VeltmoorHUDViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    // The card's size is known from here on, whether or not a layout pass has run yet.
    view()->setNeedsLayout();
    // Forces the layout now, so that m_containerViewWidth is filled in before the shrink works out
    // its insets and radius from it.
    view()->layoutIfNeeded();
    // A loading card has no timer of its own; it stays until its outcome arrives or the HUD
    // removes it.
    if (currentType == HUDType::loading)
        return;
    // One to three words get 0.3 seconds, four or more get 0.7. The guarded pointer lets the timer
    // fire harmlessly after the card is gone.
    const double wait = wordCount(message) > 3 ? 0.7 : 0.3;
    QPointer<VeltmoorHUDViewController> self(this);
    AnimationClock::schedule(
        wait * 1000.0,
        [self] {
            if (self)
                self->shrinkButtonTapped();
        },
        this);
}

void VeltmoorHUDViewController::shrinkButtonTapped()
{
    if (!m_container || m_ended)
        return;
    const double w = m_containerViewWidth;
    // Set before the insets change, since layoutCard would otherwise put its own starting values
    // back on the next pass.
    m_insetsSet = true;
    m_imgTop = m_imgLeading = m_imgTrailing = w / 5;
    QPointer<VeltmoorHUDViewController> self(this);
    animate(
        shrinkAnimationDuration,
        [this, w] {
            // Laying out inside the animation block makes the new image frame part of the
            // animation instead of a jump. The radius of half the width turns the square card into
            // a circle.
            view()->setNeedsLayout();
            view()->layoutIfNeeded();
            m_titleLabel->setAlpha(0);
            m_container->setCornerRadius(w / 2);
        },
        [self, w](bool finished) {
            // The flight follows only a shrink that ran to its end on a card that still exists.
            if (!self || !finished || !self->m_container)
                return;
            self->m_container->setCornerRadius(w / 2);
            self->animateToDestination();
        });
}

void VeltmoorHUDViewController::transferFromLoadingToComplete(bool success, const QString& text)
{
    // Does nothing before the view is loaded or once the card has ended, so a late outcome can't
    // restart a finished card.
    if (!m_container || m_ended)
        return;
    const QImage image = ZarHUDAssets::bundledImage(success ? successImageName : errorImageName, QSize(240, 240));
    m_imageView->setAlpha(0);
    AnimationOptions crossDissolve;
    crossDissolve.transition = TransitionStyle::crossDissolve;
    transition(m_imageView, 0.4, crossDissolve, [this, image] {
        m_imageView->setImage(image);
        m_imageView->setAlpha(1);
        // Applies the tint again now that the image has been replaced.
        applyCurrentStyle();
    });
    transition(m_titleLabel, 0.2, crossDissolve, [this, text] { m_titleLabel->setText(text); });
    // Counts the words of the new text, not of the loading message it replaces.
    const double wait = wordCount(text) > 3 ? 2.5 : 2.0;
    QPointer<VeltmoorHUDViewController> self(this);
    AnimationClock::schedule(
        wait * 1000.0,
        [self] {
            if (self)
                self->animateToDestination();
        },
        this);
}

void VeltmoorHUDViewController::animateToDestination()
{
    if (m_ended)
        return;
    // Without a destination the card is still in its place, so the HUD is asked for an animated
    // removal.
    if (!destinationCoordinate) {
        finish(true);
        return;
    }
    if (!m_container)
        return;
    // Must be set before the animation starts, so that no layout pass recentres the card on its
    // way.
    m_flying = true;
    const QPointF destination = *destinationCoordinate;
    QPointer<VeltmoorHUDViewController> self(this);
    animate(
        pointAnimationDuration,
        [this, destination] {
            m_container->setCenter(destination);
            m_container->setTransform(QTransform::fromScale(0.2, 0.2));
        },
        [self](bool) {
            if (!self)
                return;
            // The card has arrived, so its container is taken out right away; what remains is an
            // empty transparent root view, and the controller is then removed without animation.
            if (View* card = self->m_container) {
                card->removeFromSuperview();
                card->deleteLater();
            }
            self->finish(false);
        });
}

void VeltmoorHUDViewController::finish(bool animated)
{
    if (m_ended)
        return;
    // Set before the HUD is told, so timers and animation callbacks that arrive during or after
    // the removal find the card ended and stop.
    m_ended = true;
    VeltmoorHUD::sharedHUD().cardDidEnd(this, animated);
}
