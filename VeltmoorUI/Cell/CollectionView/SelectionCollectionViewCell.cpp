#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

void SelectionCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("SelectionCollectionViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            auto* label = new platform::Label(content);
            label->setTextAlignment(platform::TextAlignment::Center);
            if (auto* cell = qobject_cast<SelectionCollectionViewCell*>(owner))
                cell->elementLabel = label;
            return content;
        });
}

SelectionCollectionViewCell::SelectionCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("SelectionCollectionViewCell"));
    // What awaking from the nib does.
    elementLabel->setFont(UIFont::semiBoldFont(12));
}

void SelectionCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    elementLabel->setFrame(contentView()->bounds());
    // A cell configured before the grid placed it had no height yet: the pill follows its size.
    setCornerRadius(frame().height() / 2);
}

void SelectionCollectionViewCell::configure(
    const QString& forSelectionElement, bool selected, SelectType selectType, const QString& prefix)
{
    title = forSelectionElement;
    accessibilityIDPrefix = prefix;
    elementLabel->setText(title);
    setCellSelected(selected, selectType);
    setBorderWidth(selectType == SelectType::multiple ? 0 : 1);
    setCornerRadius(frame().height() / 2);
    setClipsToBounds(true);
}

void SelectionCollectionViewCell::setCellSelected(bool selected, SelectType selectType)
{
    setBackgroundColor(Qt::white);
    if (selected)
        updateForSelected(selectType);
    else
        updateForDeselected(selectType);
    elementLabel->setAccessibilityLabel(accessibilityIDPrefix + QStringLiteral(" Suboption")
        + (selected ? QStringLiteral(" Selected") : QString()) + QStringLiteral(": ") + title);
}

void SelectionCollectionViewCell::updateForSelected(SelectType selectType)
{
    if (selectType == SelectType::multiple) {
        setBackgroundColor(UIColor::tradewindLight());
        elementLabel->setTextColor(Qt::white);
    } else {
        setBackgroundColor(Qt::white);
        elementLabel->setTextColor(UIColor::tradewindLight());
        setBorderColor(UIColor::tradewindLight());
    }
}

void SelectionCollectionViewCell::updateForDeselected(SelectType selectType)
{
    if (selectType == SelectType::multiple) {
        setBackgroundColor(UIColor::gray249());
        elementLabel->setTextColor(UIColor::gray96());
    } else {
        setBackgroundColor(Qt::white);
        elementLabel->setTextColor(UIColor::gray96());
        setBorderColor(UIColor::lightGray205());
    }
}
