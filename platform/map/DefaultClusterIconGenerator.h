#pragma once

#include "platform/map/ClusterIconGenerator.h"

#include <QColor>
#include <QHash>
#include <QList>

namespace platform::map {

// Count images by buckets: a cluster of fewer items than the first bucket shows its count,
// a larger one the largest bucket it reaches with a plus ("10+", "50+" ... "1000+"). Each
// bucket has its background: an image, or a circle of a colour that grows with the bucket.
class DefaultClusterIconGenerator : public ClusterIconGenerator
{
public:
    static QList<int> defaultBuckets() { return { 10, 50, 100, 200, 1000 }; }

    DefaultClusterIconGenerator();
    // Buckets must be positive and rising; otherwise the default buckets are used.
    explicit DefaultClusterIconGenerator(const QList<int>& buckets);
    // One image per bucket (the first also serves counts below the first bucket).
    DefaultClusterIconGenerator(const QList<int>& buckets, const QList<QImage>& backgroundImages);
    DefaultClusterIconGenerator(const QList<int>& buckets, const QList<QColor>& backgroundColors);

    QImage iconForSize(quint64 size) override;

    const QList<int>& buckets() const { return m_buckets; }
    // The text drawn for a count: "7", "10+", "1000+".
    QString textForSize(quint64 size) const;

private:
    // The bucket a count falls in: -1 below the first one.
    int bucketIndex(quint64 size) const;

    QList<int> m_buckets;
    QList<QImage> m_images;
    QList<QColor> m_colors;
    QHash<QString, QImage> m_cache;
};

} // namespace platform::map
