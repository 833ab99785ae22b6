/*
 * Stacks one cell per text field in a plain view and sizes the rows by hand. loadView builds the
 * cells from the stored fields; a layout pass of the root view calls back into layoutRows, which
 * places them by index and row height. A style set before loading waits in m_visualStyle, while a
 * later one goes straight to the existing cells.
 */
#include "Veltmoor/Alerts/TextFieldsViewController.h"

#include "Veltmoor/Alerts/TextFieldCell.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/TextField.h"

class TextFieldsViewController::RowsView : public platform::View
{
public:
    explicit RowsView(TextFieldsViewController* owner)
        : m_owner(owner)
    {
    }

protected:
    void layoutSubviews() override
    {
        // The view may be laid out after its controller is gone; the guarded pointer then reads
        // null.
        if (m_owner)
            m_owner->layoutRows();
    }

private:
    QPointer<TextFieldsViewController> m_owner;
};

TextFieldsViewController::TextFieldsViewController(const QList<platform::TextField*>& textFields, QObject* parent)
    : platform::ViewController(parent)
{
    for (platform::TextField* field : textFields)
        m_textFields.append(field);
}

TextFieldsViewController::~TextFieldsViewController() = default;

QList<platform::TextField*> TextFieldsViewController::textFields() const
{
    QList<platform::TextField*> list;
    // A field destroyed elsewhere leaves a null entry, so positions and count stay the same.
    for (const auto& field : m_textFields)
        list.append(field.data());
    return list;
}

void TextFieldsViewController::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    m_visualStyle = std::move(style);
    if (m_visualStyle)
        m_rowHeight = m_visualStyle->textFieldHeight();
    for (TextFieldCell* cell : std::as_const(m_cells))
        cell->setVisualStyle(m_visualStyle);
    if (platform::View* rows = viewIfLoaded())
        rows->setNeedsLayout();
}

void TextFieldsViewController::loadView()
{
    auto* rows = new RowsView(this);
    rows->setBackgroundColor(Qt::transparent);
    for (const auto& field : std::as_const(m_textFields)) {
        auto* cell = new TextFieldCell;
        rows->addSubview(cell);
        // The field first, then the style that sets its font and margins.
        cell->setTextField(field);
        cell->setVisualStyle(m_visualStyle);
        m_cells.append(cell);
    }
    setView(rows);
}

void TextFieldsViewController::layoutRows()
{
    platform::View* rows = viewIfLoaded();
    if (!rows)
        return;
    // At the initial height of 44 the third row starts at 88.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setFrame(QRectF(0, i * m_rowHeight, rows->width(), m_rowHeight));
}
