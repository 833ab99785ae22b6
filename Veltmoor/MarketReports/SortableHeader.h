#pragma once

#include "Veltmoor/Enums/ButtonState.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class ImageView;
class Label;
} // namespace platform

class SortableHeaderDelegate
{
public:
    virtual ~SortableHeaderDelegate() = default;
    // Set by the delegate while its panel moves; the header drops taps meanwhile.
    bool sortPanelIsAnimating = false;
    virtual void revealSortPanel() = 0;
    virtual void dismissSortPanel() = 0;
};

// A title with a caret that opens and closes a sort panel: it keeps whether the panel is open, turns
// the caret, and leaves the panel alone while the panel still moves.
class SortableHeader : public platform::View
{
    Q_OBJECT

public:
    explicit SortableHeader(const QRectF& frame = {}, QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::ImageView> caretButton;
    // `up`: the panel is closed.
    ButtonState buttonState = ButtonState::up;
    // The owner; the delegate when it is one.
    QObject* ibDelegate = nullptr;
    SortableHeaderDelegate* delegate() const { return dynamic_cast<SortableHeaderDelegate*>(ibDelegate); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    void setupViews();
    void toggle();

private:
    QString m_title;
    bool m_setUp = false;
};
