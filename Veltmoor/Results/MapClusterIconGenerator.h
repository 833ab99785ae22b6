#pragma once

#include "platform/map/DefaultClusterIconGenerator.h"

#include <QFont>

// Every cluster image is the "map_view_annotation" picture with the exact item count written on it
// in black: no buckets, no "+". The bucket lists and backgrounds the initialisers take are kept by
// the base and do not change the images.
class MapClusterIconGenerator : public platform::map::DefaultClusterIconGenerator
{
public:
    MapClusterIconGenerator() = default;
    explicit MapClusterIconGenerator(const QList<int>& buckets);
    MapClusterIconGenerator(const QList<int>& buckets, const QList<QImage>& backgroundImages);
    MapClusterIconGenerator(const QList<int>& buckets, const QList<QColor>& backgroundColors);

    // A null image when the bundle lacks "map_view_annotation".
    QImage iconForSize(quint64 size) override;

private:
    // The text centred on a copy of the image, one line high, in black.
    static QImage textToImage(const QString& drawText, const QImage& inImage, const QFont& font);
};
