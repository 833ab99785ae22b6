#include "Veltmoor/People/ClientGroupsTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

ClientGroupsTableViewCell::ClientGroupsTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ClientGroupsTableViewCellIdentifier, parent)
{
    containerView = new platform::View(contentView());
    containerView->setBackgroundColor(Qt::white);
    editGroupNameField = new platform::TextField(containerView);
    editGroupNameField->setAccessibilityIdentifier(QStringLiteral("editGroupNameField"));
    platform::Accessibility::setName(editGroupNameField, QStringLiteral("Group name"));
    editGroupNameField->setFont(Constants::Fonts::semiBoldFont(13));
    editGroupNameField->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    // The name is shown, never edited here: renaming goes through the row's swipe action.
    editGroupNameField->setUserInteractionEnabled(false);
    groupMembersCount = new platform::Label(QString(), containerView);
    groupMembersCount->setAccessibilityIdentifier(QStringLiteral("groupMembersCount"));
    groupMembersCount->setFont(Constants::Fonts::regularFont(11));
    groupMembersCount->setTextColor(QColor(0x8a, 0x8c, 0x96));
    checkmarkButton = new platform::Button(platform::Button::Type::custom, containerView);
    checkmarkButton->setAccessibilityIdentifier(QStringLiteral("groupCheckmark"));
    checkmarkButton->setImage(UIImage::named(QStringLiteral("checkmark")).value_or(QImage()));
    checkmarkButton->setUserInteractionEnabled(false);
    auto* tap = new platform::TapGestureRecognizer;
    QPointer<ClientGroupsTableViewCell> self(this);
    tap->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    });
    tap->setDelegate(this);
    addGestureRecognizer(tap);
}

bool ClientGroupsTableViewCell::shouldReceiveTouch(platform::GestureRecognizer*, const QPointF&)
{
    platform::TableView* table = delegate ? delegate->groupsTableView() : nullptr;
    return !table || !table->swipedRow();
}

void ClientGroupsTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // The swipe hint moves the container; a layout pass while it moves must not snap it back.
    if (containerView->frame().size() != bounds.size())
        containerView->setFrame(bounds);
    constexpr double inset = 20;
    constexpr double mark = 22;
    checkmarkButton->setFrame(QRectF(bounds.width() - inset - mark, (bounds.height() - mark) / 2, mark, mark));
    const double width = bounds.width() - 2 * inset - mark - 10;
    const double middle = bounds.height() / 2;
    editGroupNameField->setFrame(QRectF(inset, middle + titleLabelToSuperviewCenterY - 11, width, 22));
    groupMembersCount->setFrame(QRectF(inset, middle + 4, std::min(width, groupMembersCountLabelWidth), 18));
}

void ClientGroupsTableViewCell::cellTapped()
{
    if (!delegate || delegate->currentlyOffline())
        return;
    delegate->cellTapped(groupId);
}

void ClientGroupsTableViewCell::setUpAppearance(qint64 group)
{
    setUserInteractionEnabled(true);
    titleLabelToSuperviewCenterY = titleLabelToSuperviewCenterYNormalValue;
    ClientGroupsViewController* screen = delegate.data();
    if (!screen || !screen->parentVC)
        return;
    groupId = group;
    const auto named = screen->parentVC->clientGroupsByIdentifier.constFind(group);
    if (named != screen->parentVC->clientGroupsByIdentifier.cend()) {
        editGroupNameField->setText(named->name);
        setAccessibilityIdentifier(QStringLiteral("Table View Cell: ") + named->name);
    }
    const auto count = screen->groupMembershipCount.constFind(group);
    if (count != screen->groupMembershipCount.cend()) {
        groupMembersCount->setHidden(false);
        groupMembersCount->setAdjustsFontSizeToFitWidth(true);
        groupMembersCountLabelWidth = groupMembersLabelMaxWidth;
        const int n = count.value();
        groupMembersCount->setText(
            n == 0 ? QStringLiteral("No Clients") : StringExtension::pluralize(QString::number(n) + QStringLiteral(" Client"), n));
    }
    const auto shown = screen->groupDisplayStateByID.constFind(group);
    if (shown != screen->groupDisplayStateByID.cend())
        checkmarkButton->setHidden(!shown.value());
    setNeedsLayout();
}
