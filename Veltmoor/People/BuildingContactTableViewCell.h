#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Button;
class Label;
class View;
} // namespace platform

class BuildingContactTableViewCellDelegate
{
public:
    virtual ~BuildingContactTableViewCellDelegate() = default;
    virtual void buildingContactCellTapped() = 0;
    // The number as the row shows it and whom the call goes to. The row dials nothing itself; the delegate
    // asks the user first.
    virtual void requestCall(const QString& phoneNumber, const std::optional<QString>& recipient) = 0;
};

// One management or contact entry of a building: its kind as a title ("MANAGEMENT FIRM"), then whichever of
// name, number and address it has, one line each. A tap on the number (or on the CALL button beside it) asks
// the delegate to offer a call; a tap elsewhere on the row goes to the delegate as a row tap.
class BuildingContactTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BuildingContactTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::View> nameValueLabelContainer;
    QPointer<platform::Label> nameValueLabel;
    QPointer<platform::Label> phoneValueLabel;
    QPointer<platform::Label> addressValueLabel;
    // bottomSeparator comes from the plain detail row.
    QPointer<platform::Button> callButton;
    // Not owned.
    WeakDelegate<BuildingContactTableViewCellDelegate> delegate;

    // A missing kind leaves the title as it was; a missing name clears its line, so a reused row never
    // calls with another contact's name. A missing number or address only hides its line.
    void setUpAppearance(const Building::ContactInformation& contactInformation);
    void cellTapped();
    // Calls the shown number, addressed to the shown name or else to the contact's kind.
    void placeCallTapped();

    // The height of one line under the title.
    static constexpr double lineHeight = 22;

protected:
    void layoutSubviews() override;

private:
    QList<platform::View*> shownLines() const;
};
