#include "Veltmoor/Views/TitleView.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"

using namespace platform;
using A = AnchorLayout::Attribute;

TitleView::TitleView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_titleLabel(new Label)
    , m_promptLabel(new Label)
{
    addSubview(m_titleLabel);
    addSubview(m_promptLabel);
    if (auto font = UIFont::named(UIFont::GloberKernedBook, 20))
        m_titleLabel->setFont(*font);
    if (auto font = UIFont::named(UIFont::GloberKernedLight, 9))
        m_promptLabel->setFont(*font);
    // Stated once; every layout pass places the labels from them.
    AnchorLayout::pinEdge(m_titleLabel, A::centerX, this);
    AnchorLayout::pinEdge(m_titleLabel, A::centerY, this, -6);
    AnchorLayout::pinEdge(m_promptLabel, A::centerX, this);
    AnchorLayout::pin(m_promptLabel, A::top, m_titleLabel, A::bottom);
}
