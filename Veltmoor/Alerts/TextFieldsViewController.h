#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class TextFieldCell;
class VisualStyle;

// The block of text fields inside an alert: one row per field, as tall as the style's field height, without lines
// between rows and without scrolling. The alert controller keeps the fields; this only shows them.
class TextFieldsViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit TextFieldsViewController(const QList<platform::TextField*>& textFields, QObject* parent = nullptr);
    ~TextFieldsViewController() override;

    QList<platform::TextField*> textFields() const;

    std::shared_ptr<VisualStyle> visualStyle() const { return m_visualStyle; }
    // Sets the row height too; no style keeps the height there is.
    void setVisualStyle(std::shared_ptr<VisualStyle> style);

    double rowHeight() const { return m_rowHeight; }
    // Row height times the number of fields.
    double requiredHeight() const { return m_rowHeight * m_textFields.size(); }
    // The rows, once the view is loaded.
    QList<TextFieldCell*> cells() const { return m_cells; }

protected:
    void loadView() override;

private:
    class RowsView;
    void layoutRows();

    QList<QPointer<platform::TextField>> m_textFields;
    std::shared_ptr<VisualStyle> m_visualStyle;
    double m_rowHeight = 44;
    QList<TextFieldCell*> m_cells;
};
