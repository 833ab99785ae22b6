/*
 * Turns the report text field row into a choice row with an option grid. setupSubview lets the
 * base class place the field first, then sets up the grid in multiple choice, and setSelectType
 * can change the mode later. Selection is not kept here: the grid's question goes to
 * isSelectClosure.
 */
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"

#include "platform/ui/NibRegistry.h"

void MultiSelectionTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("MultiSelectionTableViewCell"), [](QObject* owner) -> QWidget* {
            ListingSelectionView* grid = nullptr;
            QWidget* content = gridNib(&grid);
            if (auto* cell = qobject_cast<MultiSelectionTableViewCell*>(owner))
                cell->selectionView = grid;
            return content;
        });
}

MultiSelectionTableViewCell::MultiSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TextFieldTableViewCell(reuseIdentifier, parent)
{
    m_row = this;
}

void MultiSelectionTableViewCell::setupSubview()
{
    TextFieldTableViewCell::setupSubview();
    setUpGrid(SelectType::multiple);
}

void MultiSelectionTableViewCell::setTextFieldConstraints()
{
    pinField(textField(), titleView());
}

// Needs selectionView, so it may run only after the nib has been loaded for this cell.
void MultiSelectionTableViewCell::setSelectType(SelectType type)
{
    selectionView->selectType = type;
    textField()->setHidden(selectionView->selectType != SelectType::single);
}

bool MultiSelectionTableViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    return isSelectClosure ? isSelectClosure(path.row) : false;
}
