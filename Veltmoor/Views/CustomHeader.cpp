#include "Veltmoor/Views/CustomHeader.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <QPainterPath>

#include <numbers>

namespace {

// The arrow's half extent: its frame is a square around the point it turns about.
constexpr double kArrowBox = 8;

} // namespace

CustomHeader::CustomHeader(double height, Action action, QWidget* parent)
    : platform::RefreshControl(height, std::move(action), parent)
    , m_animationView(new platform::VectorAnimationView(QStringLiteral("dots-loader")))
    , m_arrowLayer(std::make_shared<platform::ShapeLayer>())
{
    addSubview(m_animationView);
    // A 16-point arrow pointing down with two 8-point head strokes at 45 degrees, drawn about the
    // centre of its box so that it turns in place.
    QPainterPath path;
    const QPointF tip(0, 8);
    const auto at = [](double x, double y) { return QPointF(x + kArrowBox, y + kArrowBox); };
    path.moveTo(at(tip.x(), tip.y()));
    path.lineTo(at(0, -8));
    path.moveTo(at(tip.x(), tip.y()));
    path.lineTo(at(5.66, 2.34));
    path.moveTo(at(tip.x(), tip.y()));
    path.lineTo(at(-5.66, 2.34));
    m_arrowLayer->setPath(path);
    m_arrowLayer->setStrokeColor(UIColor::tradewindLight());
    m_arrowLayer->setFillColor(Qt::transparent);
    m_arrowLayer->setLineWidth(2);
    addSublayer(m_arrowLayer);
    m_animationView->setLoops(true);
}

bool CustomHeader::arrowPointsUp() const
{
    return m_arrowLayer->rotation() != 0;
}

void CustomHeader::layoutSubviews()
{
    platform::RefreshControl::layoutSubviews();
    setupRefreshItems();
}

void CustomHeader::setupRefreshItems()
{
    setClipsToBounds(true);
    const double side = frame().height();
    QRectF square = m_animationView->frame();
    square.setSize(QSizeF(side, side));
    m_animationView->setFrame(square);
    const QPointF c = bounds().center();
    m_animationView->setCenter(c);
    m_arrowLayer->setFrame(QRectF(c.x() - kArrowBox, c.y() - kArrowBox, 2 * kArrowBox, 2 * kArrowBox));
}

void CustomHeader::stateDidChange(State state)
{
    // The first pull settles the look (the loader stays hidden until a refresh runs); after that only
    // the start and end of a refresh change it.
    const bool refreshing = state == State::refreshing;
    if (refreshing != m_refreshing || !m_stateKnown)
        refreshingDidChange(refreshing);
}

void CustomHeader::refreshingDidChange(bool refreshing)
{
    m_stateKnown = true;
    m_refreshing = refreshing;
    if (refreshing) {
        m_animationView->play();
        m_animationView->setHidden(false);
        m_arrowLayer->setHidden(true);
    } else {
        m_animationView->stop();
        m_animationView->setHidden(true);
        m_arrowLayer->setHidden(false);
    }
}

void CustomHeader::pullProgressDidChange(qreal progress)
{
    m_arrowLayer->setRotation(progress == 1 ? std::numbers::pi : 0);
    update();
}
