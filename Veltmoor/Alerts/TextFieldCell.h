#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>

class VisualStyle;

// One row of an alert's text fields: the field inset by the style's margins in a container, framed by a border
// whose colour is the style's.
class TextFieldCell : public platform::View
{
    Q_OBJECT

public:
    explicit TextFieldCell(QWidget* parent = nullptr);
    ~TextFieldCell() override;

    platform::View* borderView() const { return m_borderView; }
    platform::View* textFieldContainer() const { return m_textFieldContainer; }

    // A new field takes the place of the previous one, which leaves the cell (its owner keeps it).
    platform::TextField* textField() const { return m_textField; }
    void setTextField(platform::TextField* field);

    // Sets the field's font, the border colour and the margins; no style keeps the margins.
    std::shared_ptr<VisualStyle> visualStyle() const { return m_visualStyle; }
    void setVisualStyle(std::shared_ptr<VisualStyle> style);

    platform::EdgeInsets padding() const { return m_padding; }

protected:
    void layoutSubviews() override;

private:
    platform::View* m_borderView;
    platform::View* m_textFieldContainer;
    QPointer<platform::TextField> m_textField;
    std::shared_ptr<VisualStyle> m_visualStyle;
    platform::EdgeInsets m_padding;
};
