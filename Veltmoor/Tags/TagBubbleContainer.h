#pragma once

#include "Veltmoor/Tags/TagBubble.h"
#include "Veltmoor/Tags/TagContext.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class TagBubbleContainerDelegate
{
public:
    virtual ~TagBubbleContainerDelegate() = default;
    // The user deleted the bubble with this identifier.
    virtual void removedTagWith(const QString& identifier) = 0;
    // The container would be this high now (a collapsing container asks for 0 when nothing shows).
    virtual void willChangeContainerHeightTo(double height) = 0;
};

// Tag bubbles in one row, in title order, and in the right fifth a count of those that do not fit
// ("+3 More"). Bubbles must end within 80 % of the width, leaving the count its room; only the last
// bubble held may use the full width. While it holds none it shows its empty-state text, or, when it
// collapses, asks its host for no height. Every move is animated, and every decision reads the target
// frames, so operations may follow each other while earlier animations still run.
class TagBubbleContainer : public platform::View, public TagBubbleDelegate
{
    Q_OBJECT

public:
    static constexpr double TagBubbleInset = 7;
    static constexpr double MinimumHeight = TagBubble::Height + 2 * TagBubbleInset;
    static constexpr double placeDuration = 0.5;
    static constexpr double reflowDuration = 0.5;
    static constexpr double shiftDuration = 0.25;
    static constexpr double fadeOutDuration = 0.25;
    static constexpr double emptyTextDuration = 0.4;
    static QColor BackgroundColor();

    TagBubbleContainer(
        const QRectF& frame, bool collapseWhenEmpty = false, const QString& noTagsTitle = {}, QWidget* parent = nullptr);
    ~TagBubbleContainer() override;

    // Not owned.
    WeakDelegate<TagBubbleContainerDelegate> delegate;

    QRectF originalFrame() const { return m_originalFrame.value_or(QRectF()); }
    bool collapsingWhenEmpty() const { return m_collapsingWhenEmpty; }
    // The identifiers of the bubbles held, in title order.
    QStringList identifiers() const;
    // Every bubble held, in title order, shown or not.
    const QList<TagBubble*>& tags() const { return m_tags; }
    // The bubbles standing in the row, left to right.
    const QList<TagBubble*>& displayedTags() const { return m_displayedTags; }
    // How many bubbles are held but not shown.
    int overflow() const { return int(m_tags.size() - m_displayedTags.size()); }
    platform::Label* overflowLabel() const { return m_overflowLabel; }
    platform::Label* noTagsLabel() const { return m_noTagsLabel; }

    void addSeparators();
    // The label of the count, in the right fifth; call once, before the first bubble.
    void addOverflowLabel();
    void addNoTagsLabelWithTitle(const QString& title);
    // False, adding nothing, when a bubble with that identifier is held; true otherwise, whether or not
    // the new bubble fits the row.
    bool addTagWith(const QString& title, const QString& identifier, TagContext type);
    bool removeTagWith(const QString& identifier);
    void clear();
    // The bubble shown for an identifier, or none (also when it does not fit).
    TagBubble* bubbleWith(const QString& identifier) const;

    // TagBubbleDelegate: a bubble's delete target; ignored while offline.
    void shouldRemoveTagBubbleWith(const QString& identifier) override;

private:
    bool updateTagPositionsForInsertion(TagBubble* inserted);
    QList<TagBubble*> animateTagsRightward(const QList<TagBubble*>& bubbles, double width);
    bool placeTag(TagBubble* bubble, const QRectF& frame);
    bool updateTagPositionsForRemovalOrAppend(TagBubble* appended);
    void fadeIn(TagBubble* bubble, const QRectF& frame);
    void fadeOutAndLeave(TagBubble* bubble, bool destroy);
    void writeOverflow();
    void askToCloseContainer();
    void askToOpenContainer();
    double rowY() const;

    std::optional<QRectF> m_originalFrame;
    QSet<QString> m_identifiers;
    QList<TagBubble*> m_tags;
    QList<TagBubble*> m_displayedTags;
    QPointer<platform::Label> m_overflowLabel;
    QPointer<platform::Label> m_noTagsLabel;
    bool m_collapsingWhenEmpty = false;
};
