#include "Veltmoor/Views/FooterView.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/Localization.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"

using namespace platform;
using A = AnchorLayout::Attribute;

FooterView::FooterView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_applyButton(new Button(Button::Type::custom))
    , m_saveButton(new Button(Button::Type::custom))
{
    // Zero-sized, so invisible, until the owner states the layout.
    m_applyButton->setFrame(QRectF());
    m_saveButton->setFrame(QRectF());
    if (auto font = UIFont::named(UIFont::GloberKernedBook, 16)) {
        m_saveButton->setTitleFont(*font);
        m_applyButton->setTitleFont(*font);
    }
    m_applyButton->setTitle(localized(QStringLiteral("APPLY"), QStringLiteral("APPLY")));
    m_saveButton->setTitle(localized(QStringLiteral("SAVE"), QStringLiteral("SAVE")));
    m_saveButton->setBackgroundColor(QColor::fromRgbF(0.258823f, 0.258823f, 0.258823f, 1));
    m_applyButton->setBackgroundColor(Qt::black);
    m_applyButton->setTitleColor(Qt::white);
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setContentEdgeInsets(EdgeInsets { 6, 0, 0, 0 });
    m_applyButton->setContentEdgeInsets(EdgeInsets { 6, 0, 0, 0 });
    addSubview(m_applyButton);
    addSubview(m_saveButton);
}

void FooterView::setFooterViewConstraints()
{
    if (m_constrained)
        return;
    m_constrained = true;
    AnchorLayout::pinEdge(m_saveButton, A::left, this);
    AnchorLayout::pin(m_saveButton, A::right, this, A::centerX);
    AnchorLayout::pinEdge(m_saveButton, A::centerY, this);
    AnchorLayout::matchSize(m_saveButton, A::height, this, A::height);
    AnchorLayout::pin(m_applyButton, A::left, this, A::centerX);
    AnchorLayout::pinEdge(m_applyButton, A::right, this);
    AnchorLayout::pinEdge(m_applyButton, A::centerY, this);
    AnchorLayout::matchSize(m_applyButton, A::height, this, A::height);
    setNeedsLayout();
}
