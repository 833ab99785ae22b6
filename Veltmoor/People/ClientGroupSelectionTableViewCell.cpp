/*
 * Draws one group in the picker's table and turns a tap on it into calls on the picker. The picker
 * fills the row through setUpAppearance, which stores the group's identifier and sets the check
 * mark; cellTapped later reads both, so the mark's visibility doubles as the row's record of being
 * chosen. A tap does not change the row directly: the picker stores the choice and reloads its
 * table, which brings the row back through setUpAppearance.
 */
#include "Veltmoor/People/ClientGroupSelectionTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

ClientGroupSelectionTableViewCell::ClientGroupSelectionTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ClientGroupSelectionTableViewCellIdentifier, parent)
{
    groupLabel = new platform::Label(QString(), contentView());
    groupLabel->setAccessibilityIdentifier(QStringLiteral("groupLabel"));
    groupLabel->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    numberOfMembersLabel = new platform::Label(QString(), contentView());
    numberOfMembersLabel->setAccessibilityIdentifier(QStringLiteral("numberOfMembersLabel"));
    numberOfMembersLabel->setFont(Constants::Fonts::regularFont(11));
    numberOfMembersLabel->setTextColor(QColor(0x8a, 0x8c, 0x96));
    checkmark = new platform::Button(platform::Button::Type::custom, contentView());
    checkmark->setAccessibilityIdentifier(QStringLiteral("groupCheckmark"));
    checkmark->setImage(UIImage::named(QStringLiteral("checkmark")).value_or(QImage()));
    // The mark is a button but must not take touches itself, so that a tap on it still counts as a
    // tap on the row.
    checkmark->setUserInteractionEnabled(false);
    checkmark->setHidden(true);
    // The whole row is the tap target.
    auto* tap = new platform::TapGestureRecognizer;
    // The handler holds a guarded pointer, which turns null once the row is destroyed.
    QPointer<ClientGroupSelectionTableViewCell> self(this);
    tap->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    });
    addGestureRecognizer(tap);
}

void ClientGroupSelectionTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    constexpr double inset = 20;
    constexpr double mark = 22;
    checkmark->setFrame(QRectF(bounds.width() - inset - mark, (bounds.height() - mark) / 2, mark, mark));
    // Leaves a gap of 10 between text and mark: in a row 320 wide the mark starts at 278, and the
    // labels, 248 wide from 20, end at 268.
    const double width = bounds.width() - 2 * inset - mark - 10;
    groupLabel->setFrame(QRectF(inset, bounds.height() / 2 - 20, width, 22));
    numberOfMembersLabel->setFrame(QRectF(inset, bounds.height() / 2 + 2, width, 18));
}

void ClientGroupSelectionTableViewCell::cellTapped()
{
    ClientGroupSelectionViewController* picker = delegate.data();
    if (!picker || picker->currentlyOffline())
        return;
    // A hidden mark means the row is not chosen yet, so the tap chooses it and lets the picker
    // close. On the chosen row the tap clears the choice and schedules no closing.
    if (checkmark->isHidden()) {
        picker->setClientGroup(groupId);
        picker->shouldDismissAfterDelay();
    } else {
        picker->setClientGroup(Constants::ContactGroupIDs::Ungrouped);
    }
}

void ClientGroupSelectionTableViewCell::setUpAppearance(const ClientGroup& group, bool isClientGroup, int count)
{
    // True when the mark differs from the wanted state: hidden on a row now chosen, or shown on
    // one no longer chosen. A mark that is already right starts no fade.
    if (checkmark->isHidden() == isClientGroup) {
        QPointer<platform::Button> mark(checkmark);
        if (checkmark->isHidden()) {
            checkmark->setAlpha(0);
            checkmark->setHidden(false);
            platform::animate(checkmarkFadeDuration, [mark] {
                if (mark)
                    mark->setAlpha(1);
            });
        } else {
            platform::animate(
                checkmarkFadeDuration,
                [mark] {
                    if (mark)
                        mark->setAlpha(0);
                },
                [mark](bool) {
                    if (mark) {
                        mark->setHidden(true);
                        mark->setAlpha(1);
                    }
                });
        }
    }
    // Set here as well, outside the fades, because cellTapped reads this flag and must see the new
    // state at once.
    checkmark->setHidden(!isClientGroup);
    groupLabel->setText(group.name);
    groupLabel->setFont(ClientGroupSelectionViewController::cellFont().value_or(QFont()));
    groupLabel->setAdjustsFontSizeToFitWidth(true);
    numberOfMembersLabel->setText(count > 0
            ? StringExtension::pluralize(QString::number(count) + QStringLiteral(" Client"), count)
            : QStringLiteral("No Clients"));
    // Rows are reused, so the identifier has to follow the group now shown; cellTapped reports
    // this one.
    groupId = group.id;
}
