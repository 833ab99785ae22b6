#include "Veltmoor/People/UserListTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

UserListTableViewCell::UserListTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::UserListTableViewCellIdentifier, parent)
{
    containerView = new platform::View(contentView());
    containerView->setBackgroundColor(Qt::white);
    userNameLabel = new platform::Label(QString(), containerView);
    userNameLabel->setAccessibilityIdentifier(QStringLiteral("userNameLabel"));
    userNameLabel->setFont(Constants::Fonts::semiBoldFont(13));
    userNameLabel->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    noAccountLabel = new platform::Label(QStringLiteral("NO ACCOUNT YET"), containerView);
    noAccountLabel->setAccessibilityIdentifier(QStringLiteral("noAccountLabel"));
    noAccountLabel->setFont(Constants::Fonts::semiBoldFont(10));
    noAccountLabel->setTextColor(QColor(0x9b, 0x9d, 0xa6));
    noAccountLabel->setTextAlignment(platform::TextAlignment::Right);
    noAccountLabel->setHidden(true);
}

void UserListTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // The swipe hint moves the container; a layout pass while it moves must not snap it back.
    if (containerView->frame().size() != bounds.size())
        containerView->setFrame(bounds);
    const double captionWidth = noAccountLabel->isHiddenView() ? 0 : 110;
    userNameLabel->setFrame(QRectF(nameInset, 0, bounds.width() - 2 * nameInset - captionWidth, bounds.height()));
    noAccountLabel->setFrame(QRectF(bounds.width() - nameInset - captionWidth, 0, captionWidth, bounds.height()));
}
