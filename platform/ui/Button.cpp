/*
 * Measures and paints a button whose titles, colours and images sit in hashes keyed by control
 * state. The setters store or remove entries, then call changed() when the natural size may differ
 * or plain update() when a repaint is enough. Measuring goes through titleSize() and imageSize(),
 * and layoutContent() uses the same two, so drawing and the public rects agree on positions.
 * draw() then resolves the look for the current state and paints background, image and title in
 * that order.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Label.h"

#include <QPainter>

#include <cmath>

namespace platform {

Button::Button(Type type, QWidget* parent)
    : Control(parent)
    , m_type(type)
    , m_font(Appearance::systemFont(17))
{
    setCursor(Qt::PointingHandCursor);
}

Button::Button(const QString& title, Type type, QWidget* parent)
    : Button(type, parent)
{
    setTitle(title);
}

Button::~Button() = default;

// Tries the state's own entry, then the normal state's, then the fallback. An entry counts by
// being present, so the setters remove keys rather than store null values, which would hide the
// normal entry.
template<typename T> T Button::lookup(const QHash<int, T>& values, ControlState state, const T& fallback)
{
    auto it = values.find(int(state));
    if (it != values.end())
        return *it;
    it = values.find(int(ControlState::normal));
    return it != values.end() ? *it : fallback;
}

void Button::changed()
{
    invalidateIntrinsicContentSize();
    update();
}

void Button::setTitle(const QString& title, ControlState state)
{
    // Only a null string clears the entry. An empty but non-null string is stored and blanks the
    // title for that state instead of falling back to the normal one.
    if (title.isNull())
        m_titles.remove(int(state));
    else
        m_titles.insert(int(state), title);
    // The label follows the normal title whichever state was just set, so it stays the same while
    // the button is held or disabled.
    setAccessibilityLabel(this->title(ControlState::normal));
    changed();
}

QString Button::title(ControlState state) const
{
    return lookup(m_titles, state);
}

void Button::setAttributedTitle(const std::optional<AttributedString>& title, ControlState state)
{
    if (title)
        m_attributedTitles.insert(int(state), *title);
    else
        m_attributedTitles.remove(int(state));
    changed();
}

std::optional<AttributedString> Button::attributedTitle(ControlState state) const
{
    auto it = m_attributedTitles.find(int(state));
    if (it != m_attributedTitles.end())
        return *it;
    // A plain title set for this very state beats the normal state's attributed one. With an
    // attributed "Save" for normal and a plain "Saving" for disabled, the disabled button shows
    // "Saving".
    if (m_titles.contains(int(state)))
        return std::nullopt;
    it = m_attributedTitles.find(int(ControlState::normal));
    if (it != m_attributedTitles.end())
        return *it;
    return std::nullopt;
}

void Button::setTitleColor(const QColor& color, ControlState state)
{
    if (color.isValid())
        m_titleColors.insert(int(state), color);
    else
        m_titleColors.remove(int(state));
    update();
}

// The state's own colour wins for both types. After that a system button goes to a fixed
// translucent grey when disabled, before looking at the normal colour, so a colour set only for
// normal does not show on a disabled system button. A custom button falls back to normal and then
// to white.
QColor Button::titleColor(ControlState state) const
{
    if (m_titleColors.contains(int(state)))
        return m_titleColors.value(int(state));
    if (m_type == Type::system) {
        if (state == ControlState::disabled)
            return QColor(60, 60, 67, 76);
        if (m_titleColors.contains(int(ControlState::normal)))
            return m_titleColors.value(int(ControlState::normal));
        return tintColor();
    }
    return lookup(m_titleColors, state, QColor(Qt::white));
}

void Button::setImage(const QImage& image, ControlState state)
{
    if (image.isNull())
        m_images.remove(int(state));
    else
        m_images.insert(int(state), image);
    changed();
}

QImage Button::image(ControlState state) const
{
    return lookup(m_images, state);
}

void Button::setBackgroundImage(const QImage& image, ControlState state)
{
    if (image.isNull())
        m_backgrounds.remove(int(state));
    else
        m_backgrounds.insert(int(state), image);
    update();
}

QImage Button::backgroundImage(ControlState state) const
{
    return lookup(m_backgrounds, state);
}

void Button::setTitleFont(const QFont& font)
{
    m_font = font;
    changed();
}

void Button::setImageRenderingMode(ImageRenderingMode mode)
{
    m_renderingMode = mode;
    update();
}

void Button::setImageContentMode(ContentMode mode)
{
    m_imageContentMode = mode;
    update();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    changed();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    // These insets only shift the title inside the bounds and play no part in sizeThatFits(), so a
    // repaint is enough. The image insets work the same way.
    m_titleInsets = insets;
    update();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    update();
}

void Button::setContentHorizontalAlignment(HorizontalAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsHighlighted = adjusts;
    update();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsDisabled = adjusts;
    update();
}

void Button::stateDidChange()
{
    update();
}

AttributedString Button::titleText(ControlState state) const
{
    TextAttributes base;
    base.font = m_font;
    base.foregroundColor = titleColor(state);
    if (auto attributed = attributedTitle(state)) {
        AttributedString out(attributed->string(), base);
        for (const auto& run : attributed->runs()) {
            // Each run starts again from the button's font and state colour before its own
            // attributes are merged in. Text outside the runs keeps the base attributes given to
            // the constructor above.
            TextAttributes a = base;
            a.merge(run.attributes);
            out.setAttributes(a, run.range);
        }
        return out;
    }
    return AttributedString(title(state), base);
}

QImage Button::shownImage(ControlState state) const
{
    QImage image = this->image(state);
    if (image.isNull())
        return image;
    const bool templated = m_renderingMode == ImageRenderingMode::alwaysTemplate
        || (m_renderingMode == ImageRenderingMode::automatic && m_type == Type::system);
    // Template images leave here already coloured, so the darkening below applies only to untinted
    // images of custom buttons.
    if (templated)
        return templateImage(image, state == ControlState::disabled ? QColor(60, 60, 67, 76) : tintColor());
    // An image supplied for the held state is shown as given; only one borrowed from the normal
    // state is darkened.
    const bool ownImage = m_images.contains(int(state));
    if (state == ControlState::highlighted && m_type == Type::custom && m_adjustsHighlighted && !ownImage) {
        // Held: the image darkens as if a grey glass were laid over it.
        QImage dark = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&dark);
        // SourceAtop keeps the image's own alpha, so transparent areas stay transparent instead of
        // turning into a grey box. At alpha 90 of 255, an opaque white pixel of 255 drops to about
        // 165.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(dark.rect(), QColor(0, 0, 0, 90));
        return dark;
    }
    return image;
}

QSizeF Button::titleSize() const
{
    const AttributedString t = titleText(state());
    if (t.isEmpty())
        return QSizeF(0, 0);
    return t.layoutSize(0, false);
}

QSizeF Button::imageSize() const
{
    const QImage image = currentImage();
    if (image.isNull())
        return QSizeF(0, 0);
    // Converts pixels to logical units: a 60 by 60 image with a ratio of 2 measures 30 by 30. The
    // lower limit of 1 keeps a smaller ratio from enlarging it.
    return QSizeF(image.size()) / std::max(1.0, image.devicePixelRatio());
}

// Places image and title side by side as one block, with the image on the left. Either output
// pointer may be null when the caller wants just one rect.
void Button::layoutContent(QRectF* titleOut, QRectF* imageOut) const
{
    const QRectF content = geometry::inset(bounds(), m_contentInsets);
    QSizeF img = imageSize();
    // The image is refitted only when it exceeds the content area. The final bound matters for
    // content modes whose result can overflow the area.
    if (img.width() > content.width() || img.height() > content.height())
        img = contentRect(img, QRectF(QPointF(0, 0), content.size()), m_imageContentMode)
                  .size()
                  .boundedTo(content.size());
    QSizeF title = titleSize();
    // The image takes its width first and the title gets what is left. With 100 of content width,
    // an image of 30 and a title of 90, the title is cut to 70; with no room left it becomes 0 and
    // draw() skips it.
    title.setWidth(std::min(title.width(), std::max(0.0, content.width() - img.width())));
    title.setHeight(std::min(title.height(), content.height()));
    const double total = img.width() + title.width();
    double x = content.left();
    switch (m_alignment) {
    case HorizontalAlignment::center:
    case HorizontalAlignment::fill:
        x = content.left() + (content.width() - total) / 2;
        break;
    case HorizontalAlignment::left:
        break;
    case HorizontalAlignment::right:
        x = content.right() - total;
        break;
    }
    // Insets move a rect without shrinking it. When centred, half the difference applies, so left
    // 10 and right 0 move it 5 to the right; left alignment uses the whole left inset and right
    // alignment the whole right one.
    auto shifted = [this](QRectF r, const EdgeInsets& i) {
        const bool centred = m_alignment == HorizontalAlignment::center || m_alignment == HorizontalAlignment::fill;
        const double dx
            = centred ? (i.left - i.right) / 2 : (m_alignment == HorizontalAlignment::left ? i.left : -i.right);
        r.translate(dx, (i.top - i.bottom) / 2);
        return r;
    };
    const double cy = content.center().y();
    if (imageOut)
        *imageOut = shifted(QRectF(x, cy - img.height() / 2, img.width(), img.height()), m_imageInsets);
    if (titleOut)
        *titleOut
            = shifted(QRectF(x + img.width(), cy - title.height() / 2, title.width(), title.height()), m_titleInsets);
}

QRectF Button::titleRect() const
{
    QRectF r;
    layoutContent(&r, nullptr);
    return r;
}

QRectF Button::imageRect() const
{
    QRectF r;
    layoutContent(nullptr, &r);
    return r;
}

// Ignores the proposed size and returns the natural one, which is why intrinsicContentSize() can
// pass an empty size.
QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const QSizeF img = imageSize();
    const QSizeF title = titleSize();
    double w = img.width() + title.width() + m_contentInsets.left + m_contentInsets.right;
    double h = std::max(img.height(), title.height()) + m_contentInsets.top + m_contentInsets.bottom;
    // A system button without content insets is at least 30 high; setting any inset gives up this
    // minimum.
    if (m_type == Type::system && m_contentInsets == EdgeInsets {})
        h = std::max(h, 30.0);
    return QSizeF(std::ceil(w), std::ceil(h));
}

QSizeF Button::intrinsicContentSize() const
{
    return sizeThatFits({});
}

void Button::draw(QPainter& painter, const QRectF&)
{
    const ControlState s = state();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Any entry made for the current state means the caller has supplied a look for it, so the
    // automatic fade of a held system button is dropped.
    const bool ownLook = m_titleColors.contains(int(s)) || m_images.contains(int(s)) || m_backgrounds.contains(int(s))
        || m_attributedTitles.contains(int(s));
    if (s == ControlState::highlighted && m_type == Type::system && !ownLook)
        painter.setOpacity(0.3);
    const QImage background = backgroundImage(s);
    if (!background.isNull())
        painter.drawImage(bounds(), background);
    QRectF titleR, imageR;
    layoutContent(&titleR, &imageR);
    QImage image = shownImage(s);
    if (!image.isNull()) {
        // Dims only an image borrowed from another state; one set for the disabled state is drawn
        // at full strength.
        if (s == ControlState::disabled && m_type == Type::custom && m_adjustsDisabled && !m_images.contains(int(s)))
            painter.setOpacity(painter.opacity() * 0.4);
        painter.drawImage(imageR, image);
        // Undoes the image's dimming before the title is drawn, while keeping the 0.3 fade of a
        // held system button.
        painter.setOpacity(s == ControlState::highlighted && m_type == Type::system && !ownLook ? 0.3 : 1.0);
    }
    const AttributedString title = titleText(s);
    if (!title.isEmpty() && titleR.width() > 0) {
        // The extra half unit of width, repeated in the drawing rect, leaves room for rounding
        // when the title gets exactly its measured width.
        const Label::Fitted fitted
            = Label::fit(title, titleR.size() + QSizeF(0.5, 0), 1, LineBreakMode::TruncateMiddle, false, 1);
        Label::drawFitted(painter, fitted, titleR.adjusted(0, -1, 0.5, 1));
    }
    painter.restore();
}

} // namespace platform
