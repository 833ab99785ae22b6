#pragma once

#include "Veltmoor/People/SharingContactCell.h"
#include "Veltmoor/People/SharingViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace sharingtest {

// The share sheet's bubble of the contact with this address; an empty address is the sheet's NEW.
inline SharingContactCell* bubble(SharingViewController* sheet, const QString& email)
{
    for (int item = 0; item < sheet->contactCollectionView->numberOfItems(0); ++item) {
        auto* cell = dynamic_cast<SharingContactCell*>(sheet->contactCollectionView->cellForItem(platform::IndexPath { 0, item }));
        if (cell && (email.isEmpty() ? cell->nameLabel->text() == "NEW" : cell->contactEmail == email))
            return cell;
    }
    ADD_FAILURE() << "no bubble for " << email.toStdString();
    return nullptr;
}

} // namespace sharingtest
