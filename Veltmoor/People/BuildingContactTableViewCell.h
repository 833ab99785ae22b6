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
} // namespace platform

class BuildingContactTableViewCellDelegate
{
public:
    virtual ~BuildingContactTableViewCellDelegate() = default;
    virtual void buildingContactCellTapped() = 0;
    // The call button: the phone text as the row shows it and the contact's name when the row shows one.
    // The row dials nothing itself; the delegate asks the user first.
    virtual void requestCall(const QString& phoneNumber, const std::optional<QString>& recipient) = 0;
};

// One management or contact entry of a building: its kind as a title ("MANAGEMENT FIRM"), then whichever of
// name, phone and address it has, one line each, and a call button while it has a phone. A tap elsewhere on
// the row goes to the delegate as a row tap.
class BuildingContactTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BuildingContactTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> phoneLabel;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::Button> callButton;
    // Not owned.
    WeakDelegate<BuildingContactTableViewCellDelegate> delegate;

    // Replaces everything the row showed before; an empty or missing field takes no line.
    void setUpAppearance(const Building::ContactInformation& contactInformation);
    void cellTapped();
    void callButtonTapped();

    // The height of one line under the title.
    static constexpr double lineHeight = 22;

protected:
    void layoutSubviews() override;

private:
    QList<platform::Label*> shownLines() const;
};
