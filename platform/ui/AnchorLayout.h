#pragma once

#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/Geometry.h"

#include <QList>

namespace platform {

class View;

// Builders for the usual constraints, and the layout pass that applies them.
// `to` null means the superview. Every builder returns active constraints the caller may keep to change later.
namespace AnchorLayout {

using Attribute = AnchorConstraint::Attribute;
using Relation = AnchorConstraint::Relation;

// view.attribute == to.toAttribute * multiplier + constant (a "to" of null means the superview).
AnchorConstraint* pin(QWidget* view, Attribute attribute, QWidget* to, Attribute toAttribute, qreal constant = 0,
    float priority = AnchorConstraint::required);
AnchorConstraint* pin(QWidget* view, Attribute attribute, Relation relation, QWidget* to, Attribute toAttribute,
    qreal constant = 0, float priority = AnchorConstraint::required);
// Same attribute on both sides: pinEdge(v, top, nullptr, 8) puts v 8 points below the superview's top.
AnchorConstraint* pinEdge(QWidget* view, Attribute attribute, QWidget* to = nullptr, qreal constant = 0,
    float priority = AnchorConstraint::required);
// Left, top, right, bottom to `to` with insets (right and bottom insets measured inwards). In that order.
QList<AnchorConstraint*> pinEdges(QWidget* view, QWidget* to = nullptr, const EdgeInsets& insets = {});
// A fixed width or height.
AnchorConstraint* setSize(QWidget* view, Attribute dimension, qreal constant, Relation relation = Relation::equal,
    float priority = AnchorConstraint::required);
QList<AnchorConstraint*> setSize(QWidget* view, const QSizeF& size);
// view.dimension == to.toDimension * multiplier + constant.
AnchorConstraint* matchSize(QWidget* view, Attribute dimension, QWidget* to, Attribute toDimension,
    qreal multiplier = 1, qreal constant = 0, float priority = AnchorConstraint::required);
// centre X and Y on `to`, with offsets.
QList<AnchorConstraint*> center(QWidget* view, QWidget* to = nullptr, const QPointF& offset = {});
// Deletes every constraint that places `view` (its "remake": build new ones after).
void removeConstraints(QWidget* view);
// The constraints that place `view`.
QList<AnchorConstraint*> constraintsOf(QWidget* view);

// Places the subviews of `owner` from its active constraints. Called by View before layoutSubviews.
void apply(View* owner);

} // namespace AnchorLayout
} // namespace platform
