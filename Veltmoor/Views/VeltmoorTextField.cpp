#include "Veltmoor/Views/VeltmoorTextField.h"

#include <QPointer>

using namespace platform;

VeltmoorTextField::VeltmoorTextField(const QRectF& frame, QWidget* parent)
    : DecoratedTextField(parent)
    , m_bottomBar(new View)
{
    // Parented here until the first drawing lays it out; freed with the field wherever it lies.
    m_bottomBar->setParent(this);
    m_bottomBar->hide();
    m_barGuard = m_bottomBar;
    if (!frame.isNull())
        setFrame(frame);
}

VeltmoorTextField::~VeltmoorTextField()
{
    // Laid beside the field, the bar is not among its children.
    if (m_barGuard && m_barGuard->parentWidget() != this)
        delete m_barGuard.data();
}

void VeltmoorTextField::setBottomBarWeight(double weight)
{
    m_bottomBarWeight = weight;
    updateBottomBar();
}

QRectF VeltmoorTextField::bottomBarRect(const QRectF& b) const
{
    return QRectF(b.x() + 5, b.y() + b.height() + 5, b.width() - 10, m_bottomBarWeight);
}

void VeltmoorTextField::placeBottomBar()
{
    QRectF rect = bottomBarRect(bounds());
    if (m_bottomBar->superview() && m_bottomBar->superview() != this)
        rect.translate(frame().topLeft());
    // Each step of an animation of the field's frame moves it and lands here, with the field's target frame: the
    // bar was given its own target in the same animation and goes there beside the field. Setting it again
    // would stop that animation and show the bar at its end while the field is still on its way.
    if (m_bottomBar->frame() != rect)
        m_bottomBar->setFrame(rect);
}

QRectF VeltmoorTextField::bottomBarFrame() const
{
    const QRectF f = m_bottomBar->frame();
    return m_bottomBar->superview() && m_bottomBar->superview() != this ? f.translated(-frame().topLeft()) : f;
}

void VeltmoorTextField::attachBottomBar()
{
    View* host = superview() ? superview() : this;
    if (m_bottomBar->superview() != host) {
        if (host == this)
            addSubview(m_bottomBar);
        else
            host->insertSubviewAbove(m_bottomBar, this);
    }
    m_bottomBar->setHidden(false);
    m_barShown = true;
}

void VeltmoorTextField::moveEvent(QMoveEvent* event)
{
    DecoratedTextField::moveEvent(event);
    if (m_barShown)
        placeBottomBar();
}

void VeltmoorTextField::didMoveToSuperview()
{
    DecoratedTextField::didMoveToSuperview();
    if (m_barShown) {
        attachBottomBar();
        placeBottomBar();
    }
}

void VeltmoorTextField::updateBottomBar()
{
    placeBottomBar();
    m_bottomBar->setBackgroundColor(m_bottomBarColor);
}

void VeltmoorTextField::drawDecorations(const QRectF& rect)
{
    DecoratedTextField::drawDecorations(rect);
    attachBottomBar();
    placeBottomBar();
}
