#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <optional>

namespace platform {
class Button;
} // namespace platform

class ColorPickerView;

class ColorPickerViewDelegate : public platform::Delegate
{
public:
    virtual ~ColorPickerViewDelegate() = default;
    virtual void colorPickerViewSelect(ColorPickerView* picker, const QColor& color, int index) = 0;
};

// A row of equal-width buttons, one per colour of the six-colour palette, each showing its colour
// as a small dot. A tap tells the delegate the colour and its position.
class ColorPickerView : public platform::View
{
    Q_OBJECT

public:
    explicit ColorPickerView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Not owned.
    platform::DelegateRef<ColorPickerViewDelegate> delegate;

    // Made on first use from the palette and the frame of that moment.
    QList<platform::Button*> buttons();
    void setButtons(const QList<platform::Button*>& buttons);

    // Adds the buttons to the row (the host calls it once, after setting the delegate).
    void setupSubview();
    // Places the buttons for the current frame.
    void resetButtonSize();
    void buttonTouched(platform::Button* button);

protected:
    void layoutSubviews() override;

private:
    QList<platform::Button*> makeButtons();

    std::optional<QList<QPointer<platform::Button>>> m_buttons;
};
