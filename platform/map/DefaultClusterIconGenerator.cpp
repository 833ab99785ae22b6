/*
 * Draws and caches the count icon of a cluster. A size is matched to a bucket, which decides both
 * the label and the background, an image or a coloured circle; the label is then painted on top.
 * The cache is keyed by the label, so sizes that read the same share one icon.
 */
#include "platform/map/DefaultClusterIconGenerator.h"

#include <QFont>
#include <QPainter>

namespace platform::map {

namespace {

bool validBuckets(const QList<int>& buckets)
{
    if (buckets.isEmpty() || buckets.first() <= 0)
        return false;
    // Equal neighbours fail too, so { 10, 10 } falls back to the default buckets.
    for (qsizetype i = 1; i < buckets.size(); ++i) {
        if (buckets[i] <= buckets[i - 1])
            return false;
    }
    return true;
}

// Blue for small groups through to red for the largest.
QList<QColor> defaultColors(qsizetype count)
{
    QList<QColor> colors;
    for (qsizetype i = 0; i <= count; ++i) {
        const double t = count > 0 ? double(i) / double(count) : 0;
        colors.append(QColor::fromHsvF(float(0.6 - 0.6 * t), 0.75f, 0.85f));
    }
    return colors;
}

} // namespace

DefaultClusterIconGenerator::DefaultClusterIconGenerator()
    : DefaultClusterIconGenerator(defaultBuckets())
{
}

DefaultClusterIconGenerator::DefaultClusterIconGenerator(const QList<int>& buckets)
    : m_buckets(validBuckets(buckets) ? buckets : defaultBuckets())
{
    m_colors = defaultColors(m_buckets.size());
}

DefaultClusterIconGenerator::DefaultClusterIconGenerator(
    const QList<int>& buckets, const QList<QImage>& backgroundImages)
    : DefaultClusterIconGenerator(buckets)
{
    // The colours made by the delegated constructor stay in use: an empty list or a null image
    // falls back to the circle.
    m_images = backgroundImages;
}

DefaultClusterIconGenerator::DefaultClusterIconGenerator(
    const QList<int>& buckets, const QList<QColor>& backgroundColors)
    : DefaultClusterIconGenerator(buckets)
{
    if (!backgroundColors.isEmpty())
        m_colors = backgroundColors;
}

int DefaultClusterIconGenerator::bucketIndex(quint64 size) const
{
    int index = -1;
    // The last bucket reached wins, which needs rising buckets: with the defaults, 75 reaches 10
    // and 50 and gives index 1, so its label is "50+".
    for (qsizetype i = 0; i < m_buckets.size(); ++i) {
        if (size >= quint64(m_buckets[i]))
            index = int(i);
    }
    return index;
}

QString DefaultClusterIconGenerator::textForSize(quint64 size) const
{
    const int index = bucketIndex(size);
    return index < 0 ? QString::number(size) : QString::number(m_buckets[index]) + u'+';
}

QImage DefaultClusterIconGenerator::iconForSize(quint64 size)
{
    const QString text = textForSize(size);
    if (const auto cached = m_cache.constFind(text); cached != m_cache.cend())
        return *cached;
    // Counts below the first bucket share the first background.
    const int background = std::max(0, bucketIndex(size));

    QImage icon;
    if (!m_images.isEmpty()) {
        // With fewer images than buckets, the last image serves the larger ones.
        icon = m_images.value(std::min<qsizetype>(background, m_images.size() - 1))
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (icon.isNull()) {
        // A circle that grows a little with each bucket, with a pale ring around it.
        const int diameter = 30 + 4 * background;
        // Bucket index 4 gives a circle of 46 in an image of 50; the 2 pixels left on each side
        // make room for the outer half of the pen.
        icon = QImage(diameter + 4, diameter + 4, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring(Qt::white);
        ring.setAlphaF(0.8f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(m_colors.value(std::min<qsizetype>(background, m_colors.size() - 1)));
        painter.drawEllipse(QRectF(2, 2, diameter, diameter));
    }
    // The circle's painter has ended with its block, as an image takes one active painter at a
    // time.
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // "50+" is drawn at 12 pixels, the longer "100+" at 10.
    font.setPixelSize(text.size() > 3 ? 10 : 12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, icon.width(), icon.height()), Qt::AlignCenter, text);
    // Painting must end before the image is shared with the cache and the caller.
    painter.end();
    m_cache.insert(text, icon);
    return icon;
}

} // namespace platform::map
