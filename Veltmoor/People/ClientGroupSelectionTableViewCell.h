#pragma once

#include "Veltmoor/People/ClientGroup.h"
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPointer>

class ClientGroupSelectionViewController;
namespace platform {
class Button;
class Label;
} // namespace platform

// A row of the group picker: the group's name, how many clients it holds and a check mark on the chosen
// group. A tap anywhere on the row chooses its group, or clears the choice on the chosen row.
class ClientGroupSelectionTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double checkmarkFadeDuration = 0.3;

    explicit ClientGroupSelectionTableViewCell(QWidget* parent = nullptr);

    QPointer<ClientGroupSelectionViewController> delegate;
    qint64 groupId = 0;
    QPointer<platform::Label> groupLabel;
    QPointer<platform::Label> numberOfMembersLabel;
    QPointer<platform::Button> checkmark;

    void cellTapped();
    // Shows the group; `isClientGroup`: it is the chosen one.
    void setUpAppearance(const ClientGroup& group, bool isClientGroup, int count = 0);

protected:
    void layoutSubviews() override;
};
