#include "Veltmoor/Views/VeltmoorTextField.h"

using namespace platform;

VeltmoorTextField::VeltmoorTextField(const QRectF& frame, QWidget* parent)
    : DecoratedTextField(parent)
    , m_bottomBar(new View)
{
    m_bottomBar->setParent(this);
    m_bottomBar->hide();
    if (!frame.isNull())
        setFrame(frame);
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
    m_bottomBar->setFrame(bottomBarRect(bounds()));
}

void VeltmoorTextField::updateBottomBar()
{
    placeBottomBar();
    m_bottomBar->setBackgroundColor(m_bottomBarColor);
}

void VeltmoorTextField::drawDecorations(const QRectF& rect)
{
    DecoratedTextField::drawDecorations(rect);
    placeBottomBar();
    if (m_bottomBar->superview() != this || m_bottomBar->isHiddenView()) {
        addSubview(m_bottomBar);
        m_bottomBar->setHidden(false);
    }
}
