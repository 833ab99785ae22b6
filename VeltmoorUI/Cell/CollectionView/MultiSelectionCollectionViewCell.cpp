#include "VeltmoorUI/Cell/CollectionView/MultiSelectionCollectionViewCell.h"

#include "platform/ui/NibRegistry.h"

void MultiSelectionCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("MultiSelectionCollectionViewCell"), [](QObject* owner) -> QWidget* {
            ListingSelectionView* grid = nullptr;
            QWidget* content = gridNib(&grid);
            if (auto* cell = qobject_cast<MultiSelectionCollectionViewCell*>(owner))
                cell->selectionView = grid;
            return content;
        });
}

MultiSelectionCollectionViewCell::MultiSelectionCollectionViewCell(QWidget* parent)
    : TextFieldCollectionViewCell(parent)
{
    m_row = this;
}

void MultiSelectionCollectionViewCell::setupSubview()
{
    TextFieldCollectionViewCell::setupSubview();
    setUpGrid(SelectType::single);
}

void MultiSelectionCollectionViewCell::setTextFieldConstraints()
{
    pinField(textField(), titleView());
}

bool MultiSelectionCollectionViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    return path.row == selectedIndex;
}

bool MultiSelectionCollectionViewCell::textFieldShouldBeginEditing(platform::TextField*)
{
    if (reloadClosure)
        reloadClosure();
    return false;
}
