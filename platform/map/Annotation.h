#pragma once

#include "platform/map/Coordinate.h"

#include <QString>

#include <memory>

namespace platform::map {

// Something placed on an annotation surface at a coordinate. Subclasses carry what they stand
// for; the surface knows them by identity.
class Annotation
{
public:
    Annotation() = default;
    explicit Annotation(const Coordinate& coordinate, const QString& title = {}, const QString& subtitle = {})
        : m_coordinate(coordinate), m_title(title), m_subtitle(subtitle)
    {
    }
    virtual ~Annotation() = default;

    virtual Coordinate coordinate() const { return m_coordinate; }
    void setCoordinate(const Coordinate& coordinate) { m_coordinate = coordinate; }
    virtual QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    virtual QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle) { m_subtitle = subtitle; }

private:
    Coordinate m_coordinate;
    QString m_title;
    QString m_subtitle;
};

// The annotation standing for the device's own position.
class UserLocationAnnotation : public Annotation
{
public:
    UserLocationAnnotation() { setTitle(QStringLiteral("My Location")); }
};

} // namespace platform::map
