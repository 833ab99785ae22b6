#include "Veltmoor/Views/Label/MultiLineLabelView.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace platform;
using A = AnchorLayout::Attribute;

MultiLineLabelView::MultiLineLabelView(
    const QRectF& frame, const QString& text, double fontSize, std::optional<int> index, QWidget* parent)
    : View(frame, parent)
    , m_label(new Label)
{
    if (auto font = UIFont::named(UIFont::GloberKernedBook, fontSize))
        m_label->setFont(*font);
    m_label->setText(text);
    m_label->setNumberOfLines(1);
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setAdjustsFontSizeToFitWidth(true);
    m_label->setMinimumScaleFactor(0.7);
    m_label->setLineBreakMode(LineBreakMode::TruncateTail);
    addSubview(m_label);
    setAccessibilityIdentifier(text);
    dataSetIndex = index;
    AnchorLayout::pinEdge(m_label, A::left, this, 2);
    AnchorLayout::pinEdge(m_label, A::right, this, -2);
    AnchorLayout::pinEdge(m_label, A::top, this);
    AnchorLayout::pin(m_label, A::bottom, AnchorLayout::Relation::greaterOrEqual, this, A::bottom);
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer&) { multiLineLabelTapped(); }));
}

void MultiLineLabelView::multiLineLabelTapped()
{
    if (!dataSetIndex || !delegate)
        return;
    delegate->multiLineLabelTapped(*dataSetIndex);
}
