/*
 * Reads a link's label and address; each stays absent on its own, and the address is not checked.
 */
#include "Veltmoor/Models/Link.h"

#include "platform/core/Json.h"

const QString Link::kUnitLinkText = QStringLiteral("link_text");
const QString Link::kUnitURL = QStringLiteral("url");

Link::Link(const QJsonObject& rawData)
    : text(platform::json::string(rawData, kUnitLinkText))
    , urlString(platform::json::string(rawData, kUnitURL))
{
}
