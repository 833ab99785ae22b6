/*
 * Ties one layout relation to the view that applies it, the parent of the first item. Creation
 * cleans the inputs and activates the constraint, which enters that view's list; later changes
 * store a value and ask the view for a layout. No geometry is worked out here.
 */
#include "platform/ui/AnchorConstraint.h"

#include "platform/ui/View.h"

#include <cmath>

namespace platform {

AnchorConstraint* AnchorConstraint::make(QWidget* first, Attribute attribute, Relation relation, QWidget* second,
    Attribute secondAttribute, qreal multiplier, qreal constant, float priority)
{
    if (!first || attribute == Attribute::notAnAttribute)
        return nullptr;
    auto* c = new AnchorConstraint;
    c->setParent(first); // goes with the view it places
    c->m_first = first;
    c->m_attribute = attribute;
    c->m_relation = relation;
    c->m_second = second;
    c->m_secondAttribute = second ? secondAttribute : Attribute::notAnAttribute;
    c->m_multiplier = std::isfinite(multiplier) ? multiplier : 1;
    c->m_constant = std::isfinite(constant) ? constant : 0;
    // Out-of-range priorities are pulled in: 0 becomes 1, 1500 becomes 1000.
    c->m_priority = std::clamp<float>(priority, 1, required);
    c->setActive(true);
    return c;
}

AnchorConstraint::~AnchorConstraint()
{
    // Leaves the owner's list first, so that no later layout meets a destroyed constraint.
    detachFromOwner();
}

void AnchorConstraint::setConstant(qreal constant)
{
    // A non-finite value keeps the old constant, and an equal one costs no layout.
    if (!std::isfinite(constant) || constant == m_constant)
        return;
    m_constant = constant;
    invalidate();
}

void AnchorConstraint::setPriority(float priority)
{
    m_priority = std::clamp<float>(priority, 1, required);
    invalidate();
}

// Switching off leaves the constraint in the owner's list, marked inactive.
void AnchorConstraint::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        attachToOwner();
    else
        invalidate();
}

View* AnchorConstraint::owner() const
{
    if (m_owner)
        return m_owner.data();
    return m_first ? qobject_cast<View*>(m_first->parentWidget()) : nullptr;
}

void AnchorConstraint::attachToOwner()
{
    View* o = owner();
    if (o != m_owner) {
        detachFromOwner();
        m_owner = o;
        if (o)
            o->m_constraints << this;
    }
    if (m_owner)
        m_owner->setNeedsLayout();
}

void AnchorConstraint::detachFromOwner()
{
    if (m_owner) {
        m_owner->m_constraints.removeAll(this);
        m_owner->setNeedsLayout();
    }
    m_owner = nullptr;
}

void AnchorConstraint::invalidate()
{
    // A first item without a parent at activation gave no owner, so each later change looks again.
    if (!m_owner && m_active && m_first)
        attachToOwner();
    if (m_owner)
        m_owner->setNeedsLayout();
}

} // namespace platform
