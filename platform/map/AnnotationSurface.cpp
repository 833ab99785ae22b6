/*
 * Keeps a list of annotations and gives views to those whose point lies in or near the map's
 * viewport. updateVisibleViews() projects the coordinates, recycles views that fell outside, then
 * asks the delegate for the missing ones, with the default pin as fallback. A view sits in m_views
 * while shown and in m_pool while waiting for reuse; a dequeued view is in neither until
 * updateVisibleViews() stores it again. Adding an annotation only edits the list and emits
 * annotationsChanged(), so its view appears at the next update.
 */
#include "platform/map/AnnotationSurface.h"

#include "platform/map/CameraUpdate.h"
#include "platform/map/MapModel.h"

namespace platform::map {

namespace {
// Views are made a little before their annotation enters the view, so they are ready when it does.
constexpr double viewMargin = 64;
} // namespace

AnnotationSurface::AnnotationSurface(MapModel* map, QObject* parent)
    : QObject(parent)
    , m_map(map)
    , m_userLocation(std::make_shared<UserLocationAnnotation>())
{
}

AnnotationSurface::~AnnotationSurface()
{
    // recycle() receives a view only after it has left m_views, so the two containers hold
    // different views and these loops do not overlap.
    qDeleteAll(m_views);
    for (const auto& pooled : std::as_const(m_pool))
        qDeleteAll(pooled);
}

void AnnotationSurface::addAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    // Duplicates are found by pointer: two annotations with the same coordinate and title are both
    // kept, while adding the same object twice changes nothing and emits nothing.
    if (!annotation || !annotation->coordinate().isValid() || m_annotations.contains(annotation))
        return;
    m_annotations.append(annotation);
    Q_EMIT annotationsChanged();
}

void AnnotationSurface::addAnnotations(const QList<std::shared_ptr<Annotation>>& annotations)
{
    // The signal goes out once for each annotation accepted, so 50 new valid ones emit it 50
    // times.
    for (const auto& annotation : annotations)
        addAnnotation(annotation);
}

void AnnotationSurface::removeAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    if (!annotation)
        return;
    // The user-location annotation is held apart from m_annotations, so removing it means clearing
    // its coordinate, which also recycles its view.
    if (annotation == m_userLocation) {
        setUserLocationCoordinate(std::nullopt);
        return;
    }
    if (!m_annotations.removeOne(annotation))
        return;
    // The key is a raw pointer, so the entry has to go with the annotation; a later annotation
    // allocated at the same address would otherwise find the old view.
    if (AnnotationView* view = m_views.take(annotation.get()))
        recycle(view);
    Q_EMIT annotationsChanged();
}

void AnnotationSurface::removeAnnotations(const QList<std::shared_ptr<Annotation>>& annotations)
{
    for (const auto& annotation : annotations)
        removeAnnotation(annotation);
}

QList<std::shared_ptr<Annotation>> AnnotationSurface::annotations() const
{
    QList<std::shared_ptr<Annotation>> all = m_annotations;
    if (m_showsUserLocation)
        all.append(m_userLocation);
    return all;
}

void AnnotationSurface::setUserLocationCoordinate(const std::optional<Coordinate>& coordinate)
{
    const bool show = coordinate && coordinate->isValid();
    // Returns when hidden stays hidden or the shown coordinate is the same, so repeated position
    // reports emit nothing. An invalid coordinate counts as none.
    if (show == m_showsUserLocation && (!show || m_userLocation->coordinate() == *coordinate))
        return;
    if (show)
        m_userLocation->setCoordinate(*coordinate);
    if (!show && m_showsUserLocation) {
        if (AnnotationView* view = m_views.take(m_userLocation.get()))
            recycle(view);
    }
    m_showsUserLocation = show;
    Q_EMIT annotationsChanged();
}

AnnotationView* AnnotationSurface::dequeueReusableAnnotationView(const QString& reuseIdentifier)
{
    auto it = m_pool.find(reuseIdentifier);
    // An identifier keeps its entry, with an empty list, after its last view is taken, so finding
    // the key is not enough.
    if (reuseIdentifier.isEmpty() || it == m_pool.end() || it->isEmpty())
        return nullptr;
    AnnotationView* view = it->takeLast();
    view->prepareForReuse();
    return view;
}

AnnotationView* AnnotationSurface::viewForAnnotation(const Annotation* annotation) const
{
    return m_views.value(annotation, nullptr);
}

void AnnotationSurface::recycle(AnnotationView* view)
{
    if (!view)
        return;
    // Releases the view's shared reference, so a pooled view does not keep a removed annotation
    // alive.
    view->setAnnotation(nullptr);
    // A view without an identifier could not be dequeued again, so it is deleted instead of piling
    // up in the pool.
    if (view->reuseIdentifier().isEmpty())
        delete view;
    else
        m_pool[view->reuseIdentifier()].append(view);
}

void AnnotationSurface::updateVisibleViews()
{
    if (!m_map)
        return;
    const MapProjection projection = m_map->projection();
    // A 400 by 300 viewport gives an area from (-64, -64) to (464, 364). The annotation's point is
    // tested against it, not the view's frame.
    const QRectF area = QRectF(QPointF(0, 0), m_map->viewSize()).adjusted(-viewMargin, -viewMargin, viewMargin, viewMargin);
    const QList<std::shared_ptr<Annotation>> all = annotations();
    QSet<const Annotation*> inView;
    for (const auto& annotation : all) {
        if (area.contains(projection.pointForCoordinate(annotation->coordinate())))
            inView.insert(annotation.get());
    }
    // Recycling comes before creation so that a view leaving in this pass can be dequeued for an
    // annotation entering in the same pass, without a new allocation.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (!inView.contains(it.key())) {
            AnnotationView* view = it.value();
            it = m_views.erase(it);
            recycle(view);
        } else {
            ++it;
        }
    }
    for (const auto& annotation : all) {
        if (!inView.contains(annotation.get()) || m_views.contains(annotation.get()))
            continue;
        // The returned view becomes the surface's to delete, so the delegate must not return one
        // that is already in use for another annotation.
        AnnotationView* view = m_delegate ? m_delegate->viewForAnnotation(*this, annotation) : nullptr;
        if (!view) {
            // The location dot is drawn by the map itself.
            if (annotation == m_userLocation)
                continue;
            view = dequeueReusableAnnotationView(QStringLiteral("platform.map.defaultPin"));
            if (!view) {
                view = new AnnotationView(annotation, QStringLiteral("platform.map.defaultPin"));
                // The image must be set before the offset, because it gives the frame its height.
                // The 40-point pin yields an offset of -20, which puts its bottom edge on the
                // coordinate.
                view->setImage(AnnotationView::defaultPinImage());
                // The pin's point stands on the coordinate.
                view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
            }
        }
        // Needed for dequeued views too, since recycle() cleared their annotation.
        view->setAnnotation(annotation);
        m_views.insert(annotation.get(), view);
    }
}

QList<std::pair<std::shared_ptr<Annotation>, AnnotationView*>> AnnotationSurface::visibleViews() const
{
    QList<std::pair<std::shared_ptr<Annotation>, AnnotationView*>> result;
    // Walks the annotation list and not m_views, because a QHash has no dependable order to draw
    // in.
    for (const auto& annotation : annotations()) {
        if (AnnotationView* view = m_views.value(annotation.get(), nullptr))
            result.append({ annotation, view });
    }
    return result;
}

void AnnotationSurface::setRegion(const CoordinateRegion& region, bool animated)
{
    if (!m_map)
        return;
    const double halfLat = region.span.latitudeDelta / 2;
    const double halfLon = region.span.longitudeDelta / 2;
    // Half the span goes to each side of the centre: latitude 50 with a latitudeDelta of 10 gives
    // bounds from 45 to 55.
    const CoordinateBounds bounds(
        Coordinate { region.center.latitude - halfLat, region.center.longitude - halfLon },
        Coordinate { region.center.latitude + halfLat, region.center.longitude + halfLon });
    if (!region.center.isValid() || !bounds.isValid())
        return;
    // The explicit zero replaces the default padding of 64 points, so no extra room is kept around
    // the region.
    const CameraUpdate update = CameraUpdate::fit(bounds, 0.0);
    if (animated)
        m_map->animateCamera(update);
    else
        m_map->moveCamera(update);
}

} // namespace platform::map
