#include "platform/ui/ImageView.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace platform {

namespace {

// Pictures as they are drawn: a source (tinted when drawn as a template) scaled to the device pixels it
// covers. Scrolling redraws the same photos at the same sizes frame after frame; scaling a large photo
// on every paint costs more than a frame, so each is scaled once per size and kept while its source and
// size stay. Shared by every image view, so a picture shown twice at one size is scaled once.
struct DrawnKey
{
    qint64 source;
    QSize size;
    QRgb tint; // 0 when drawn as it is
    bool operator==(const DrawnKey&) const = default;
};

size_t qHash(const DrawnKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.size.width(), key.size.height(), key.tint);
}

// The source of each scaled picture kept, held beside the cache: once nothing else holds a source (a
// screen that made its picture afresh and went), its key can never come again, and its pictures go at
// the next insertion rather than waiting for the bound. A screen that makes its picture each time it
// opens (an account's initials, say) added one more every time.
QHash<DrawnKey, QImage>& drawnSources()
{
    static QHash<DrawnKey, QImage> sources;
    return sources;
}

// A scaled picture; going (evicted or removed), it lets its source go too.
struct Drawn
{
    DrawnKey key;
    QImage scaled;
    ~Drawn() { drawnSources().remove(key); }
};

// Costs in KiB; 48 MiB of scaled pictures at most.
QCache<DrawnKey, Drawn>& drawnImages()
{
    // The sources are made first so that they go last: the cache's pictures take theirs along as it goes.
    static QHash<DrawnKey, QImage>& sources = drawnSources();
    Q_UNUSED(sources);
    static QCache<DrawnKey, Drawn> cache(48 * 1024);
    return cache;
}

void dropPicturesOfSourcesGone()
{
    QList<DrawnKey> gone;
    for (auto it = drawnSources().cbegin(); it != drawnSources().cend(); ++it)
        if (it.value().isDetached())
            gone.append(it.key());
    for (const DrawnKey& key : gone)
        drawnImages().remove(key);
}

} // namespace

int ImageView::keptPictureCount()
{
    return int(drawnImages().size());
}

QRectF contentRect(const QSizeF& size, const QRectF& b, ContentMode mode)
{
    if (size.isEmpty())
        return QRectF(b.center(), QSizeF(0, 0));
    const double w = size.width(), h = size.height();
    switch (mode) {
    case ContentMode::scaleToFill:
        return b;
    case ContentMode::scaleAspectFit:
        return geometry::aspectFit(size, b);
    case ContentMode::scaleAspectFill: {
        const QSizeF s = size.scaled(b.size(), Qt::KeepAspectRatioByExpanding);
        return QRectF(b.center().x() - s.width() / 2, b.center().y() - s.height() / 2, s.width(), s.height());
    }
    case ContentMode::center:
        return QRectF(b.center().x() - w / 2, b.center().y() - h / 2, w, h);
    case ContentMode::top:
        return QRectF(b.center().x() - w / 2, b.top(), w, h);
    case ContentMode::bottom:
        return QRectF(b.center().x() - w / 2, b.bottom() - h, w, h);
    case ContentMode::left:
        return QRectF(b.left(), b.center().y() - h / 2, w, h);
    case ContentMode::right:
        return QRectF(b.right() - w, b.center().y() - h / 2, w, h);
    case ContentMode::topLeft:
        return QRectF(b.left(), b.top(), w, h);
    case ContentMode::topRight:
        return QRectF(b.right() - w, b.top(), w, h);
    case ContentMode::bottomLeft:
        return QRectF(b.left(), b.bottom() - h, w, h);
    case ContentMode::bottomRight:
        return QRectF(b.right() - w, b.bottom() - h, w, h);
    }
    return b;
}

ImageView::ImageView(QWidget* parent)
    : View(parent)
{
    // Image views take no input unless asked to, so taps reach what lies beneath.
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QImage& image, QWidget* parent)
    : ImageView(parent)
{
    m_image = image;
    if (!image.isNull())
        resize(image.size() / std::max(1.0, image.devicePixelRatio()));
}

ImageView::~ImageView()
{
    stopAnimating();
}

void ImageView::setImage(const QImage& image)
{
    cancelImageLoad();
    m_url = QUrl();
    m_image = image;
    invalidateIntrinsicContentSize();
    update();
}

void ImageView::setHighlightedImage(const QImage& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ImageView::setImage(const QUrl& url, const QImage& placeholder, ImageLoader* loader)
{
    cancelImageLoad();
    m_image = placeholder;
    m_url = url;
    update();
    if (!url.isValid() || url.isEmpty())
        return;
    QPointer<ImageView> self(this);
    ImageLoader& l = loader ? *loader : ImageLoader::shared();
    ImageLoadHandle handle = l.load(
        url, ImagePriority::High,
        [self, url](const ImageLoadResult& result) {
            if (!self || self->m_url != url)
                return;
            if (result.succeeded()) {
                self->m_image = result.image;
                self->invalidateIntrinsicContentSize();
                self->update();
            }
        },
        this);
    // A memory hit has completed inside load() already.
    if (!handle.isActive()) {
        m_load.reset();
        return;
    }
    m_load = std::make_unique<ImageLoadHandle>(std::move(handle));
}

void ImageView::cancelImageLoad()
{
    if (m_load) {
        m_load->cancel();
        m_load.reset();
    }
}

bool ImageView::isLoadingImage() const
{
    return m_load && m_load->isActive();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setRenderingMode(ImageRenderingMode mode)
{
    m_renderingMode = mode;
    update();
}

void ImageView::setAnimationImages(const QList<QImage>& images)
{
    m_animationImages = images;
    if (images.isEmpty())
        stopAnimating();
    update();
}

void ImageView::setAnimationDuration(double seconds)
{
    m_animationDuration = std::max(0.0, seconds);
    if (isAnimating()) {
        stopAnimating();
        startAnimating();
    }
}

double ImageView::frameInterval() const
{
    if (m_animationImages.isEmpty())
        return 1000.0 / 30;
    const double total = m_animationDuration > 0 ? m_animationDuration : m_animationImages.size() / 30.0;
    return std::max(1.0, total * 1000.0 / m_animationImages.size());
}

void ImageView::startAnimating()
{
    if (m_animationImages.isEmpty() || isAnimating())
        return;
    m_frame = 0;
    m_framesShown = 1;
    m_frameTimer = AnimationClock::scheduleRepeating(
        frameInterval(), [this] { nextFrame(); }, this);
    update();
}

void ImageView::nextFrame()
{
    if (m_animationImages.isEmpty()) {
        stopAnimating();
        return;
    }
    if (m_repeatCount > 0 && m_framesShown >= m_repeatCount * m_animationImages.size()) {
        stopAnimating();
        return;
    }
    m_frame = (m_frame + 1) % m_animationImages.size();
    ++m_framesShown;
    update();
}

void ImageView::stopAnimating()
{
    if (m_frameTimer)
        AnimationClock::cancel(m_frameTimer);
    m_frameTimer = 0;
    update();
}

QImage ImageView::displayedImage() const
{
    if (isAnimating() && !m_animationImages.isEmpty())
        return m_animationImages.value(m_frame);
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

QSizeF ImageView::intrinsicContentSize() const
{
    const QImage image = displayedImage();
    if (image.isNull())
        return QSizeF(-1, -1);
    return QSizeF(image.size()) / std::max(1.0, image.devicePixelRatio());
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const
{
    const QSizeF s = intrinsicContentSize();
    return s.width() < 0 ? QSizeF(0, 0) : s;
}

void ImageView::draw(QPainter& painter, const QRectF&)
{
    QImage image = displayedImage();
    if (image.isNull())
        return;
    const bool tinted = m_renderingMode == ImageRenderingMode::alwaysTemplate;
    const QSizeF size = QSizeF(image.size()) / std::max(1.0, image.devicePixelRatio());
    const QRectF target = contentRect(size, bounds(), m_contentMode);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(bounds(), Qt::IntersectClip);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QSize pixels(qRound(target.width() * dpr), qRound(target.height() * dpr));
    // Under a scaling or rotating transform (an animation) the picture is drawn from its source as it is.
    const bool plain = painter.worldTransform().type() <= QTransform::TxTranslate;
    if (!plain || pixels.isEmpty() || (pixels == image.size() && !tinted)) {
        painter.drawImage(target, tinted ? templateImage(image, tintColor()) : image);
        painter.restore();
        return;
    }
    const QColor tint = tintColor();
    const DrawnKey key { image.cacheKey(), pixels, tinted ? tint.rgba() | 1u : 0u };
    const QPointF at(std::round(target.x() * dpr) / dpr, std::round(target.y() * dpr) / dpr);
    const Drawn* drawn = drawnImages().object(key);
    if (!drawn) {
        const QImage source = tinted ? templateImage(image, tint) : image;
        QImage scaled = pixels == source.size() ? source
                                                : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        const qsizetype kib = std::max<qsizetype>(1, scaled.sizeInBytes() / 1024);
        if (kib > drawnImages().maxCost()) {
            // Larger than the whole cache: drawn from this copy and kept by no one.
            painter.drawImage(at, scaled);
            painter.restore();
            return;
        }
        dropPicturesOfSourcesGone();
        auto* made = new Drawn { key, std::move(scaled) };
        drawn = made;
        drawnSources().insert(key, image);
        drawnImages().insert(key, made, kib);
    }
    // At whole device pixels, so that the picture is copied rather than resampled again.
    painter.drawImage(at, drawn->scaled);
    painter.restore();
}

} // namespace platform
