#include "Veltmoor/Views/VeltmoorCheckBox.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"

#include <QEvent>

namespace {
namespace anchors = platform::AnchorLayout;
using Attribute = anchors::Attribute;
} // namespace

VeltmoorCheckBox::VeltmoorCheckBox(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , baseCheckboxColor(Constants::Colors::alabasterColor())
    , selectedImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::BorderedCheckBox).value_or(QImage()))
    , deselectedImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::UncheckedCheckBox).value_or(QImage()))
    , m_checkboxImage(new platform::ImageView)
    , m_label(new platform::Label)
    , m_button(new platform::Button(platform::Button::Type::custom))
{
    // The button over the whole box is what a reader presses: a check box with the box's words and its tick.
    platform::Accessibility::setRole(m_button, platform::Accessibility::Role::checkBox);
    platform::Accessibility::setName(m_button, text);
    // Both box images are drawn as shapes in the state's tint.
    m_checkboxImage->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    m_checkboxImage->setContentMode(platform::ContentMode::scaleAspectFit);
}

VeltmoorCheckBox::~VeltmoorCheckBox()
{
    // Parts never shown were never handed to the view tree.
    if (!m_partsAdded) {
        delete m_checkboxImage;
        delete m_label;
        delete m_button;
    }
}

bool VeltmoorCheckBox::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_partsAdded)
        addParts();
    return platform::View::event(event);
}

void VeltmoorCheckBox::addParts()
{
    m_partsAdded = true;
    addSubview(m_checkboxImage);
    m_checkboxImage->setImage(m_checkboxSelected ? selectedImage : deselectedImage);
    anchors::pinEdge(m_checkboxImage, Attribute::left, this);
    m_boxWidth = anchors::setSize(m_checkboxImage, Attribute::width, checkboxHeight);
    m_boxHeight = anchors::setSize(m_checkboxImage, Attribute::height, checkboxHeight);
    anchors::pinEdge(m_checkboxImage, Attribute::centerY, this);

    addSubview(m_label);
    anchors::pin(m_label, Attribute::left, m_checkboxImage, Attribute::right, 5);
    anchors::pinEdge(m_label, Attribute::centerY, this);
    anchors::pinEdge(m_label, Attribute::right, this);
    anchors::matchSize(m_label, Attribute::height, this, Attribute::height);

    addSubview(m_button);
    anchors::pinEdges(m_button, this);
    platform::Accessibility::setName(m_button, text);
    m_button->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { receivedTouches(); }, this);
}

void VeltmoorCheckBox::setCheckboxSelected(bool selected)
{
    m_checkboxSelected = selected;
    updateCheckBox();
}

void VeltmoorCheckBox::updateCheckBox()
{
    const bool on = m_checkboxSelected;
    m_checkboxImage->setImage(on ? selectedImage : deselectedImage);
    m_checkboxImage->setTintColor(on ? highlightedCheckboxColor : baseCheckboxColor);
    m_label->setAttributedText(platform::AttributedString(text));
    platform::Accessibility::setName(m_button, text);
    if (m_button->isSelected() != on) {
        m_button->setSelected(on);
        platform::Accessibility::checkedChanged(m_button, on);
    }
    m_label->setTextColor(on ? highlightedTextColor : baseTextColor);
    m_label->setFont((on ? highlightedTextWeight : baseTextWeight).font());
    // A box size changed after the parts went in reaches the box here.
    if (m_boxWidth && m_boxWidth->constant() != checkboxHeight) {
        m_boxWidth->setConstant(checkboxHeight);
        m_boxHeight->setConstant(checkboxHeight);
    }
}

void VeltmoorCheckBox::receivedTouches()
{
    if (delegate)
        delegate->tapped(!m_checkboxSelected, this);
}
