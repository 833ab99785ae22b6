#pragma once

#include "Veltmoor/Tags/TagContext.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

namespace platform {
class Button;
class Label;
} // namespace platform

class TagBubbleContainerDelegate
{
public:
    virtual ~TagBubbleContainerDelegate() = default;
    // The user deleted the bubble with this identifier.
    virtual void removedTagWith(const QString& identifier) = 0;
    // The container would be this high now (a collapsing container asks for 0 when it empties).
    virtual void willChangeContainerHeightTo(double height) = 0;
};

// Tag bubbles in wrapping rows. Bubbles of the user's own tags carry a delete cross; system ones
// do not. While it holds none it shows its empty-area title; a collapsing container asks its host
// for no height then, and for its first height again when a bubble comes. Bubbles past the last
// row that fits are not shown but counted in the overflow label.
class TagBubbleContainer : public platform::View
{
    Q_OBJECT

public:
    static constexpr double bubbleHeight = 24;
    static constexpr double spacing = 6;

    TagBubbleContainer(
        const QRectF& frame, bool collapseWhenEmpty, const QString& noTagsTitle = {}, QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<TagBubbleContainerDelegate> delegate;

    QRectF originalFrame() const { return m_originalFrame; }
    bool collapsingWhenEmpty() const { return m_collapseWhenEmpty; }
    QStringList identifiers() const;
    // How many bubbles do not fit.
    int overflow() const { return m_overflow; }
    platform::Label* overflowLabel() const { return m_overflowLabel; }
    platform::Label* noTagsLabel() const { return m_noTagsLabel; }

    // Adds the label that counts the bubbles that do not fit.
    void addOverflowLabel();
    // Adds a bubble; false, adding nothing, when one with that identifier is already there.
    bool addTagWith(const QString& text, const QString& identifier, TagContext type);
    // Removes that bubble, when it is there.
    void removeTagWith(const QString& identifier);
    // The bubble shown for an identifier, or none (also when it does not fit).
    platform::View* bubbleWith(const QString& identifier) const;

protected:
    void layoutSubviews() override;

private:
    struct Bubble
    {
        QString identifier;
        TagContext type;
        QPointer<platform::View> view;
    };
    platform::View* makeBubble(const QString& text, const QString& identifier, TagContext type);
    void deleteTapped(const QString& identifier);
    void emptinessChanged(bool empty);

    QRectF m_originalFrame;
    bool m_collapseWhenEmpty;
    QList<Bubble> m_bubbles;
    QPointer<platform::Label> m_overflowLabel;
    QPointer<platform::Label> m_noTagsLabel;
    int m_overflow = 0;
};
