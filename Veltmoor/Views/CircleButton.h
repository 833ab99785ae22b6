#pragma once

#include "platform/ui/Button.h"

#include <QImage>

#include <optional>

// The round icon button that floats over lists and forms: a translucent disc (or a shape of a given
// corner radius) with a tinted icon and, by default, a ring in the icon's colour. It has no look until
// one of the styling operations runs; running one again restyles it completely.
class CircleButton : public platform::Button
{
    Q_OBJECT

public:
    explicit CircleButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Put on the button by the styling operations (not on assignment).
    std::optional<QImage> icon;
    // Whether the styling operations draw a ring.
    bool border = true;
    // Whether images set by fadeToImage() are tinted.
    bool enableTintColor = true;

    // The colour the icon and ring are drawn in.
    QColor iconColor() const { return tintColor(); }

    // Corner radius half the current width, 1-point ring.
    void setup(const QColor& backgroundColor, const QColor& iconColor);
    void setupWithRadius(double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth = 1);
    // Shows `image` through a half-second ease-in transition, then in the tint (or in its own colours
    // when enableTintColor is false) for the normal and selected states.
    void fadeToImage(const QImage& image);

    // A caption drawn beside the button ("SEND INVITATION", "ADD NEW CLIENT") reads as a part of it: a tap
    // on the caption acts as a tap on the button, and does nothing while the button is disabled or hidden.
    void takeTapsOf(platform::View* caption);

private:
    void style(double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth);
    void renderImage(const QImage& image);
};
