/*
 * Draws a small map pin from three stacked views: a tinted outline, a fill picture and a centred
 * text. The constructor builds them in the normal look, and the selection calls then swap the fill
 * picture and the text colour together. Layout gives all three the whole pin area, so the picture
 * views and the text stay aligned at any size. A separate function moves a map to the area around
 * a coordinate.
 */
#include "Veltmoor/Results/PropertyMapAnnotationView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/map/AnnotationSurface.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

// A missing picture becomes an empty image, so the pin is still built without it.
QImage named(const char* name)
{
    return UIImage::named(QLatin1String(name)).value_or(QImage());
}

} // namespace

PropertyMapAnnotationView::PropertyMapAnnotationView(
    std::shared_ptr<map::Annotation> annotation, const QString& reuseIdentifier, bool forGMS)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    // Keeps the position and sets the size to 30 by 30.
    setFrame(QRectF(frame().topLeft(), QSizeF(Width, Width)));

    m_titleLabel = new Label();
    if (const auto font = UIFont::named(Constants::Fonts::GloberKernedBook, 12))
        m_titleLabel->setFont(*font);
    // The count is still 0 here, so the label reads "0" until setTheText() is called.
    UILabelExtension::setScaledText(m_titleLabel, QString::number(m_count));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setTextColor(Qt::black);
    addSubview(m_titleLabel);

    const ContentMode mode = forGMS ? ContentMode::scaleAspectFit : ContentMode::center;
    m_backgroundImageView = new ImageView(named("pin_frame_small"));
    // As a template the outline takes the brand tint below; the fill keeps its own colours.
    m_backgroundImageView->setRenderingMode(ImageRenderingMode::alwaysTemplate);
    m_backgroundImageView->setTintColor(UIConstants::BaseColors::First());
    m_backgroundImageView->setContentMode(mode);
    addSubview(m_backgroundImageView);

    m_fillImageView = new ImageView(named("pin_fill_small_unselected"));
    m_fillImageView->setContentMode(mode);
    addSubview(m_fillImageView);

    // Outline, fill, then the text on top.
    m_titleLabel->raise();
    // Called directly so the views have their frames as soon as the constructor ends.
    layoutSubviews();
}

void PropertyMapAnnotationView::layoutSubviews()
{
    const QRectF area = bounds();
    for (View* view : { static_cast<View*>(m_titleLabel), static_cast<View*>(m_backgroundImageView),
             static_cast<View*>(m_fillImageView) })
        view->setFrame(area);
}

void PropertyMapAnnotationView::setTheText(const QString& text, bool shouldDisplayText)
{
    if (m_titleLabel)
        m_titleLabel->setText(shouldDisplayText ? text : QString());
    setNeedsLayout();
}

void PropertyMapAnnotationView::showAsSelected()
{
    // Picture and text colour must change together, or the text may not stand out from the fill.
    m_fillImageView->setImage(named("pin_fill_small_selected"));
    m_titleLabel->setTextColor(Qt::white);
}

void PropertyMapAnnotationView::showAsNormal()
{
    m_fillImageView->setImage(named("pin_fill_small_unselected"));
    m_titleLabel->setTextColor(Qt::black);
}

void recenterMapAroundPoint(map::AnnotationSurface& mapView, const map::Coordinate& coordinate)
{
    // The full width and height of the region, so 25 km to each side of the coordinate.
    constexpr double metres = 50000;
    mapView.setRegion(map::CoordinateRegion::fromDistance(coordinate, metres, metres), true);
}
