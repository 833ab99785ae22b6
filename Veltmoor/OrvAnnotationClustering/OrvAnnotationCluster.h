#pragma once

#include "platform/map/Annotation.h"

#include <QList>

#include <memory>

// The annotation that stands for two or more others in one grid cell, at their mean coordinate.
class OrvAnnotationCluster : public platform::map::Annotation
{
public:
    OrvAnnotationCluster()
        : Annotation({ 39.208407, -76.799555 }, QStringLiteral("cluster"))
    {
    }

    // In tree order.
    QList<std::shared_ptr<platform::map::Annotation>> annotations;
};
