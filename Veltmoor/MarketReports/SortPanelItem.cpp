#include "Veltmoor/MarketReports/SortPanelItem.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

SortPanelItem::SortPanelItem(QWidget* parent)
    : platform::View(parent)
{
    textButton = new platform::Button(QString(), platform::Button::Type::custom, this);
    textButton->setTitleFont(Constants::Fonts::semiBoldFont(12));
    textButton->setTitleColor(QColor(0x21, 0x1F, 0x20));
    textButton->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
    textButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { sortItemTouched(); }, this);
    checkImage = new platform::ImageView(this);
    checkImage->setContentMode(platform::ContentMode::scaleAspectFit);
}

SortPanelItem* SortPanelItem::instanceFromNibWithText(
    const QString& text, bool selected, const DetailQueryField& sorting, SortPanelItemDelegate* delegate)
{
    auto* item = new SortPanelItem;
    item->setSelected(selected);
    item->sorting = sorting;
    item->delegate = delegate;
    item->setClipsToBounds(true);
    item->textButton->setTitle(text.toUpper());
    item->setAccessibilityIdentifier(QStringLiteral("sortItem:") + text);
    return item;
}

void SortPanelItem::setSelected(bool selected)
{
    m_selected = selected;
    if (checkImage)
        checkImage->setImage(selected ? UIImage::named(QStringLiteral("checkmark")).value_or(QImage()) : QImage());
}

void SortPanelItem::sortItemTouched()
{
    if (delegate && sorting)
        delegate->selectedSort(sorting->toField(), sorting->toDirection());
}

void SortPanelItem::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    textButton->setFrame(QRectF(0, 0, bounds.width() - 24, bounds.height()));
    checkImage->setFrame(QRectF(bounds.width() - 16, (bounds.height() - 12) / 2, 12, 12));
}
