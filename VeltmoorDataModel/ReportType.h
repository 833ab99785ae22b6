#pragma once

#include "VeltmoorDataModel/ReportConfiguration.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A node of the tree of report types the user picks from. Shared: every holder sees the same
// selection flag. An inner node has children (possibly none); a leaf names its configuration.
class ReportType
{
public:
    ReportType() = default;

    // The "report_types" list: a root whose children are the top-level report types. Each element
    // is {"title", "children": [node, …]} (an inner node) or {"title", "configuration": "<identifier
    // in report_data>"} (a leaf); an element that is not an object or has no title is skipped.
    static std::shared_ptr<ReportType> parse(const QJsonArray& reportTypes);
    // One node and its subtree; nothing when the object has no title.
    static std::shared_ptr<ReportType> fromJson(const QJsonObject& node);

    // The node above, as last set; the tree's owner keeps the root alive.
    std::shared_ptr<ReportType> parent() const { return m_parent.lock(); }
    void setParent(const std::shared_ptr<ReportType>& parent) { m_parent = parent; }

    // Absent for a leaf.
    std::optional<QList<std::shared_ptr<ReportType>>> children;
    // A leaf's configuration as the tree names it: only its identifier is set; the full
    // configuration is the definitions' entry under that identifier.
    std::optional<ReportConfiguration> configuration;
    QString title;
    bool isSelected = false;

private:
    // Weak, so that a tree does not keep itself alive through its children.
    std::weak_ptr<ReportType> m_parent;
};
