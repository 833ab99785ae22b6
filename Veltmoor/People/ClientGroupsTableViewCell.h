#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

class ClientGroupsViewController;
namespace platform {
class Button;
class Label;
class TextField;
class View;
} // namespace platform

// A row of the client groups screen: the group's name, how many clients it holds and a check mark while the
// list shows the group. A tap anywhere on the row switches the group on or off.
class ClientGroupsTableViewCell : public platform::TableViewCell, public platform::GestureRecognizerDelegate
{
    Q_OBJECT

public:
    // The name sits this far from the row's middle (above it).
    static constexpr double titleLabelToSuperviewCenterYNormalValue = -10;
    static constexpr double groupMembersLabelMaxWidth = 200;

    explicit ClientGroupsTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::View> containerView;
    QPointer<platform::Button> checkmarkButton;
    QPointer<platform::TextField> editGroupNameField;
    QPointer<platform::Label> groupMembersCount;
    double groupMembersCountLabelWidth = 0;
    double titleLabelToSuperviewCenterY = titleLabelToSuperviewCenterYNormalValue;
    qint64 groupId = -1;
    QPointer<ClientGroupsViewController> delegate;

    void cellTapped();
    void setUpAppearance(qint64 group);
    // While a row's rename action shows, taps belong to the table: they choose the action or close it.
    bool shouldReceiveTouch(platform::GestureRecognizer* recognizer, const QPointF& location) override;

protected:
    void layoutSubviews() override;
};
