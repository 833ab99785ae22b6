// The answers of the people and report calls read into their records: discussions and their messages,
// clients and agents, sharing contacts, short contacts, detail-list pages and chart tiles, and the
// detail-list body made from a chart piece's query.
#include "FuzzSupport.h"

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorContact.h"

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    const ChartDetailList page(*value);
    FUZZ_CHECK(page.hits.isEmpty() || value->isObject());
    for (const ChartDetailListItemKey key : page.keys)
        FUZZ_CHECK(ChartDetailListItemKey::fromRawValue(key.rawValue()) == key);
    if (!value->isObject())
        return 0;
    const QJsonObject object = value->toObject();
    const Conversation conversation(object);
    if (conversation.comments) {
        for (const auto& comment : *conversation.comments)
            FUZZ_CHECK(comment != nullptr);
    }
    const Comment comment(object);
    // A date the reader could not read stays unset, never an invalid value that passes for one.
    FUZZ_CHECK(comment.updatedDateTimestamp.isNull() || comment.updatedDateTimestamp.isValid());
    FUZZ_CHECK(!comment.isDummy);
    const VeltmoorContact contact(object);
    FUZZ_CHECK(contact.user || contact.displayName.isEmpty());
    if (const auto sharing = SharingViewContact::fromRawData(object))
        FUZZ_CHECK(object.value(QStringLiteral("email")).isString());
    const ShortContact shortContact(object);
    const TileModel tile(object);
    FUZZ_CHECK(tile.chartSelection != nullptr);
    FUZZ_CHECK(tile.chartModel || !object.contains(QStringLiteral("data")));
    const QJsonObject body = APIClient::detailListBody(object, std::nullopt, 3);
    FUZZ_CHECK(body.value(QStringLiteral("page")) == QJsonValue(3));
    return 0;
}
