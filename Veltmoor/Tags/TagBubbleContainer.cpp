/*
 * Lays tag bubbles out in one row, ordered by title, and counts those that do not fit. `m_tags`
 * holds the bubbles in order, `m_displayedTags` those on the row and `m_identifiers` the ids by
 * which a duplicate is refused; a change to the tags must keep the three in step. A bubble in
 * overflow has no parent widget. An add finds the bubble's place, then one of two layout methods
 * moves its neighbours, replaces the displayed list, rewrites the overflow text and may ask the
 * delegate to close the container.
 */
#include "Veltmoor/Tags/TagBubbleContainer.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

QColor TagBubbleContainer::BackgroundColor()
{
    return Constants::Colors::backroundLightGrayColor();
}

TagBubbleContainer::TagBubbleContainer(
    const QRectF& frame, bool collapseWhenEmpty, const QString& noTagsTitle, QWidget* parent)
    : platform::View(parent)
{
    QRectF start = frame;
    if (frame.height() < MinimumHeight) {
        // The height kept here is the one asked for when a first tag opens the container. A frame
        // that is too low starts at 0 if it collapses, else at the minimum; a taller one keeps its
        // height even when collapsing is on.
        m_originalFrame = QRectF(frame.x(), frame.y(), frame.width(), MinimumHeight);
        start = collapseWhenEmpty ? QRectF(frame.x(), frame.y(), frame.width(), 0) : *m_originalFrame;
    } else {
        m_originalFrame = frame;
    }
    setFrame(start);
    m_collapsingWhenEmpty = collapseWhenEmpty;
    // Comes after setFrame(), since the label takes its size from the frame. A collapsing
    // container gets no label here: it closes instead.
    if (!collapseWhenEmpty)
        addNoTagsLabelWithTitle(noTagsTitle);
    setBackgroundColor(BackgroundColor());
}

TagBubbleContainer::~TagBubbleContainer()
{
    // Bubbles counted in the overflow are off the view tree: they are ours to free.
    for (TagBubble* bubble : std::as_const(m_tags)) {
        if (bubble && !bubble->parentWidget())
            delete bubble;
    }
}

QStringList TagBubbleContainer::identifiers() const
{
    QStringList all;
    for (const TagBubble* bubble : m_tags)
        all << bubble->identifier.value_or(QString());
    return all;
}

TagBubble* TagBubbleContainer::bubbleWith(const QString& identifier) const
{
    // Searches the row only: a tag in overflow gives null here although identifiers() lists it.
    for (TagBubble* bubble : m_displayedTags) {
        if (bubble->identifier == identifier)
            return bubble;
    }
    return nullptr;
}

double TagBubbleContainer::rowY() const
{
    return frame().height() / 2 - TagBubble::Height / 2;
}

// ---- The optional parts

void TagBubbleContainer::addSeparators()
{
    const QRectF box = frame();
    QColor light = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
    for (const double y : { 0.0, box.height() - 0.5 }) {
        auto* line = new platform::View(this);
        line->setFrame(QRectF(0, y, box.width(), 0.5));
        line->setBackgroundColor(light);
        line->show();
    }
}

void TagBubbleContainer::addOverflowLabel()
{
    if (m_overflowLabel)
        return;
    const QRectF box = frame();
    auto* label = new platform::Label(this);
    // The label takes the right fifth that the layout keeps free of all but a last bubble: in a
    // width of 300 it starts at 243 and is 57 wide, while the other bubbles end by 240.
    label->setFrame(QRectF(box.width() - 0.2 * box.width() + 3, 0, 0.2 * box.width() - 3, box.height()));
    if (const std::optional<QFont> font = TagBubble::Font())
        label->setFont(*font);
    label->setTextAlignment(platform::TextAlignment::Left);
    label->show();
    m_overflowLabel = label;
}

void TagBubbleContainer::addNoTagsLabelWithTitle(const QString& title)
{
    const QRectF box = frame();
    auto* label = new platform::Label(title, this);
    label->setFrame(QRectF(0, 0, box.width(), box.height()));
    if (const std::optional<QFont> font = TagBubble::Font())
        label->setFont(*font);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->show();
    m_noTagsLabel = label;
}

void TagBubbleContainer::askToOpenContainer()
{
    // With a bubble on the row the container is open already. It only names the height it wants;
    // setting it is left to the delegate.
    if (!m_collapsingWhenEmpty || !m_displayedTags.isEmpty() || !m_originalFrame)
        return;
    if (TagBubbleContainerDelegate* host = delegate.get())
        host->willChangeContainerHeightTo(m_originalFrame->height());
}

void TagBubbleContainer::askToCloseContainer()
{
    if (!m_collapsingWhenEmpty || !m_displayedTags.isEmpty())
        return;
    if (TagBubbleContainerDelegate* host = delegate.get())
        host->willChangeContainerHeightTo(0);
}

void TagBubbleContainer::writeOverflow()
{
    if (!m_overflowLabel)
        return;
    const int count = overflow();
    m_overflowLabel->setText(count > 0 ? QStringLiteral("+%1 More").arg(count) : QString());
}

// ---- Adding, removing, clearing

bool TagBubbleContainer::addTagWith(const QString& title, const QString& identifier, TagContext type)
{
    // False means a duplicate identifier. A tag that finds no room is still accepted: it joins
    // `m_tags` in overflow and the result is true.
    if (m_identifiers.contains(identifier))
        return false;
    // Asked before the bubble is placed, because the row's y comes from the container's height: at
    // height 0 it would be 0 - 10 = -10.
    askToOpenContainer();
    auto* bubble = new TagBubble(title, identifier, 0, 0, 0.8 * frame().width(), type);
    bubble->delegate = this;
    if (m_tags.isEmpty()) {
        if (m_noTagsLabel)
            m_noTagsLabel->setHidden(true);
        m_identifiers.insert(identifier);
        m_tags.append(bubble);
        return updateTagPositionsForRemovalOrAppend(bubble);
    }
    // Before the first title that sorts after it; equal titles keep the order they came in.
    const QString lowered = title.toLower();
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        const TagBubble* other = m_tags.at(i);
        if (other->title && lowered < other->sortingTitle()) {
            index = i;
            break;
        }
    }
    m_identifiers.insert(identifier);
    if (index >= 0) {
        m_tags.insert(index, bubble);
        return updateTagPositionsForInsertion(bubble);
    }
    m_tags.append(bubble);
    return updateTagPositionsForRemovalOrAppend(bubble);
}

bool TagBubbleContainer::removeTagWith(const QString& identifier)
{
    if (!m_identifiers.contains(identifier))
        return false;
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        if (m_tags.at(i)->identifier == identifier) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    // Taken off both lists before the layout runs, so the others can close the gap while this
    // bubble is still fading out.
    TagBubble* bubble = m_tags.takeAt(index);
    m_identifiers.remove(identifier);
    m_displayedTags.removeAll(bubble);
    fadeOutAndLeave(bubble, true);
    // Null stands for a removal: the remaining bubbles slide together, and those in overflow fade
    // in as far as there is room now.
    updateTagPositionsForRemovalOrAppend(nullptr);
    if (m_displayedTags.isEmpty() && m_noTagsLabel) {
        QPointer<platform::Label> label = m_noTagsLabel;
        label->setAlpha(0);
        label->setHidden(false);
        platform::animate(emptyTextDuration, [label] {
            if (label)
                label->setAlpha(1);
        });
    }
    return true;
}

void TagBubbleContainer::clear()
{
    // Deleted at once, on the row or in overflow, with no fade. Animations still under way hold a
    // QPointer to their bubble and skip one that is gone.
    for (TagBubble* bubble : std::as_const(m_tags))
        delete bubble;
    m_tags.clear();
    m_displayedTags.clear();
    m_identifiers.clear();
    if (m_noTagsLabel) {
        m_noTagsLabel->setAlpha(1);
        m_noTagsLabel->setHidden(false);
    }
    writeOverflow();
    // The displayed list has to be empty by now, or the request to close would not go out.
    askToCloseContainer();
}

void TagBubbleContainer::shouldRemoveTagBubbleWith(const QString& identifier)
{
    // Offline the service could not take the tag off: the bubble stays, and the host hears nothing.
    if (!DeviceReachability::isOnline())
        return;
    // The host is told last, so identifiers() no longer holds the tag when it hears of it. A
    // direct call of removeTagWith() does not lead to removedTagWith().
    removeTagWith(identifier);
    if (TagBubbleContainerDelegate* host = delegate.get())
        host->removedTagWith(identifier);
}

// ---- Moving bubbles

void TagBubbleContainer::fadeIn(TagBubble* bubble, const QRectF& frame)
{
    // Made transparent and put in place before it is shown, so it appears at its target instead of
    // sliding there.
    bubble->setAlpha(0);
    bubble->setFrame(frame);
    if (bubble->parentWidget() != this)
        addSubview(bubble);
    bubble->show();
    QPointer<TagBubble> shown(bubble);
    platform::animate(placeDuration, [shown] {
        if (shown)
            shown->setAlpha(1);
    });
}

void TagBubbleContainer::fadeOutAndLeave(TagBubble* bubble, bool destroy)
{
    QPointer<TagBubble> leaving(bubble);
    // A bubble in overflow has nothing to fade: it is deleted at once, or left as it is for a
    // later layout.
    if (!bubble->parentWidget()) {
        if (destroy)
            delete bubble;
        return;
    }
    platform::animate(
        fadeOutDuration,
        [leaving] {
            if (leaving)
                leaving->setAlpha(0);
        },
        [leaving, destroy, this](bool) {
            // A bubble that is gone, as a child is once its container is destroyed, ends here,
            // before `m_displayedTags` is read.
            if (!leaving)
                return;
            if (destroy) {
                leaving->deleteLater();
                return;
            }
            // Shown again meanwhile: it stays.
            if (!m_displayedTags.contains(leaving.data()))
                leaving->removeFromSuperview();
        });
}

bool TagBubbleContainer::placeTag(TagBubble* bubble, const QRectF& frame)
{
    // False leaves a new bubble without a parent, thus in overflow; the caller must then not list
    // it as displayed.
    if (this->frame().width() < frame.right())
        return false;
    fadeIn(bubble, frame);
    return true;
}

QList<TagBubble*> TagBubbleContainer::animateTagsRightward(const QList<TagBubble*>& bubbles, double width)
{
    const double limit = 0.8 * frame().width();
    const double full = frame().width();
    const qsizetype count = bubbles.size();
    QList<TagBubble*> kept;
    // Goes from the right end to the left. In a width of 300 the limit is 240: with an inset of 5
    // and a new bubble of 60, one ending at 160 needs 160 + 60 + 10 = 230 and moves by 65, while
    // one ending at 175 needs 245 and goes into overflow. The leftmost bubble given may use the
    // full 300.
    for (qsizetype r = 0; r < count; ++r) {
        TagBubble* bubble = bubbles.at(count - 1 - r);
        const double edge = bubble->frame().right() + width + 2 * TagBubbleInset;
        const bool first = r == count - 1;
        if ((!first && edge > limit) || (first && edge > full)) {
            fadeOutAndLeave(bubble, false);
            continue;
        }
        QRectF moved = bubble->frame();
        moved.moveLeft(moved.x() + width + TagBubbleInset);
        QPointer<TagBubble> shifting(bubble);
        platform::animate(shiftDuration, [shifting, moved] {
            if (shifting)
                shifting->setFrame(moved);
        });
        kept.prepend(bubble);
    }
    return kept;
}

bool TagBubbleContainer::updateTagPositionsForInsertion(TagBubble* inserted)
{
    const double y = rowY();
    const double w = inserted->frame().width();
    const double h = inserted->frame().height();
    QList<TagBubble*> shown;
    TagBubble* previous = nullptr;
    // Looks for the bubble just before the new one in title order, so `m_tags` must already hold
    // the new one.
    for (TagBubble* bubble : std::as_const(m_tags)) {
        if (bubble->identifier != inserted->identifier) {
            previous = bubble;
            continue;
        }
        if (!previous) {
            shown = animateTagsRightward(m_displayedTags, w);
            if (placeTag(inserted, QRectF(TagBubbleInset, y, w, h)))
                shown.prepend(inserted);
            continue;
        }
        // If that neighbour is itself in overflow, no entry matches: the row stays as it was and
        // the new bubble joins the overflow.
        for (qsizetype j = 0; j < m_displayedTags.size(); ++j) {
            TagBubble* standing = m_displayedTags.at(j);
            shown.append(standing);
            if (standing->identifier != previous->identifier)
                continue;
            shown.append(animateTagsRightward(m_displayedTags.mid(j + 1), w));
            // The first j + 1 entries run up to the neighbour, so this index puts the new bubble
            // right behind it.
            if (placeTag(inserted, QRectF(previous->frame().right() + TagBubbleInset, y, w, h)))
                shown.insert(j + 1, inserted);
            break;
        }
    }
    m_displayedTags = shown;
    writeOverflow();
    askToCloseContainer();
    return true;
}

bool TagBubbleContainer::updateTagPositionsForRemovalOrAppend(TagBubble* appended)
{
    const double y = rowY();
    const double limit = 0.8 * frame().width();
    const double full = frame().width();
    QList<TagBubble*> shown;
    double right = 0;
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        TagBubble* bubble = m_tags.at(i);
        const double edge = right + 2 * TagBubbleInset + bubble->frame().width();
        const bool last = i == m_tags.size() - 1;
        // Only the last tag may reach into the overflow label's fifth. In a width of 300, with the
        // row at 200, an inset of 5 and a bubble of 60, the edge is 270: it stays as the last tag,
        // but once another follows, the limit of 240 ends the row before it. An append can thus
        // take the former last bubble off the row.
        if ((!last && edge > limit) || (last && edge > full)) {
            if (bubble->parentWidget())
                bubble->removeFromSuperview();
            break;
        }
        shown.append(bubble);
        const QRectF target(right + TagBubbleInset, y, bubble->frame().width(), bubble->frame().height());
        // An appended bubble fades in and those before it stay put. In a removal, a bubble coming
        // out of overflow fades in and the others slide.
        if (bubble == appended || (!appended && !bubble->parentWidget())) {
            fadeIn(bubble, target);
        } else if (!appended) {
            QPointer<TagBubble> moving(bubble);
            platform::animate(reflowDuration, [moving, target] {
                if (moving)
                    moving->setFrame(target);
            });
        }
        right = bubble->frame().right();
    }
    // Bubbles past the one that ended the row stand nowhere now.
    for (TagBubble* bubble : std::as_const(m_tags)) {
        if (!shown.contains(bubble) && bubble->parentWidget() && m_displayedTags.contains(bubble))
            fadeOutAndLeave(bubble, false);
    }
    // Replaced only now, since the loop above needs the previous row to tell which bubbles have to
    // leave.
    m_displayedTags = shown;
    writeOverflow();
    askToCloseContainer();
    return true;
}
