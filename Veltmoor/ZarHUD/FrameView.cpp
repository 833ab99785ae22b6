#include "Veltmoor/ZarHUD/FrameView.h"

namespace zarhud {

using namespace platform;

FrameView::FrameView(QWidget* parent)
    : VisualEffectView(Effect::none, parent)
{
    setAccessibilityIdentifier(QStringLiteral("HUDFrameView"));
    setBackgroundColor(Qt::white);
    setCornerRadius(20);
    setClipsToBounds(true);
    // The panel never keeps a touch: its window hands them all to the app below.
    setUserInteractionEnabled(false);
    setContent(new View);
    setAlpha(0.95);
}

FrameView::~FrameView()
{
    // The view's drawing effect (alpha, rounded clip) must go before the view's own state does: the widget
    // teardown still asks it for its bounds.
    setGraphicsEffect(nullptr);
}

void FrameView::setContent(View* view)
{
    if (!view)
        view = new View;
    if (view == m_content)
        return;
    if (View* old = m_content) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    m_content = view;
    view->setClipsToBounds(true);
    setFrame(QRectF(frame().topLeft(), view->bounds().size()));
    contentView()->setFrame(bounds());
    contentView()->addSubview(view);
    view->setFrame(QRectF(QPointF(0, 0), view->bounds().size()));
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

} // namespace zarhud
