#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QPointer>

#include <memory>

class OpenHouse;
namespace platform {
class Label;
} // namespace platform

class OpenHousesTableViewCellDelegate
{
public:
    virtual ~OpenHousesTableViewCellDelegate() = default;
    virtual void openHousesCellTapped() = 0;
};

// One upcoming open house of the listing (its day and its hours), or one centred line in place of
// both, such as the "VIEW ALL" row. Each set-up sets the visibility of all four views, so a reused
// row switches cleanly between the two layouts.
class OpenHousesTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit OpenHousesTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> dateLabel;
    QPointer<platform::Label> timeLabel;

    // Not owned.
    WeakDelegate<OpenHousesTableViewCellDelegate> delegate;

    // The hours as the row shows them: "start – end" with a no-break space before the end,
    // "STARTING AT start" without an end, "NA" without a start. The texts are the service's, used as
    // they are (an empty text counts as given).
    static QString timeText(const std::optional<QString>& startString, const std::optional<QString>& endString);

    // One open house: its day and its hours; "NA" for what is missing.
    void setUpAppearance(const std::shared_ptr<OpenHouse>& openHouse);
    // One centred line instead of an open house.
    void setUpCenterLabel(const QString& text);
    // What a tap anywhere on the row does: tells the delegate, when there is one.
    void cellTapped();

protected:
    void layoutSubviews() override;
};
