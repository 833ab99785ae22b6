#include "VeltmoorDataModel/ReportType.h"

#include "VeltmoorDataModel/DefinitionValues.h"
#include "platform/core/Json.h"

namespace {

// Definitions are small; the depth bound keeps a hostile answer from exhausting the stack.
constexpr int kMaxDepth = 32;

void readChildren(const std::shared_ptr<ReportType>& node, const QJsonArray& list, int depth);

std::shared_ptr<ReportType> readNode(const QJsonObject& object, int depth)
{
    const std::optional<QString> title = definition::text(object, u"title");
    if (!title)
        return nullptr;
    auto node = std::make_shared<ReportType>();
    node->title = *title;
    if (const std::optional<QJsonArray> children = platform::json::array(object, u"children")) {
        readChildren(node, depth < kMaxDepth ? *children : QJsonArray(), depth + 1);
    } else if (const std::optional<QString> identifier = definition::text(object, u"configuration")) {
        ReportConfiguration configuration;
        configuration.identifier = *identifier;
        node->configuration = configuration;
    }
    return node;
}

void readChildren(const std::shared_ptr<ReportType>& node, const QJsonArray& list, int depth)
{
    QList<std::shared_ptr<ReportType>> children;
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            continue;
        if (std::shared_ptr<ReportType> child = readNode(element.toObject(), depth)) {
            child->setParent(node);
            children.append(child);
        }
    }
    node->children = children;
}

} // namespace

std::shared_ptr<ReportType> ReportType::parse(const QJsonArray& reportTypes)
{
    auto root = std::make_shared<ReportType>();
    readChildren(root, reportTypes, 0);
    return root;
}

std::shared_ptr<ReportType> ReportType::fromJson(const QJsonObject& node)
{
    return readNode(node, 0);
}
