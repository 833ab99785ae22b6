#include "Veltmoor/MarketReports/VeltmoorSortPanelCollectionViewCell.h"

#include "Veltmoor/Extension/StringHelpers.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

VeltmoorSortPanelCollectionViewCell::VeltmoorSortPanelCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    label = new platform::Label(contentView());
    label->setTextColor(UIColor::gray96());
    label->setFont(UIFont::semiBoldFont(12));
    label->setBackgroundColor(Qt::transparent);
    dotView = new platform::View(QRectF(0, 0, 10, 10), contentView());
    dotView->setBackgroundColor(UIColor::tradewindLight());
    UIViewExtension::makeCircular(dotView);
    dotView->setHidden(true);
    button = new platform::Button(platform::Button::Type::custom, contentView());
    button->setImage(UIImage::named(QStringLiteral("cross16")).value_or(QImage()));
    button->setAccessibilityIdentifier(QStringLiteral("sortPanelClose"));
    button->setHidden(true);
}

void VeltmoorSortPanelCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    label->setFrame(QRectF(20, 0, std::max(0.0, bounds.width() - 20), bounds.height()));
    dotView->setFrame(QRectF(bounds.width() - 29 - 10, bounds.height() / 2 - 5, 10, 10));
    button->setFrame(QRectF(bounds.width() - 68, 0, 68, bounds.height()));
}

void VeltmoorSortPanelCollectionViewCell::configure(const std::shared_ptr<SortOption>& option, bool isFirstCell)
{
    if (!option)
        return;
    label->setText(option->sort ? StringExtension::capitalizingFirstLetter(option->sort->name()) : QString());
    if (isFirstCell) {
        label->setText(QStringLiteral("Sort listings by"));
        button->setHidden(false);
    } else if (option->selected) {
        label->setTextColor(UIColor::tradewindLight());
        dotView->setHidden(false);
    }
}

void VeltmoorSortPanelCollectionViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    label->setTextColor(UIColor::gray96());
    dotView->setHidden(true);
    button->setHidden(true);
}
