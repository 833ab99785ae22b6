#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class View;

// One linear relation between two anchors: first.attribute (=, >=, <=) second.attribute * multiplier + constant.
// It is applied by the layout pass of the first item's superview (which must be a View); changing the constant
// asks that view for a layout, so a change followed by layoutIfNeeded() inside animate() is animated.
//
// Priorities decide which constraints are used when an axis has more than it needs: 1000 (required) beats 999,
// 750, 250…; a view's natural size counts below every stated priority. There is no general solver: each axis of a
// view is settled from its two strongest equalities (position and size), then the inequalities clamp it.
class AnchorConstraint : public QObject
{
    Q_OBJECT

public:
    enum class Attribute { left, right, top, bottom, width, height, centerX, centerY, notAnAttribute };
    enum class Relation { equal, greaterOrEqual, lessOrEqual };
    static constexpr float required = 1000;

    // Creates an active constraint. `second` null means a constant (for width and height).
    static AnchorConstraint* make(QWidget* first, Attribute attribute, Relation relation, QWidget* second,
        Attribute secondAttribute, qreal multiplier = 1, qreal constant = 0, float priority = required);
    ~AnchorConstraint() override;

    QWidget* firstItem() const { return m_first.data(); }
    Attribute firstAttribute() const { return m_attribute; }
    Relation relation() const { return m_relation; }
    QWidget* secondItem() const { return m_second.data(); }
    Attribute secondAttribute() const { return m_secondAttribute; }
    qreal multiplier() const { return m_multiplier; }
    qreal constant() const { return m_constant; }
    void setConstant(qreal constant);
    float priority() const { return m_priority; }
    void setPriority(float priority);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The view whose layout pass applies this constraint.
    View* owner() const;
    bool involves(const QWidget* view) const { return m_first == view || m_second == view; }

private:
    friend class View;
    AnchorConstraint() = default;
    void attachToOwner();
    void detachFromOwner();
    void invalidate();

    QPointer<QWidget> m_first;
    Attribute m_attribute = Attribute::notAnAttribute;
    Relation m_relation = Relation::equal;
    QPointer<QWidget> m_second;
    Attribute m_secondAttribute = Attribute::notAnAttribute;
    qreal m_multiplier = 1;
    qreal m_constant = 0;
    float m_priority = required;
    bool m_active = false;
    QPointer<View> m_owner;
};

} // namespace platform
