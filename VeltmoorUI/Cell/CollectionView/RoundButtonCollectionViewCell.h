#pragma once

#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

class RoundButton;

// One choice of the report wizard as a pill; the pill takes no taps, so the item's selection does.
class RoundButtonCollectionViewCell : public platform::CollectionViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    static constexpr double height = 42;

    explicit RoundButtonCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    RoundButton* roundButton = nullptr;

    virtual void awakeFromNib();
    void setTitle(const QString& title, bool isSelected);
};
