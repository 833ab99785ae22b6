#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Results/ListingViewModel.h"

#include <QList>

// The view model the tag screens build on: a results list's paging, selection and row texts,
// applied to tagged listings and buildings.
class BaseTagsVewModel : public ListingViewModel
{
public:
    BaseTagsVewModel() = default;

    // The tags of all the items, each tag once (same name and context), in first-seen order.
    static TagList uniqueTagsFromEntities(const QList<Entity>& entities);
};
