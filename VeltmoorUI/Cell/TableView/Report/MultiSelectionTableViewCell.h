#pragma once

#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionGrid.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"

// A single- or multiple-choice element of the report form: the option grid below the title bar,
// and in single choice the chosen option as a pill in the bar. The owner says what is selected.
class MultiSelectionTableViewCell : public TextFieldTableViewCell, public MultiSelectionGrid
{
    Q_OBJECT

public:
    explicit MultiSelectionTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    // Asked whether the option at an index is selected; without it none is.
    std::function<bool(int)> isSelectClosure;

    void setupSubview() override;
    void setTextFieldConstraints() override;
    // The grid's mode; the field shows only in single choice.
    void setSelectType(SelectType type);

    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path) override;
};
