#pragma once

#include "platform/ui/View.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The picture of every results-map marker: a pin outlined in the brand colour, a fill, and the number of
// results it stands for. Pins for more than `threshold` results are drawn larger. The fill and the text
// colour follow the selection calls (showAsSelected, showAsNormal), which the map makes right after
// setTheCount.
class PropertyMapClusteredAnnotationView : public platform::View
{
    Q_OBJECT

public:
    static constexpr int threshold = 99;
    static constexpr QSizeF smallSize { 30, 50.7 };
    static constexpr QSizeF largeSize { 50, 84.5 };

    explicit PropertyMapClusteredAnnotationView(const QRectF& frame = {}, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // Shown: the count in plain digits, and the size by it. Hidden: no text, count 1 and the small size.
    // The frame picture follows the count passed either way.
    void setTheCount(int count, bool shouldDisplayCount = true);

    bool appearsAsSelected() const { return m_appearsAsSelected; }
    void setAppearsAsSelected(bool selected);
    void showAsSelected() { setAppearsAsSelected(true); }
    void showAsNormal() { setAppearsAsSelected(false); }

    // Where the marker's position lies on the pin: centred, 85 % of the way down.
    static QPointF clusterGroundAnchor() { return { 0.5, 0.85 }; }
    static QPointF clusterItemGroundAnchor() { return { 0.5, 0.85 }; }

    platform::ImageView* backgroundImageView() const { return m_backgroundImageView; }
    platform::ImageView* fillImageView() const { return m_fillImageView; }
    platform::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    void setupSubviews();
    void setTheText(const QString& text);
    void setFrameSizeByCount(int count);
    bool isSmall() const { return m_count <= threshold; }
    // Loaded from the catalogue on first use and kept; a missing asset stays empty.
    const QImage& image(std::optional<QImage>& slot, const char* name);
    QImage selectedFillImage();
    QImage unselectedFillImage();

    int m_count = 0;
    bool m_appearsAsSelected = false;
    std::optional<QImage> m_smallUnselectedFillImage;
    std::optional<QImage> m_largeUnselectedFillImage;
    std::optional<QImage> m_smallSelectedFillImage;
    std::optional<QImage> m_largeSelectedFillImage;
    std::optional<QImage> m_largePinFrameImage;
    std::optional<QImage> m_smallPinFrameImage;
    platform::ImageView* m_backgroundImageView = nullptr;
    platform::ImageView* m_fillImageView = nullptr;
    platform::Label* m_titleLabel = nullptr;
};
