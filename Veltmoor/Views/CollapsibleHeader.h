#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Enums/ButtonState.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The owner of a collapsible section: it folds and unfolds the section's rows.
class CollapsibleHeaderDelegate : public platform::Delegate
{
public:
    virtual ~CollapsibleHeaderDelegate() = default;
    // True while the owner is changing its table; taps are ignored then.
    virtual bool isAnimating() const = 0;
    virtual void setIsAnimating(bool animating) = 0;
    virtual void collapse(int section) = 0;
    virtual void unCollapse(int section) = 0;
};

// The white section header of the long detail tables: the title in upper case, centred, with a
// caret beside it that points down while the section is folded and up while it is open. A tap
// asks the delegate to fold or unfold the section.
class CollapsibleHeader : public platform::View
{
    Q_OBJECT

public:
    explicit CollapsibleHeader(const QRectF& frame = {}, QWidget* parent = nullptr);

    platform::Label* kernedLabel() const { return m_kernedLabel; }
    platform::ImageView* caretButton() const { return m_caretButton; }

    // Not owned.
    platform::DelegateRef<CollapsibleHeaderDelegate> delegate;
    ButtonState buttonState = ButtonState::down;
    std::optional<int> section;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Builds the look and layout; the owner calls it once. With `false` a hairline runs along the
    // top edge as well as the bottom one.
    void setupViews(bool hideTopLine);
    // Turns the caret to match buttonState, animated.
    void rotateCaret();
    // The tap action.
    void toggle();

private:
    platform::View* lineView();
    platform::View* maskView();

    platform::Label* m_kernedLabel;
    platform::ImageView* m_caretButton;
    QString m_title;
    bool m_setUp = false;
};
