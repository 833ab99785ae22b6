/*
 * Builds constraints between widgets and turns an owner's active constraints into frames for its
 * direct children. The builders all end in AnchorConstraint::make, while apply() reads the
 * constraints back, reduces each to a number in the owner's coordinates and settles each axis
 * through resolveAxis(). The horizontal axis goes first because a height may depend on the width.
 * Frames gather in a local table over three rounds, so siblings can follow each other, and reach
 * the widgets only after the last round.
 */
#include "platform/ui/AnchorLayout.h"

#include "platform/ui/View.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::AnchorLayout {

AnchorConstraint* pin(
    QWidget* view, Attribute attribute, QWidget* to, Attribute toAttribute, qreal constant, float priority)
{
    return pin(view, attribute, Relation::equal, to, toAttribute, constant, priority);
}

AnchorConstraint* pin(QWidget* view, Attribute attribute, Relation relation, QWidget* to, Attribute toAttribute,
    qreal constant, float priority)
{
    if (!view)
        return nullptr;
    // A view without a parent leaves `to` null here, and the null is passed on to make.
    if (!to)
        to = view->parentWidget();
    return AnchorConstraint::make(view, attribute, relation, to, toAttribute, 1, constant, priority);
}

AnchorConstraint* pinEdge(QWidget* view, Attribute attribute, QWidget* to, qreal constant, float priority)
{
    return pin(view, attribute, to, attribute, constant, priority);
}

QList<AnchorConstraint*> pinEdges(QWidget* view, QWidget* to, const EdgeInsets& insets)
{
    // Right and bottom are negated because a positive constant moves an edge right or down:
    // against a target 100 wide, a right inset of 8 puts the edge at 92.
    return { pinEdge(view, Attribute::left, to, insets.left), pinEdge(view, Attribute::top, to, insets.top),
        pinEdge(view, Attribute::right, to, -insets.right), pinEdge(view, Attribute::bottom, to, -insets.bottom) };
}

AnchorConstraint* setSize(QWidget* view, Attribute dimension, qreal constant, Relation relation, float priority)
{
    // There is no second item, so apply() takes the constant alone as the size.
    return AnchorConstraint::make(view, dimension, relation, nullptr, Attribute::notAnAttribute, 1, constant, priority);
}

QList<AnchorConstraint*> setSize(QWidget* view, const QSizeF& size)
{
    return { setSize(view, Attribute::width, size.width()), setSize(view, Attribute::height, size.height()) };
}

AnchorConstraint* matchSize(QWidget* view, Attribute dimension, QWidget* to, Attribute toDimension, qreal multiplier,
    qreal constant, float priority)
{
    // The null check on `view` matters because the parent is looked up before make sees the view.
    if (!to)
        to = view ? view->parentWidget() : nullptr;
    return AnchorConstraint::make(view, dimension, Relation::equal, to, toDimension, multiplier, constant, priority);
}

QList<AnchorConstraint*> center(QWidget* view, QWidget* to, const QPointF& offset)
{
    return { pinEdge(view, Attribute::centerX, to, offset.x()), pinEdge(view, Attribute::centerY, to, offset.y()) };
}

QList<AnchorConstraint*> constraintsOf(QWidget* view)
{
    QList<AnchorConstraint*> out;
    if (!view)
        return out;
    // A constraint is found as a direct child object of the view it places; a recursive search
    // would also pick up those placing its subviews.
    for (AnchorConstraint* c : view->findChildren<AnchorConstraint*>(Qt::FindDirectChildrenOnly))
        out << c;
    return out;
}

void removeConstraints(QWidget* view)
{
    // The loop runs over a separate list, so deleting a constraint, which takes it out of the
    // view's children, does not disturb it.
    for (AnchorConstraint* c : constraintsOf(view))
        delete c;
}

namespace {

// One constraint boiled down to a number for one attribute of the item being placed, with the
// other side, multiplier and constant already worked in.
struct Fact
{
    Attribute attribute;
    Relation relation;
    qreal value;
    float priority;
};

bool horizontal(Attribute a)
{
    return a == Attribute::left || a == Attribute::right || a == Attribute::centerX || a == Attribute::width;
}
bool isSize(Attribute a)
{
    return a == Attribute::width || a == Attribute::height;
}
bool isStart(Attribute a)
{
    return a == Attribute::left || a == Attribute::top;
}
bool isEnd(Attribute a)
{
    return a == Attribute::right || a == Attribute::bottom;
}

QRectF currentFrame(QWidget* w)
{
    if (auto* v = qobject_cast<View*>(w))
        return v->frame();
    return QRectF(w->geometry());
}

// A rectangle of `item` in the owner's coordinates, preferring what this pass already decided.
QRectF rectIn(View* owner, QWidget* item, const QHash<QWidget*, QRectF>& frames)
{
    // Children are placed in the owner's own coordinates, so its rectangle starts at zero whatever
    // its position in its parent.
    if (item == owner)
        return QRectF(QPointF(0, 0), currentFrame(owner).size());
    if (auto it = frames.constFind(item); it != frames.constEnd())
        return *it;
    if (item->parentWidget() == owner)
        return currentFrame(item);
    // An item elsewhere in the widget tree has its origin carried over through global coordinates;
    // its size is taken unchanged.
    return QRectF(owner->mapFromGlobal(item->mapToGlobal(QPointF(0, 0))), currentFrame(item).size());
}

qreal valueOf(const QRectF& r, Attribute a)
{
    switch (a) {
    case Attribute::left:
        return r.left();
    case Attribute::right:
        return r.left() + r.width();
    case Attribute::top:
        return r.top();
    case Attribute::bottom:
        return r.top() + r.height();
    case Attribute::width:
        return r.width();
    case Attribute::height:
        return r.height();
    case Attribute::centerX:
        return r.left() + r.width() / 2;
    case Attribute::centerY:
        return r.top() + r.height() / 2;
    case Attribute::notAnAttribute:
        break;
    }
    return 0;
}

// Settles one axis: returns {start, size}.
std::pair<qreal, qreal> resolveAxis(
    QList<Fact> facts, qreal currentStart, qreal currentSize, qreal intrinsic, qreal fixedSizeFromSelf)
{
    // Highest priority comes first, and the stable sort keeps equal priorities in constraint
    // order, so the earlier one claims a slot below.
    std::stable_sort(facts.begin(), facts.end(), [](const Fact& a, const Fact& b) { return a.priority > b.priority; });
    std::optional<Fact> pos1, pos2;
    std::optional<qreal> size;
    // A negative value means no size was given. Otherwise it fills the size slot before the facts
    // are read, so an equal size among them is ignored.
    if (fixedSizeFromSelf >= 0)
        size = fixedSizeFromSelf;
    for (const Fact& f : facts) {
        if (f.relation != Relation::equal)
            continue;
        if (isSize(f.attribute)) {
            // An axis takes two equalities at most: two positions, or one position and a size.
            // With left, width and right at equal priority in that order, right is dropped.
            if (!size && !(pos1 && pos2))
                size = f.value;
        } else if (!pos1) {
            pos1 = f;
        } else if (!pos2 && !size && f.attribute != pos1->attribute) {
            pos2 = f;
        }
    }
    auto kindOf = [](Attribute a) { return isStart(a) ? 0 : isEnd(a) ? 2 : 1; };
    qreal start = currentStart;
    qreal length = currentSize;
    if (pos1 && pos2) {
        // Sorting the two by kind leaves fewer pairs to handle, whichever was met first.
        Fact a = kindOf(pos1->attribute) < kindOf(pos2->attribute) ? *pos1 : *pos2;
        Fact b = kindOf(pos1->attribute) < kindOf(pos2->attribute) ? *pos2 : *pos1;
        int ka = kindOf(a.attribute), kb = kindOf(b.attribute);
        // Start 10 with end 110 gives length 100. Start 10 with centre 60 gives twice the
        // distance, again 100. Centre 60 with end 110 gives length 100, and the start is then 110
        // - 100 = 10.
        if (ka == 0 && kb == 2)
            start = a.value, length = b.value - a.value;
        else if (ka == 0 && kb == 1)
            start = a.value, length = 2 * (b.value - a.value);
        else
            length = 2 * (b.value - a.value), start = b.value - length;
    } else {
        // Without an explicit size the intrinsic one is used, and a negative intrinsic size falls
        // back to the current length.
        length = size ? *size : (intrinsic >= 0 ? intrinsic : currentSize);
        if (pos1) {
            int k = kindOf(pos1->attribute);
            // With length 40, an end at 110 puts the start at 70 and a centre at 60 puts it at 40.
            start = k == 0 ? pos1->value : k == 2 ? pos1->value - length : pos1->value - length / 2;
        }
    }
    // Which edge stays put when an inequality moves the other.
    const int anchored = pos1 && !pos2 ? kindOf(pos1->attribute) : 0;
    const bool bothFixed = pos1 && pos2;
    // Inequalities come after all equalities, in the same sorted order, each tested against the
    // result the earlier ones left.
    for (const Fact& f : facts) {
        if (f.relation == Relation::equal)
            continue;
        const bool ge = f.relation == Relation::greaterOrEqual;
        if (isSize(f.attribute)) {
            qreal target = ge ? std::max(length, f.value) : std::min(length, f.value);
            if (target == length)
                continue;
            // Growing from 80 to 100 moves the start back by 20 when the end is anchored, by 10
            // when the centre is, and not at all otherwise.
            if (anchored == 2)
                start += length - target;
            else if (anchored == 1)
                start += (length - target) / 2;
            length = target;
            continue;
        }
        int k = kindOf(f.attribute);
        qreal current = k == 0 ? start : k == 2 ? start + length : start + length / 2;
        bool violated = ge ? current < f.value : current > f.value;
        if (!violated)
            continue;
        qreal delta = f.value - current;
        // With start 10 and end 110 both fixed, left >= 20 gives start 20 and length 90, so the
        // end remains at 110.
        if (k == 0 && (bothFixed || anchored == 2 || (pos1 && !pos2 && anchored == 2))) {
            start += delta;
            length -= delta; // the far edge is held
        } else if (k == 2 && (bothFixed || (pos1 && anchored == 0))) {
            length += delta; // the near edge is held
        } else {
            // Nothing holds the opposite edge, so the item moves as a whole and keeps its length.
            start += delta;
        }
        length = std::max<qreal>(0, length);
    }
    return { start, std::max<qreal>(0, length) };
}

} // namespace

void apply(View* owner)
{
    if (!owner)
        return;
    const QList<AnchorConstraint*> all = owner->constraints();
    if (all.isEmpty())
        return;
    QList<QWidget*> items;
    for (AnchorConstraint* c : all) {
        QWidget* w = c->firstItem();
        // Only direct children of the owner are placed, each listed once however many constraints
        // it has. This order is also the order of placement within a round.
        if (c->isActive() && w && w->parentWidget() == owner && !items.contains(w))
            items << w;
    }
    QHash<QWidget*, QRectF> frames;
    // Siblings placed against each other settle in a few rounds; there are no cycles worth chasing.
    for (int round = 0; round < 3; ++round) {
        // A frame stored here is seen at once by the items after it. An item that depends on a
        // later one catches up in the next round.
        for (QWidget* w : items) {
            QList<Fact> hFacts, vFacts;
            std::optional<std::pair<qreal, qreal>> aspect; // width = height * m + c
            for (AnchorConstraint* c : all) {
                if (!c->isActive() || c->firstItem() != w)
                    continue;
                Attribute a = c->firstAttribute();
                // A width tied to the item's own height, or the reverse, is kept apart as a ratio,
                // because the other side is not settled yet.
                if (c->secondItem() == w && isSize(a) && isSize(c->secondAttribute()) && a != c->secondAttribute()) {
                    // Both directions are stored as width from height. For example, height = width
                    // * 0.5 + 10 becomes width = height * 2 - 20, and a settled width of 200 then
                    // gives (200 + 20) / 2 = 110.
                    if (a == Attribute::width)
                        aspect = std::make_pair(c->multiplier(), c->constant());
                    else
                        aspect = std::make_pair(1.0 / (c->multiplier() == 0 ? 1 : c->multiplier()),
                            -c->constant() / (c->multiplier() == 0 ? 1 : c->multiplier()));
                    continue;
                }
                qreal value = c->constant();
                if (QWidget* second = c->secondItem())
                    value += valueOf(rectIn(owner, second, frames), c->secondAttribute()) * c->multiplier();
                else if (!isSize(a))
                    continue; // an edge against nothing means nothing
                // A NaN or infinity would otherwise spread through the stored frames to every item
                // placed against this one.
                if (!std::isfinite(value))
                    continue;
                (horizontal(a) ? hFacts : vFacts) << Fact { a, c->relation(), value, c->priority() };
            }
            QRectF current = frames.value(w, currentFrame(w));
            QSizeF intrinsic(-1, -1);
            if (auto* v = qobject_cast<View*>(w))
                intrinsic = v->intrinsicContentSize();
            else
                intrinsic = QSizeF(w->sizeHint());
            auto [x, width] = resolveAxis(hFacts, current.x(), current.width(), intrinsic.width(), -1);
            qreal intrinsicHeight = intrinsic.height();
            // This needs the width settled just above, so the two axes cannot be swapped.
            if (w->hasHeightForWidth())
                intrinsicHeight = w->heightForWidth(int(std::round(width)));
            qreal fixedHeight = -1;
            if (aspect && aspect->first != 0) {
                // width = height * m + c, so height follows the width already settled.
                fixedHeight = (width - aspect->second) / aspect->first;
            }
            auto [y, height] = resolveAxis(vFacts, current.y(), current.height(), intrinsicHeight, fixedHeight);
            frames.insert(w, QRectF(x, y, width, height));
        }
    }
    // Widgets are touched only now, so the in-between frames of the rounds never reach them.
    for (QWidget* w : items) {
        QRectF f = frames.value(w);
        if (auto* v = qobject_cast<View*>(w)) {
            if (v->frame() != f)
                v->setFrame(f);
        } else {
            // Edges are rounded rather than the size, so neighbours sharing an edge still meet:
            // left 10.4 and width 20.4 give edges 10 and 31. QRect's corner point is inclusive,
            // hence the step back by one.
            QRect r(QPoint(qRound(f.left()), qRound(f.top())),
                QPoint(qRound(f.left() + f.width()), qRound(f.top() + f.height())) - QPoint(1, 1));
            if (w->geometry() != r)
                w->setGeometry(r);
        }
    }
}

} // namespace platform::AnchorLayout
