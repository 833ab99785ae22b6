#pragma once

#include "platform/map/AnnotationView.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

namespace platform::map {
class AnnotationSurface;
}

// A small pin for annotation maps: a brand-coloured outline, a fill that switches between the normal and
// the selected look, and a centred text (a count, or nothing).
class PropertyMapAnnotationView : public platform::map::AnnotationView
{
    Q_OBJECT

public:
    // The pin's width and height.
    static constexpr double Width = 30;

    // forGMS: the pictures are scaled to fit the pin; otherwise drawn centred at their own size.
    PropertyMapAnnotationView(
        std::shared_ptr<platform::map::Annotation> annotation, const QString& reuseIdentifier, bool forGMS = false);

    int count() const { return m_count; }

    // The text when shouldDisplayText, else nothing.
    void setTheText(const QString& text, bool shouldDisplayText = true);
    void showAsSelected();
    void showAsNormal();

    platform::ImageView* backgroundImageView() const { return m_backgroundImageView; }
    platform::ImageView* fillImageView() const { return m_fillImageView; }
    platform::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    int m_count = 0;
    platform::ImageView* m_backgroundImageView = nullptr;
    platform::ImageView* m_fillImageView = nullptr;
    platform::Label* m_titleLabel = nullptr;
};

// Shows the 50 km square around the coordinate, animated.
void recenterMapAroundPoint(platform::map::AnnotationSurface& mapView, const platform::map::Coordinate& coordinate);
