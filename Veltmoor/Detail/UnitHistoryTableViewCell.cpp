#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"

#include "Veltmoor/Detail/UnitHistoryListView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"

UnitHistoryTableViewCell::UnitHistoryTableViewCell(QWidget* parent)
    : platform::TableViewCell(identifier, parent)
{
    unitHistoryListView = new UnitHistoryListView(contentView());
    viewAllButton = new platform::Button(platform::Button::Type::system, contentView());
    viewAllButton->setTitle(QStringLiteral("VIEW ALL"));
    viewAllButton->setTitleColor(UIColor::tradewindLight());
    viewAllButton->setHidden(true);
    QPointer<UnitHistoryTableViewCell> self(this);
    viewAllButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self && self->viewAllButtonClosure)
            self->viewAllButtonClosure();
    });
}

void UnitHistoryTableViewCell::showViewAllButton(bool show)
{
    m_showViewAll = show;
    viewAllButton->setHidden(!show);
    setNeedsLayout();
}

void UnitHistoryTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double button = m_showViewAll ? 45 : 0;
    unitHistoryListView->setFrame(QRectF(0, 0, bounds.width(), bounds.height() - button));
    viewAllButton->setFrame(QRectF(0, bounds.height() - button, bounds.width(), button));
}
