/*
 * The row stacks a list over a button and shares its height between them. The height constraint of
 * the button is the only record of whether it shows: showViewAllButton() writes it and
 * layoutSubviews() takes it off the room left for the list. Taps pass through
 * viewAllButtonTouched() to a closure that may be unset.
 */
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"

#include "Veltmoor/Detail/UnitHistoryListView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"

UnitHistoryTableViewCell::UnitHistoryTableViewCell(QWidget* parent)
    : platform::TableViewCell(identifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    unitHistoryListView = new UnitHistoryListView(contentView());
    viewAllButton = new platform::Button(platform::Button::Type::custom, contentView());
    viewAllButton->setTitle(QStringLiteral("VIEW ALL"));
    viewAllButton->setTitleFont(UIFont::semiBoldFont(12));
    // With the height at 0 the title would otherwise still be drawn outside the button.
    viewAllButton->setClipsToBounds(true);
    QPointer<UnitHistoryTableViewCell> self(this);
    viewAllButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        if (self)
            self->viewAllButtonTouched(qobject_cast<platform::Button*>(sender));
    });
}

void UnitHistoryTableViewCell::setupSubview()
{
    viewAllButton->setTitleColor(UIColor::tradewindLight(), platform::ControlState::normal);
}

void UnitHistoryTableViewCell::showSelectionView(bool show)
{
    unitHistoryListView->showSelectionView(show);
}

void UnitHistoryTableViewCell::showViewAllButton(bool show)
{
    const double height = show ? viewAllButtonHeight : 0;
    // The edges are pinned on the first call only. Later calls change the constant, since pinning
    // again would pile up a second set of constraints.
    if (!m_viewAllHeight) {
        using Attribute = platform::AnchorConstraint::Attribute;
        namespace Layout = platform::AnchorLayout;
        // Across the bottom of the row, under the list.
        Layout::pinEdge(viewAllButton, Attribute::left);
        Layout::pinEdge(viewAllButton, Attribute::right);
        Layout::pinEdge(viewAllButton, Attribute::bottom);
        m_viewAllHeight = Layout::setSize(viewAllButton, Attribute::height, height);
    } else {
        m_viewAllHeight->setConstant(height);
    }
    setNeedsLayout();
}

void UnitHistoryTableViewCell::viewAllButtonTouched(platform::Button* sender)
{
    if (viewAllButtonClosure)
        viewAllButtonClosure(sender);
}

void UnitHistoryTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // Counts as 0 until showViewAllButton() has been called. In a content view 300 points high, a
    // shown button leaves the list 300 - 45 = 255, a collapsed one all 300.
    const double button = m_viewAllHeight ? m_viewAllHeight->constant() : 0;
    unitHistoryListView->setFrame(QRectF(0, 0, bounds.width(), std::max(0.0, bounds.height() - button)));
}
