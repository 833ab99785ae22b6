/*
 * Flies an image along a two-part curve into the share button, and opens the sharing sheet by
 * segue. The path is a pure function of time, which a clock ticker samples to move the image while
 * a separate animation shrinks it.
 */
#include "Veltmoor/Views/Misc/ShareAnimator.h"

#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// Quadratic Bézier point: t = 0 gives `from`, t = 1 gives `to`, and `control` only bends the
// curve.
QPointF quadratic(const QPointF& from, const QPointF& control, const QPointF& to, double t)
{
    const double u = 1 - t;
    return u * u * from + 2 * u * t * control + t * t * to;
}

} // namespace

QPointF ShareAnimator::flightPosition(double t, const QSizeF& size, const QPointF& buttonOrigin, const QSizeF& buttonSize)
{
    const double w = size.width();
    const double h = size.height();
    const QPointF start(w + 100, 0);
    const QPointF middle(w / 2, h / 2);
    const QPointF end(buttonOrigin.x() + 0.8 * buttonSize.width(), buttonOrigin.y() - 0.8 * buttonSize.height());
    // Each curve of the path is one keyframe, so each takes half the flight.
    const double half = flightDuration / 2;
    // Late ticks stay at the end point. For a 300 x 600 root, t = 0.5 is halfway along the first
    // curve: from (400, 0) by (100, 0) to (150, 300) gives (187.5, 75).
    t = std::clamp(t, 0.0, flightDuration);
    if (t <= half)
        return quadratic(start, QPointF(w / 3, 0), middle, t / half);
    return quadratic(middle, QPointF(0.75 * w, 0.9 * h), end, (t - half) / half);
}

void ShareAnimator::shareAnimation()
{
    auto* screen = dynamic_cast<platform::ViewController*>(this);
    platform::View* button = shareButton();
    if (!screen || !button || !button->superview() || !button->window())
        return;
    platform::View* root = screen->view();
    const QSizeF size = root->bounds().size();
    // A frame is expressed in the superview's coordinates, so the superview does the conversion.
    const QPointF origin = button->superview()->convertPoint(button->frame().topLeft(), button->window());
    const QSizeF buttonSize = button->frame().size();

    QPointer<platform::ImageView> plane = new platform::ImageView(
        UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Plane).value_or(QImage()));
    plane->setFrame(QRectF(size.width() + 100, 0, 100, 100));
    // Moves the centre to x = width + 100; at 100 points wide, the plane starts 50 points beyond
    // the right edge.
    plane->setCenter(flightPosition(0, size, origin, buttonSize));
    root->addSubview(plane);
    plane->setHidden(false);

    platform::animate(flightDuration, [plane] { plane->setTransform(QTransform::fromScale(0.4, 0.4)); });
    const double start = platform::AnimationClock::now();
    // The id is known only after addTicker() returns, so the lambda shares this cell and reads it
    // later to remove itself.
    auto ticker = std::make_shared<platform::AnimationClock::Id>(0);
    *ticker = platform::AnimationClock::addTicker([plane, start, size, origin, buttonSize, ticker](double now) {
        // The clock counts in milliseconds, the flight in seconds.
        const double t = (now - start) / 1000.0;
        if (plane)
            plane->setCenter(flightPosition(t, size, origin, buttonSize));
        // The guarded pointer turns null if the screen is destroyed mid-flight, and the ticker
        // then stops as well.
        if (!plane || t >= flightDuration) {
            if (plane)
                plane->setHidden(true);
            platform::AnimationClock::removeTicker(*ticker);
        }
    });
}

void ShareAnimator::popSharingDialog()
{
    if (auto* screen = dynamic_cast<platform::ViewController*>(this))
        screen->performSegue(Constants::SegueIdentifier::ShowSharing, QVariant::fromValue(static_cast<QObject*>(screen)));
}
