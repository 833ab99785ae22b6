#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <optional>

namespace platform {
class GestureRecognizer;
class Label;
} // namespace platform

class PropertyTypeCollectionViewCellDelegate : public platform::Delegate
{
public:
    virtual ~PropertyTypeCollectionViewCellDelegate() = default;
    virtual void propertyType(VisiblePropertyType type, bool setToState) = 0;
};

// One chip of the property-type row: it toggles its own selected look when tapped and tells its
// delegate.
class PropertyTypeCollectionViewCell : public platform::CollectionViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    explicit PropertyTypeCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    platform::Label* typeLabel = nullptr;
    platform::DelegateRef<PropertyTypeCollectionViewCellDelegate> delegate;
    std::optional<VisiblePropertyType> propertyType;

    virtual void awakeFromNib();
    void setUpAppearance(VisiblePropertyType forPropertyType, bool inState);
    void cellTapped(platform::GestureRecognizer* recognizer);
    void updateForSelected();
    void updateForDeselected();
    // The chip's own selected state. Kept apart from the collection's selection, which the
    // collection sets again whenever it shows the cell.
    bool isChipSelected() const { return m_chipSelected; }

private:
    bool m_chipSelected = false;
};
