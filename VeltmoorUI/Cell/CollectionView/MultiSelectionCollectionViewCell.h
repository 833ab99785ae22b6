#pragma once

#include "VeltmoorUI/Cell/CollectionView/TextFieldCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionGrid.h"

// The single-choice element as a collection item: it remembers the last tapped option itself, and
// a tap on its field asks the owner to reload instead of editing.
class MultiSelectionCollectionViewCell : public TextFieldCollectionViewCell, public MultiSelectionGrid
{
    Q_OBJECT

public:
    explicit MultiSelectionCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    std::function<void()> reloadClosure;
    // The option last tapped; -1 for none.
    int selectedIndex = -1;

    void setupSubview() override;
    void setTextFieldConstraints() override;

    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path) override;

protected:
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    void willSelect(int index) override { selectedIndex = index; }
};
