/*
 * Styles a button from a radius, two colours and a ring width, fades new images in, and lets a
 * caption pass its taps on. Both setup methods feed style(), which applies the icon field.
 * fadeToImage() sets its image directly and leaves that field alone, so a later styling call puts
 * the icon back if there is one.
 */
#include "Veltmoor/Views/CircleButton.h"

#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPointer>

CircleButton::CircleButton(const QRectF& frame, QWidget* parent)
    : platform::Button(platform::Button::Type::custom, parent)
{
    setFrame(frame);
}

void CircleButton::setup(const QColor& backgroundColor, const QColor& iconColor)
{
    // The width is read at the call, so the frame must be set first: 56 wide gives a radius of 28,
    // and a later resize needs another setup().
    style(frame().width() / 2, backgroundColor, iconColor, 1);
}

void CircleButton::setupWithRadius(
    double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth)
{
    style(radius, backgroundColor, iconColor, borderWidth);
}

void CircleButton::style(double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth)
{
    setCornerRadius(radius);
    // The floating buttons' shared look: a black view under the given colour, seen at 70 %.
    setBackgroundColor(Qt::black);
    setBackgroundColor(backgroundColor);
    setAlpha(0.7);
    if (icon) {
        setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        setImage(*icon, platform::ControlState::normal);
        setImage(*icon, platform::ControlState::selected);
    }
    // iconColor() reads this tint back, so the colour is not kept in a field of its own.
    setTintColor(iconColor);
    if (border) {
        setBorderWidth(borderWidth);
        setBorderColor(iconColor);
    }
}

void CircleButton::fadeToImage(const QImage& image)
{
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeIn;
    // The button may be deleted before the half second is over, so both callbacks check this
    // pointer first.
    QPointer<CircleButton> self(this);
    platform::transition(
        this, 0.5, options,
        [self, image] {
            if (!self)
                return;
            self->setImageRenderingMode(platform::ImageRenderingMode::automatic);
            self->setImage(image, platform::ControlState::normal);
        },
        [self, image](bool) {
            // The flag passed in is ignored, so the image gets its final rendering mode however
            // the transition ended.
            if (self)
                self->renderImage(image);
        });
}

void CircleButton::renderImage(const QImage& image)
{
    setImageRenderingMode(
        enableTintColor ? platform::ImageRenderingMode::alwaysTemplate : platform::ImageRenderingMode::alwaysOriginal);
    setImage(image, platform::ControlState::normal);
    // Selected gets the same image, or selecting the button would bring back the icon that style()
    // set for that state.
    setImage(image, platform::ControlState::selected);
}

void CircleButton::takeTapsOf(platform::View* caption)
{
    if (!caption)
        return;
    caption->setUserInteractionEnabled(true);
    QPointer<CircleButton> self(this);
    caption->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        // Other recogniser states are passed over, so one tap sends one action.
        if (!self || recognizer.state() != platform::GestureRecognizer::recognized)
            return;
        // Checked here because sendActions() is called directly, without a touch on the button
        // itself.
        if (!self->isEnabled() || self->isHiddenView())
            return;
        self->sendActions(platform::ControlEvent::touchUpInside);
    }));
}
