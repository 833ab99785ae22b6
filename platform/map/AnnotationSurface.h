#pragma once

#include "platform/map/AnnotationView.h"
#include "platform/map/CoordinateRegion.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace platform::map {

class AnnotationSurface;
class MapModel;

class AnnotationSurfaceDelegate
{
public:
    virtual ~AnnotationSurfaceDelegate() = default;
    // The view for an annotation coming into view, or null for the default pin (and, for the
    // user-location annotation, the location dot).
    virtual AnnotationView* viewForAnnotation(AnnotationSurface& surface, const std::shared_ptr<Annotation>& annotation)
        = 0;
};

// Annotations placed on a map, with views made by a delegate for those in view. Views whose
// annotation leaves the view go to a pool by reuse identifier and come back through dequeue;
// the surface owns every view it was given. Main thread only.
class AnnotationSurface : public QObject
{
    Q_OBJECT

public:
    explicit AnnotationSurface(MapModel* map, QObject* parent = nullptr);
    ~AnnotationSurface() override;

    MapModel* map() const { return m_map; }
    AnnotationSurfaceDelegate* delegate() const { return m_delegate; }
    // Not owned; unset it before it goes.
    void setDelegate(AnnotationSurfaceDelegate* delegate) { m_delegate = delegate; }

    // An annotation with an invalid coordinate is left out.
    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const QList<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const QList<std::shared_ptr<Annotation>>& annotations);
    // In the order they were added, the user-location annotation last while it is shown.
    QList<std::shared_ptr<Annotation>> annotations() const;

    // The device's position, shown while set.
    const std::shared_ptr<UserLocationAnnotation>& userLocation() const { return m_userLocation; }
    void setUserLocationCoordinate(const std::optional<Coordinate>& coordinate);
    bool showsUserLocation() const { return m_showsUserLocation; }

    // A pooled view with that identifier (its annotation replaced by the caller), or null.
    AnnotationView* dequeueReusableAnnotationView(const QString& reuseIdentifier);
    // The view shown for an annotation now, or null when it is out of view.
    AnnotationView* viewForAnnotation(const Annotation* annotation) const;

    // Makes views for the annotations in view and pools the others' views. The map view calls
    // it before painting.
    void updateVisibleViews();
    // Annotations with views, in drawing order.
    QList<std::pair<std::shared_ptr<Annotation>, AnnotationView*>> visibleViews() const;

    // Moves the camera to show the region.
    void setRegion(const CoordinateRegion& region, bool animated);

Q_SIGNALS:
    void annotationsChanged();

private:
    void recycle(AnnotationView* view);

    MapModel* m_map;
    AnnotationSurfaceDelegate* m_delegate = nullptr;
    QList<std::shared_ptr<Annotation>> m_annotations;
    std::shared_ptr<UserLocationAnnotation> m_userLocation;
    bool m_showsUserLocation = false;
    QHash<const Annotation*, AnnotationView*> m_views;
    QHash<QString, QList<AnnotationView*>> m_pool;
};

} // namespace platform::map
