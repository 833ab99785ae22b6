#pragma once

#include "Veltmoor/Tags/TagContext.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/View.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Label;
} // namespace platform

class TagBubbleDelegate
{
public:
    virtual ~TagBubbleDelegate() = default;
    // The delete target of the bubble with this identifier was tapped.
    virtual void shouldRemoveTagBubbleWith(const QString& identifier) = 0;
};

// One pill with a tag's name in white capitals: black for a system tag, which cannot be removed; dark
// grey with a cross at its left for the user's own tag, whose left end is the delete target. It sizes
// itself from its title once and never moves itself: its container places it.
class TagBubble : public platform::View
{
    Q_OBJECT

public:
    static constexpr double Height = 20;
    static constexpr double FontSize = 10;
    static constexpr double XButtonWidth = 14;
    static constexpr double XButtonInset = 5;
    static constexpr double XButtonToLabelDistance = 2 * XButtonInset;
    static constexpr int MaxTitleLength = 35;
    static constexpr double BorderWidth = 2;

    static std::optional<QFont> Font();
    static QColor FontColor() { return Qt::white; }
    static QColor BorderColor() { return Qt::white; }
    static QColor BackgroundColor();
    // The widest a title may be: the screen on a phone, the inspector pane on a tablet.
    static double MaxLabelWidth();

    TagBubble(const QString& title, const QString& identifier, double x = 0, double y = 0, double maxLabelWidth = 0,
        TagContext type = TagContext::Standard, QWidget* parent = nullptr);

    // The title as given: neither cut nor upper-cased.
    std::optional<QString> title;
    std::optional<QString> identifier;
    QPointer<platform::Label> titleLabel;
    double maxLabelWidth = 0;
    WeakDelegate<TagBubbleDelegate> delegate;

    // The label of a title: cut to 35 characters (then "..."), upper-cased, sized to fit, never wider
    // than MaxLabelWidth() (the font shrinks instead).
    static platform::Label* createTitleLabel(const QString& title, TagContext type = TagContext::Standard);
    // The text a title shows.
    static QString displayedText(const QString& title);

    // The title lower-cased, as a container sorts its bubbles by it: worked out once per title, since a
    // container compares a bubble it adds with every one it holds.
    const QString& sortingTitle() const;

    // The delete target, for a standard bubble.
    platform::View* deleteButton() const { return m_deleteButton; }
    void xButtonTapped();

private:
    void addBorder();
    void addBackground(TagContext type);
    void addXButton();
    void addDeleteButton(const QString& title);

    QPointer<platform::View> m_deleteButton;
    mutable QString m_sortedTitle; // the title `m_sortingTitle` was made from
    mutable QString m_sortingTitle;
};
