#include "Veltmoor/Views/Label/DotLabelView.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

using namespace platform;
using A = AnchorLayout::Attribute;

DotLabelView::DotLabelView(const QRectF& frame, const QColor& dotColor, const QString& text, double size,
    std::optional<int> index, QWidget* parent)
    : View(frame, parent)
{
    const double h = frame.height();
    const double d = std::min(frame.width(), h);
    m_dot = new View(QRectF(0, 0, d, d));
    m_label = new Label;
    m_dot->setCornerRadius(d / 2);
    m_dot->setClipsToBounds(true);
    m_dot->setBackgroundColor(dotColor);
    if (auto font = UIFont::named(UIFont::GloberKernedBook, size))
        m_label->setFont(*font);
    m_label->setText(text.toUpper());
    m_label->setMinimumScaleFactor(0.4);
    m_label->setAdjustsFontSizeToFitWidth(true);
    addSubview(m_dot);
    addSubview(m_label);
    AnchorLayout::pinEdge(m_dot, A::left, this);
    AnchorLayout::pinEdge(m_dot, A::top, this);
    AnchorLayout::setSize(m_dot, QSizeF(d, d));
    AnchorLayout::pinEdge(m_label, A::left, this, h + d / 2);
    AnchorLayout::pinEdge(m_label, A::top, this);
    AnchorLayout::pinEdge(m_label, A::bottom, this);
    AnchorLayout::pinEdge(m_label, A::right, this);
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer&) { dotLabelTapped(); }));
    dataSetIndex = index;
}

void DotLabelView::dotLabelTapped()
{
    if (!dataSetIndex || !delegate)
        return;
    delegate->dotLabelTapped(*dataSetIndex);
}
