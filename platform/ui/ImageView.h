#pragma once

#include "platform/net/ImageLoader.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QList>
#include <QUrl>

#include <memory>

namespace platform {

// How an image is drawn into a rectangle larger or smaller than it.
enum class ContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// automatic: as the image's user decides (buttons of the system type tint, image views do not).
enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// Where `imageSize` lands inside `bounds` for a content mode.
QRectF contentRect(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode);

// Shows an image in a content mode, optionally as a template filled with the tint colour, or cycles through a
// sequence of images. setImage(url, placeholder) loads through the image loader; a later image, a later load or
// the view's destruction withdraws a load still on its way.
class ImageView : public View
{
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QImage& image, QWidget* parent = nullptr);
    ~ImageView() override;

    QImage image() const { return m_image; }
    // Also withdraws any load on its way.
    void setImage(const QImage& image);
    QImage highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QImage& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // Shows `placeholder`, then the loaded image (the placeholder stays when the load fails).
    void setImage(const QUrl& url, const QImage& placeholder = {}, ImageLoader* loader = nullptr);
    void cancelImageLoad();
    bool isLoadingImage() const;
    QUrl imageUrl() const { return m_url; }

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    ImageRenderingMode renderingMode() const { return m_renderingMode; }
    // alwaysTemplate draws the image's shape in the tint colour.
    void setRenderingMode(ImageRenderingMode mode);

    // A sequence shown in turn over animationDuration seconds (default: 1/30 s a frame), repeated
    // animationRepeatCount times (0 = until stopped). The still image shows while it is not animating.
    QList<QImage> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<QImage>& images);
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int count) { m_repeatCount = std::max(0, count); }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_frameTimer != 0; }
    // The image on screen now.
    QImage displayedImage() const;

    // How many scaled pictures the image views keep between them now (for tests).
    static int keptPictureCount();

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void tintColorDidChange() override { update(); }

private:
    double frameInterval() const;
    void nextFrame();

    QImage m_image;
    QImage m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_contentMode = ContentMode::scaleToFill;
    ImageRenderingMode m_renderingMode = ImageRenderingMode::automatic;
    QList<QImage> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_framesShown = 0;
    AnimationClock::Id m_frameTimer = 0;
    QUrl m_url;
    std::unique_ptr<ImageLoadHandle> m_load;
};

} // namespace platform
