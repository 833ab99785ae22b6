#include "Veltmoor/Search/SearchModelManager.h"

#include "Veltmoor/Search/SearchModel.h"

namespace {
std::unique_ptr<SearchModelManager>& instance()
{
    static std::unique_ptr<SearchModelManager> shared;
    return shared;
}
} // namespace

SearchModelManager& SearchModelManager::sharedManager()
{
    auto& shared = instance();
    if (!shared)
        shared.reset(new SearchModelManager);
    return *shared;
}

void SearchModelManager::resetSharedForTesting()
{
    instance().reset();
}
