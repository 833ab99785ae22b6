#pragma once

#include "platform/ui/CoachMarksController.h"
#include "platform/ui/View.h"

#include <optional>

namespace platform {
class ImageView;
}

// The triangle between a hint body and the element it points at: 24 × 20 points, its image chosen once, by
// setupAppearance(), from the direction it points.
class HintArrowView : public platform::View, public platform::CoachMarkArrowView
{
    Q_OBJECT

public:
    static constexpr double width = 24;
    static constexpr double height = 20;

    // The frame (0, 0, 24, 20), nothing shown until setupAppearance().
    explicit HintArrowView(const QRectF& frame = QRectF(0, 0, width, height), QWidget* parent = nullptr);
    ~HintArrowView() override;

    // The overlay may set it; the look does not follow it.
    bool isHighlighted() const override { return m_highlighted; }
    void setHighlighted(bool highlighted) override { m_highlighted = highlighted; }
    platform::View* arrowView() override { return this; }

    // Read only by setupAppearance(); pointing up unless the creator writes the mark's direction.
    std::optional<platform::CoachMarkArrowOrientation> arrowOrientation = platform::CoachMarkArrowOrientation::up;
    platform::ImageView* imageView() const { return m_imageView; }
    // "triangle_up" when pointing up, "triangle_down" otherwise (none before setupAppearance()).
    QString imageName() const { return m_imageName; }

    // Shows the image for arrowOrientation at the hint opacity and fixes the size at 24 × 20. Once; later calls
    // change nothing.
    void setupAppearance();

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void layoutSubviews() override;

private:
    bool m_highlighted = false;
    platform::ImageView* m_imageView = nullptr;
    QString m_imageName;
    bool m_setUp = false;
};
