#include "Veltmoor/Views/ColorPickerView.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"

using namespace platform;

ColorPickerView::ColorPickerView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
}

QList<Button*> ColorPickerView::makeButtons()
{
    const QList<QColor> palette = UIColor::colorPickerViewColors();
    const double w = frame().width() / double(palette.size());
    const double h = frame().height();
    QList<Button*> made;
    for (int i = 0; i < palette.size(); ++i) {
        auto* button = new Button(Button::Type::custom);
        // Kept out of sight until setupSubview() adds it to the row.
        button->setParent(this);
        button->hide();
        button->setFrame(QRectF(i * w, 0, w, h));
        button->setTag(i);
        button->setBackgroundColor(Qt::transparent);
        button->setAccessibilityIdentifier(QStringLiteral("Color Picker: ") + UIColor::toHexString(palette.at(i)));
        platform::Accessibility::setName(button, UIColor::colorPickerViewColorName(palette.at(i)));
        auto* dot = new View;
        dot->setBackgroundColor(palette.at(i));
        dot->setUserInteractionEnabled(false);
        button->addSubview(dot);
        button->setClipsToBounds(true);
        AnchorLayout::center(dot, button);
        AnchorLayout::setSize(dot, QSizeF(9, 9));
        dot->setCornerRadius(4.5);
        dot->setClipsToBounds(true);
        QPointer<Button> guarded(button);
        button->addTarget(
            ControlEvent::touchUpInside,
            [this, guarded](Control*) {
                if (guarded)
                    buttonTouched(guarded);
            },
            this);
        made.append(button);
    }
    return made;
}

QList<Button*> ColorPickerView::buttons()
{
    if (!m_buttons) {
        QList<QPointer<Button>> stored;
        for (Button* b : makeButtons())
            stored.append(b);
        m_buttons = stored;
    }
    QList<Button*> out;
    for (const auto& b : *m_buttons)
        if (b)
            out.append(b);
    return out;
}

void ColorPickerView::setButtons(const QList<Button*>& list)
{
    QList<QPointer<Button>> stored;
    for (Button* b : list)
        stored.append(b);
    m_buttons = stored;
}

void ColorPickerView::setupSubview()
{
    for (Button* button : buttons()) {
        addSubview(button);
        button->setHidden(false);
    }
}

void ColorPickerView::resetButtonSize()
{
    const QList<Button*> list = buttons();
    const double n = double(UIColor::colorPickerViewColors().size());
    const double w = frame().width() / n;
    const double h = frame().height();
    for (int i = 0; i < list.size(); ++i)
        list.at(i)->setFrame(QRectF(i * w, 0, w, h));
}

void ColorPickerView::layoutSubviews()
{
    resetButtonSize();
}

void ColorPickerView::buttonTouched(Button* button)
{
    if (!button)
        return;
    const QList<QColor> palette = UIColor::colorPickerViewColors();
    const int index = button->tag();
    if (index < 0 || index >= palette.size())
        return;
    if (delegate)
        delegate->colorPickerViewSelect(this, palette.at(index), index);
}
