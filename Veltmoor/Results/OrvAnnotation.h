#pragma once

#include "platform/map/Annotation.h"

// A point annotation for annotation maps: one distinct result location, titled by its coordinate.
class OrvAnnotation : public platform::map::Annotation
{
public:
    // Where an annotation stands until its creator places it.
    static constexpr platform::map::Coordinate initialCoordinate { 39.208407, -76.799555 };

    OrvAnnotation()
        : Annotation(initialCoordinate, QString())
    {
    }
};
