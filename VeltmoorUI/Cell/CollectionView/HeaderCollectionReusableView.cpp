#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"

#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

HeaderCollectionReusableView::HeaderCollectionReusableView(QWidget* parent)
    : platform::CollectionReusableView(parent)
{
    setupSubview();
}

HeaderCollectionReusableView::~HeaderCollectionReusableView() = default;

platform::Label* HeaderCollectionReusableView::label()
{
    if (!m_label)
        m_label = new platform::Label(this);
    return m_label;
}

platform::Button* HeaderCollectionReusableView::button()
{
    if (!m_button) {
        m_button = new platform::Button(platform::Button::Type::custom, this);
        m_button->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { buttonTouched(static_cast<platform::Button*>(sender)); }, this);
    }
    return m_button;
}

void HeaderCollectionReusableView::setupSubview()
{
    addSubview(label());
    addSubview(button());
    label()->setFont(UIFont::boldFont(13));
    label()->setTextColor(UIColor::gray96());
    anchors::pinEdge(label(), Attribute::left, this, 24);
    anchors::pinEdge(label(), Attribute::centerY, this);
    button()->setImage(UIImageExtension::frameworkImageNamed(QStringLiteral("addTag")).value_or(QImage()));
    anchors::pin(button(), Attribute::left, label(), Attribute::right);
    anchors::pinEdge(button(), Attribute::top, this);
    anchors::pinEdge(button(), Attribute::bottom, this);
    anchors::setSize(button(), Attribute::width, 50);
    button()->setHidden(true);
}

void HeaderCollectionReusableView::showButton(bool show)
{
    button()->setHidden(!show);
}

void HeaderCollectionReusableView::buttonTouched(platform::Button* sender)
{
    if (buttonClosure)
        buttonClosure(sender);
}
