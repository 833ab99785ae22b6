#include "VeltmoorUI/Cell/CollectionView/PropertyTypeCollectionViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

void PropertyTypeCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("PropertyTypeCollectionViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            content->setCornerRadius(16);
            content->setClipsToBounds(true);
            auto* label = new platform::Label(content);
            label->setTextAlignment(platform::TextAlignment::Center);
            label->setFont(UIFont::semiBoldFont(12));
            platform::AnchorLayout::pinEdges(label, content);
            if (auto* cell = qobject_cast<PropertyTypeCollectionViewCell*>(owner))
                cell->typeLabel = label;
            return content;
        });
}

PropertyTypeCollectionViewCell::PropertyTypeCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("PropertyTypeCollectionViewCell"));
    setCornerRadius(16);
    setClipsToBounds(true);
}

void PropertyTypeCollectionViewCell::awakeFromNib()
{
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            cellTapped(&recognizer);
    });
    addGestureRecognizer(tap);
}

void PropertyTypeCollectionViewCell::setUpAppearance(VisiblePropertyType forPropertyType, bool inState)
{
    propertyType = forPropertyType;
    typeLabel->setText(forPropertyType.toString());
    m_chipSelected = inState;
    if (inState)
        updateForSelected();
    else
        updateForDeselected();
}

void PropertyTypeCollectionViewCell::cellTapped(platform::GestureRecognizer*)
{
    if (!propertyType)
        return;
    const bool selected = !m_chipSelected;
    m_chipSelected = selected;
    if (selected)
        updateForSelected();
    else
        updateForDeselected();
    if (delegate)
        delegate->propertyType(*propertyType, selected);
}

void PropertyTypeCollectionViewCell::updateForSelected()
{
    setBackgroundColor(UIColor::tradewindLight());
    typeLabel->setFont(UIFont::semiBoldFont(12));
    typeLabel->setTextColor(Qt::white);
    if (propertyType)
        typeLabel->setAccessibilityLabel(propertyType->toString() + QStringLiteral("-selected"));
}

void PropertyTypeCollectionViewCell::updateForDeselected()
{
    setBackgroundColor(UIColor::gray249());
    typeLabel->setFont(UIFont::semiBoldFont(12));
    typeLabel->setTextColor(UIColor::gray96());
    if (propertyType)
        typeLabel->setAccessibilityLabel(propertyType->toString());
}
