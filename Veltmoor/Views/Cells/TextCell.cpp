/*
 * Creates the row's three views in the constructor and pins them there, so they exist as soon as
 * construction ends and need no outlets. Reuse goes through prepareForReuse(), which touches only
 * the texts.
 */
#include "Veltmoor/Views/Cells/TextCell.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"

using namespace platform;
using A = AnchorLayout::Attribute;

TextCell::TextCell(QWidget* parent)
    : TableViewCell(QStringLiteral("TextCell"), parent)
    , m_titleLabel(new Label)
    , m_infoLabel(new Label)
    , m_bcv(new View)
{
    m_bcv->setBackgroundColor(QColor::fromRgbF(0.97f, 0.97f, 0.97f, 1));
    // Without this face both labels keep their default font.
    if (auto font = UIFont::named(UIFont::GloberKernedRegular, 12)) {
        m_titleLabel->setFont(*font);
        m_infoLabel->setFont(*font);
    }
    View* content = contentView();
    content->addSubview(m_bcv);
    content->addSubview(m_titleLabel);
    content->addSubview(m_infoLabel);
    // Keeps the opaque card behind both labels, which it would otherwise cover.
    content->sendSubviewToBack(m_bcv);
    // Stated once: every layout pass places the three views from them.
    AnchorLayout::pinEdge(m_titleLabel, A::centerY, content);
    AnchorLayout::pinEdge(m_titleLabel, A::left, content, 25);
    AnchorLayout::pinEdge(m_infoLabel, A::centerY, content);
    // Offsets count rightwards, so an inset from the right edge is negative: in a row 320 wide the
    // text ends at 295.
    AnchorLayout::pinEdge(m_infoLabel, A::right, content, -25);
    AnchorLayout::pinEdges(m_bcv, content, EdgeInsets { 7, 10, 7, 10 });
}

void TextCell::prepareForReuse()
{
    // The base class has its own reuse step, which this override would otherwise replace.
    TableViewCell::prepareForReuse();
    m_titleLabel->setText(QString());
    m_infoLabel->setText(QString());
}
