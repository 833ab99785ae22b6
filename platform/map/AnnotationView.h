#pragma once

#include "platform/map/Annotation.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>

namespace platform::map {

// The view drawn for an annotation: an image (or whatever a subclass draws), centred on the
// annotation's point and moved by the centre offset. Views with a reuse identifier go back to
// their surface's pool when their annotation leaves the view, and are handed out again by
// dequeue.
class AnnotationView : public View
{
    Q_OBJECT

public:
    AnnotationView(std::shared_ptr<Annotation> annotation, const QString& reuseIdentifier);
    ~AnnotationView() override;

    std::shared_ptr<Annotation> annotation() const { return m_annotation; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { m_annotation = std::move(annotation); }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    QImage image() const { return m_image; }
    // Also sizes the view to the image.
    void setImage(const QImage& image);
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPointF& offset) { m_centerOffset = offset; }

    // Called before the view is handed out again by dequeue.
    virtual void prepareForReuse() { }

    // The pin shown for annotations the delegate gives no view for.
    static QImage defaultPinImage();

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    std::shared_ptr<Annotation> m_annotation;
    QString m_reuseIdentifier;
    QImage m_image;
    QPointF m_centerOffset;
};

} // namespace platform::map
