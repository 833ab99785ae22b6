#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUtils/Enums/VisibleListingStatus.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

#include <optional>

namespace platform {
class GestureRecognizer;
class Label;
class View;
} // namespace platform

class ListingStatusCollectionViewCellDelegate : public platform::Delegate
{
public:
    virtual ~ListingStatusCollectionViewCellDelegate() = default;
    // The chip of `status` is now selected (true) or not (false).
    virtual void didSelectListingStatus(VisibleListingStatus status, bool isSelected) = 0;
};

// A listing status as a chip: its name in capitals above an underline. A tap turns it on or off and
// tells the delegate; before a status is bound, taps do nothing.
class ListingStatusCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit ListingStatusCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> statusLabel;
    QPointer<platform::View> underline;
    platform::DelegateRef<ListingStatusCollectionViewCellDelegate> delegate;
    std::optional<VisibleListingStatus> listingStatus;

    virtual void awakeFromNib();
    void setUpAppearance(VisibleListingStatus forStatus, bool inState);
    void cellTapped(platform::GestureRecognizer* recognizer);
    void updateForSelected();
    void updateForDeselected();

protected:
    void layoutSubviews() override;
};
