#pragma once

#include "platform/map/ClusterItem.h"

#include <QList>

#include <memory>

namespace platform::map {

// A group of items drawn together: its position is that of its first item (the centre the
// group formed around), and it holds at least that item.
class Cluster
{
public:
    Cluster(const Coordinate& position, QList<std::shared_ptr<ClusterItem>> items)
        : m_position(position)
        , m_items(std::move(items))
    {
    }
    virtual ~Cluster() = default;

    Coordinate position() const { return m_position; }
    qsizetype count() const { return m_items.size(); }
    const QList<std::shared_ptr<ClusterItem>>& items() const { return m_items; }

private:
    Coordinate m_position;
    QList<std::shared_ptr<ClusterItem>> m_items;
};

} // namespace platform::map
