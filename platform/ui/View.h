#pragma once

#include "platform/ui/Geometry.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QTransform>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Layer;
class GestureRecognizer;
class AnchorConstraint;
struct LayerAnimation;
class LayerAnimationSet;
class ViewEffect;

// The properties the animation engine can interpolate on a view.
enum class AnimatableProperty { frame, alpha, backgroundColor, transform, tintColor, borderColor, cornerRadius };

// A rectangle of the screen that draws itself and holds subviews.
//
// The frame is the widget's geometry in its superview's coordinates, in points (1 point = 1 device-independent
// pixel); bounds always start at (0, 0). Alpha, transform, shadow, rounded clipping and masks are applied by one
// graphics effect that is installed only while one of them differs from its plain value, so plain views paint
// straight to the window. Alpha multiplies down the tree because children are painted into their parent's
// effect source.
//
// Values set on a view are readable at once even while an animation is moving its on-screen (presentation)
// value towards them.
class View : public QWidget
{
    Q_OBJECT

public:
    enum class TintAdjustmentMode { automatic, normal, dimmed };

    explicit View(QWidget* parent = nullptr);
    explicit View(const QRectF& frame, QWidget* parent = nullptr);
    ~View() override;

    // Geometry. frame() answers the target frame while a frame animation runs.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame().size()); }
    void setBounds(const QRectF& bounds); // changes the size about the centre
    QPointF center() const { return geometry::center(frame()); }
    void setCenter(const QPointF& center);
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);

    // Coordinate conversion between any two widgets (they need not share a window).
    QPointF convertPoint(const QPointF& point, const QWidget* to) const;
    QPointF convertPointFrom(const QPointF& point, const QWidget* from) const;
    QRectF convertRect(const QRectF& rect, const QWidget* to) const;
    QRectF convertRectFrom(const QRectF& rect, const QWidget* from) const;

    // Appearance.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    bool isHiddenView() const { return m_hidden; }
    void setHidden(bool hidden); // keeps the frame
    void setVisible(bool visible) override;
    // Hidden by a list that keeps the view for reuse rather than by its owner: the list shows it again
    // when it hands it out, unless whoever configures it hides it meanwhile (any show or hide ends this).
    void parkForReuse();
    bool isParkedForReuse() const { return m_parked; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    View* viewWithTag(int tag); // this view or a descendant
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled);

    // Tint: inherited from the superview when unset; greyed while the adjustment mode is (or inherits) dimmed,
    // which the presenting side sets on the content a modal covers.
    QColor tintColor() const;
    std::optional<QColor> ownTintColor() const { return m_tintColor; }
    void setTintColor(const std::optional<QColor>& color);
    TintAdjustmentMode tintAdjustmentMode() const; // effective mode, never automatic
    void setTintAdjustmentMode(TintAdjustmentMode mode);
    static QColor defaultTintColor();
    static void setDefaultTintColor(const QColor& color);
    // A template image: its alpha shape filled with `color`.
    static QImage templateImage(const QImage& image, const QColor& color);

    // Layer-like decoration.
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    Corner maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(Corner corners);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    qreal shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(qreal opacity);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QPointF& offset);
    qreal shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(qreal radius);
    std::optional<QPainterPath> shadowPath() const { return m_shadowPath; }
    void setShadowPath(const std::optional<QPainterPath>& path);
    // Only what lies inside the mask (in the view's own coordinates) is shown, children included.
    std::optional<QPainterPath> maskPath() const { return m_maskPath; }
    void setMaskPath(const std::optional<QPainterPath>& path);
    // The outline of the bounds with the corner radius applied to the masked corners.
    QPainterPath outlinePath() const;
    static QPainterPath roundedRectPath(const QRectF& rect, qreal radius, Corner corners = Corner::all);

    // Sublayers painted above the background and below the subviews, in order.
    QList<std::shared_ptr<Layer>> sublayers() const { return m_sublayers; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, int index);
    void removeSublayer(const std::shared_ptr<Layer>& layer);

    // Keyed animations of the view's own opacity, rotation and scale that never change its values.
    void addAnimation(const QString& key, const LayerAnimation& animation);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    QStringList animationKeys() const;

    // Subviews, back to front. Added views are shown unless they were hidden on purpose.
    QList<QWidget*> subviews() const;
    QList<View*> subviewViews() const;
    View* superview() const;
    void addSubview(QWidget* view);
    void insertSubview(QWidget* view, int index);
    void insertSubviewAbove(QWidget* view, QWidget* sibling);
    void insertSubviewBelow(QWidget* view, QWidget* sibling);
    void bringSubviewToFront(QWidget* view);
    void sendSubviewToBack(QWidget* view);
    // The view leaves its superview and is hidden; the caller owns it from then on.
    void removeFromSuperview();
    bool isDescendantOf(const QWidget* ancestor) const;

    // Layout. layoutSubviews runs after a resize, or on the next event-loop turn after setNeedsLayout (several
    // calls give one pass), or at once from layoutIfNeeded. Anchor constraints of the subviews are applied
    // just before it.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();
    // The natural size, or negative components where the view has none (then constraints must give it).
    virtual QSizeF intrinsicContentSize() const;
    void invalidateIntrinsicContentSize();

    // Anchor constraints whose layout this view performs (see AnchorLayout.h).
    QList<AnchorConstraint*> constraints() const;
    // Deletes the given constraints (those this view applies).
    void removeConstraints(const QList<AnchorConstraint*>& constraints);

    // Hit testing in the view's own coordinates; subclasses may widen or narrow the area they claim.
    virtual bool pointInside(const QPointF& point, QEvent* event = nullptr) const;
    virtual View* hitTest(const QPointF& point, QEvent* event = nullptr);

    // Gesture recognisers attached to this view (the view owns them).
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;

    // The view and its subviews as they are drawn now, at the given device pixel ratio.
    QImage snapshot(qreal scale = 1.0);

    // Handles automated checks find views by.
    QString accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(const QString& identifier);
    QString accessibilityLabel() const { return accessibleName(); }
    void setAccessibilityLabel(const QString& label) { setAccessibleName(label); }
    static View* findView(QWidget* root, const QString& accessibilityIdentifier);
    static QList<View*> findViews(QWidget* root, const QString& accessibilityIdentifier);

    // Global switch: with animations off, animate() applies changes at once and completes with finished=true.
    // Whether the screen that `widget` stands in (the nearest whose root view holds it) has begun to go, or a
    // view around it is being destroyed. What ends in a screen's teardown (its input's editing, which its base
    // ends as it goes) then tells nobody: the screen's own parts are gone by then, and every delegate and
    // callback of the views inside leads back to them.
    static bool hasScreenBegunToGo(const QWidget* widget);

    static bool animationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Used by the animation engine: the value on screen now, and setting it without touching the target.
    QVariant presentationValue(AnimatableProperty property) const;
    void setPresentationValue(AnimatableProperty property, const QVariant& value);
    void clearPresentationValue(AnimatableProperty property);
    QVariant modelValue(AnimatableProperty property) const;
    // Effective presentation alpha/transform, with keyed animations applied.
    qreal presentationAlpha() const;
    QTransform presentationTransform() const;
    // The presentation transform about the view's centre, in its own coordinates.
    QTransform paintTransform() const;
    void setModelFrameDuringAnimation(const QRectF& frame);

Q_SIGNALS:
    void willLayoutSubviews();
    void didLayoutSubviews();

protected:
    // The input being edited inside this view, if any, loses its focus (and the keyboard goes). Views
    // whose subviews read their state call it first thing in their destructor.
    void resignFocusWithin();
    virtual void layoutSubviews() { }
    // Draws the view's own content above background and sublayers; `rect` is the area to repaint.
    virtual void draw(QPainter& painter, const QRectF& rect);
    virtual void tintColorDidChange() { }
    // Called after this view was added to or removed from a superview.
    virtual void didMoveToSuperview() { }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class AnchorConstraint;
    friend class ViewEffect;

    void init();
    void performLayout();
    void scheduleLayout();
    static void layOutPendingViews();
    void updateEffect();
    void updateMouseTransparency();
    void notifyTintChanged();
    void applyGeometry(const QRectF& frame);
    void attachSubview(QWidget* view);
    QColor baseTintColor() const;
    bool shadowVisible() const;
    bool needsEffect() const;
    void removeFromSuperviewKeepingConstraints();
    static bool isDescendantOfWidget(const QWidget* w, const QWidget* ancestor);

    QTransform m_transform;
    qreal m_alpha = 1.0;
    bool m_hidden = false;
    bool m_parked = false;
    int m_tag = 0;
    QColor m_backgroundColor;
    bool m_clipsToBounds = false;
    bool m_userInteraction = true;
    std::optional<QColor> m_tintColor;
    TintAdjustmentMode m_tintMode = TintAdjustmentMode::automatic;

    qreal m_cornerRadius = 0;
    Corner m_maskedCorners = Corner::all;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    QColor m_shadowColor = Qt::black;
    qreal m_shadowOpacity = 0;
    QPointF m_shadowOffset { 0, -3 };
    qreal m_shadowRadius = 3;
    std::optional<QPainterPath> m_shadowPath;
    std::optional<QPainterPath> m_maskPath;
    QList<std::shared_ptr<Layer>> m_sublayers;
    std::unique_ptr<LayerAnimationSet> m_animations;

    QString m_accessibilityIdentifier;
    bool m_needsLayout = false;
    bool m_layoutScheduled = false;
    bool m_inLayout = false;
    bool m_suppressResizeLayout = false;
    std::optional<QRectF> m_modelFrame;
    QHash<int, QVariant> m_presentation;
    QPointer<ViewEffect> m_effect;
    QList<QPointer<GestureRecognizer>> m_recognizers;
    QList<QPointer<AnchorConstraint>> m_constraints;
};

} // namespace platform
