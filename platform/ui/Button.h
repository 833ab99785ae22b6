#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

#include <QHash>
#include <QImage>

#include <optional>

namespace platform {

// A control with a title and an image (each per state), drawn over a background image, sending touch-up-inside
// to its targets. Values not set for a state fall back to the normal state's. A system button tints its title
// and images and fades while held; a custom one shows exactly what it was given and darkens its images while held.
class Button : public Control
{
    Q_OBJECT

public:
    enum class Type { custom, system };
    enum class HorizontalAlignment { center, left, right, fill };

    explicit Button(Type type = Type::system, QWidget* parent = nullptr);
    explicit Button(const QString& title, Type type = Type::system, QWidget* parent = nullptr);
    ~Button() override;

    Type buttonType() const { return m_type; }

    void setTitle(const QString& title, ControlState state = ControlState::normal);
    QString title(ControlState state) const;
    void setAttributedTitle(const std::optional<AttributedString>& title, ControlState state = ControlState::normal);
    std::optional<AttributedString> attributedTitle(ControlState state) const;
    void setTitleColor(const QColor& color, ControlState state = ControlState::normal);
    QColor titleColor(ControlState state) const;
    void setImage(const QImage& image, ControlState state = ControlState::normal);
    QImage image(ControlState state) const;
    void setBackgroundImage(const QImage& image, ControlState state = ControlState::normal);
    QImage backgroundImage(ControlState state) const;

    // What shows in the current state.
    QString currentTitle() const { return title(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitle(state()); }
    QColor currentTitleColor() const { return titleColor(state()); }
    QImage currentImage() const { return image(state()); }
    QImage currentBackgroundImage() const { return backgroundImage(state()); }

    QFont titleFont() const { return m_font; }
    void setTitleFont(const QFont& font);
    ImageRenderingMode imageRenderingMode() const { return m_renderingMode; }
    void setImageRenderingMode(ImageRenderingMode mode);
    ContentMode imageContentMode() const { return m_imageContentMode; }
    // How the image fits its area when the area is smaller than the image (aspect fit by default).
    void setImageContentMode(ContentMode mode);

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    HorizontalAlignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    bool adjustsImageWhenHighlighted() const { return m_adjustsHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    // Where the title and the image are drawn in the bounds.
    QRectF titleRect() const;
    QRectF imageRect() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void tintColorDidChange() override { update(); }
    void stateDidChange() override;

private:
    template<typename T> static T lookup(const QHash<int, T>& values, ControlState state, const T& fallback = T());
    AttributedString titleText(ControlState state) const;
    QImage shownImage(ControlState state) const;
    QSizeF titleSize() const;
    QSizeF imageSize() const;
    void layoutContent(QRectF* title, QRectF* image) const;
    void changed();

    Type m_type;
    QHash<int, QString> m_titles;
    QHash<int, AttributedString> m_attributedTitles;
    QHash<int, QColor> m_titleColors;
    QHash<int, QImage> m_images;
    QHash<int, QImage> m_backgrounds;
    QFont m_font;
    ImageRenderingMode m_renderingMode = ImageRenderingMode::automatic;
    ContentMode m_imageContentMode = ContentMode::scaleAspectFit;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    HorizontalAlignment m_alignment = HorizontalAlignment::center;
    bool m_adjustsHighlighted = true;
    bool m_adjustsDisabled = true;
};

} // namespace platform
