/*
 * Builds two identical bars over the centre of the panel and turns them 45 degrees in opposite
 * directions to form a cross. The final angle is set on the layers themselves and the swing is an
 * animation laid over it, so stopping just drops the animation.
 */
#include "Veltmoor/ZarHUD/ZarHUDErrorView.h"

#include <cmath>

using namespace platform;

ZarHUDErrorView::ZarHUDErrorView(const QString& title, const QString& subtitle, QWidget* parent)
    : ZarHUDSquareBaseView(QImage(), title, subtitle, parent)
    , m_dashOne(generateDashLayer())
    , m_dashTwo(generateDashLayer())
{
    addSublayer(m_dashOne);
    addSublayer(m_dashTwo);
    // Taken from the bounds at construction; the base class's layout does not move the bars.
    const QPointF centre = geometry::center(bounds());
    for (const auto& dash : { m_dashOne, m_dashTwo })
        dash->setFrame(QRectF(centre - QPointF(44, 44), QSizeF(88, 88)));
}

std::shared_ptr<ShapeLayer> ZarHUDErrorView::generateDashLayer()
{
    auto layer = std::make_shared<ShapeLayer>();
    layer->setFrame(QRectF(0, 0, 88, 88));
    // The bar runs the full width at half height, so turns about the layer's middle keep both bars
    // crossing there.
    QPainterPath path(QPointF(0, 44));
    path.lineTo(88, 44);
    layer->setPath(path);
    layer->setLineCap(Qt::RoundCap);
    layer->setLineJoin(Qt::RoundJoin);
    layer->setFillColor(QColor());
    layer->setStrokeColor(QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1.0f));
    layer->setLineWidth(6);
    return layer;
}

LayerAnimation ZarHUDErrorView::rotationAnimation(double degrees)
{
    LayerAnimation swing;
    swing.property = LayerAnimation::Property::rotation;
    swing.from = 0.0;
    // Converted to radians: 45 degrees becomes about 0.785.
    swing.to = degrees * M_PI / 180.0;
    swing.duration = 1.0;
    swing.curve = AnimationCurve::easeInOut;
    return swing;
}

void ZarHUDErrorView::startAnimation()
{
    const LayerAnimation one = rotationAnimation(-45);
    const LayerAnimation two = rotationAnimation(45);
    // The crossed shape is the layers' own, so it stays once the swings are over.
    m_dashOne->setRotation(-45 * M_PI / 180.0);
    m_dashTwo->setRotation(45 * M_PI / 180.0);
    m_dashOne->addAnimation(dashOneAnimationKey, one);
    m_dashTwo->addAnimation(dashTwoAnimationKey, two);
}

void ZarHUDErrorView::stopAnimation()
{
    m_dashOne->removeAnimation(dashOneAnimationKey);
    m_dashTwo->removeAnimation(dashTwoAnimationKey);
}
