// A saved search state read into a search, and the search written back out as the bodies and
// the query the app sends.
#include "FuzzSupport.h"

#include "Veltmoor/Search/SearchModel.h"

FUZZ_START_APPLICATION(true)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value || !value->isObject())
        return 0;
    SearchModel model(value->toObject());
    (void)model.jsonParams(true, false);
    (void)model.jsonParams(false, true);
    (void)model.httpParams(1);
    (void)model.searchModelCellTitleLabelContent();
    (void)platform::KeyedArchiver::archivedData(model);
    const std::shared_ptr<SearchModel> copy = model.copy();
    FUZZ_CHECK(copy);
    return 0;
}
