#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

#include <optional>

namespace platform {
class GestureRecognizer;
class Label;
} // namespace platform
class ListingTypeCollectionViewCell;

class ListingTypeCollectionViewCellDelegate : public platform::Delegate
{
public:
    virtual ~ListingTypeCollectionViewCellDelegate() = default;
    // A tap chose this chip.
    virtual void listingTypeCell(ListingTypeCollectionViewCell* cell, ListingTypeClass didSelect) = 0;
};

// Sales or rentals as a radio chip: a tap chooses it and tells the delegate; only the owner unchooses it.
class ListingTypeCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit ListingTypeCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> typeLabel;
    platform::DelegateRef<ListingTypeCollectionViewCellDelegate> delegate;
    std::optional<ListingTypeClass> listingType;

    virtual void awakeFromNib();
    void setUpAppearance(ListingTypeClass forListingType, bool inState);
    void cellTapped(platform::GestureRecognizer* recognizer);
    void updateForSelected();
    void updateForDeselected();
};
