#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/core/AttributedString.h"

#include <QPointer>

namespace platform {
class Label;
class TableView;
} // namespace platform

class AboutCellDelegate
{
public:
    virtual ~AboutCellDelegate() = default;
    virtual void aboutCellTapped() = 0;
};

// The description of a listing or a building: the whole text as one styled, wrapping paragraph.
// The row also tells how high it must be for a text. It measures at the width of the table it
// serves, less the side margins, so the text fits on the phone and in the tablet's narrow pane
// alike; when that width changes under a shown row, the row has its height asked again.
class AboutCell : public DetailTextCell
{
    Q_OBJECT

public:
    static constexpr double VerticalTextInset = 8;
    static constexpr double HorizontalTextInset = 12;

    explicit AboutCell(QWidget* parent = nullptr);

    QPointer<platform::Label> fullTextLabel;
    // The table a row kept aside for measuring (outside any table) measures for.
    QPointer<platform::TableView> measuringTableView;

    // Not owned.
    WeakDelegate<AboutCellDelegate> delegate;

    // The description's paragraph: the book face at 14, first line indented, airy lines.
    static platform::AttributedString styledText(const QString& text);
    // The row height for a text `textHeight` high: a fixed allowance plus 2 % of the text.
    static double rowHeight(double textHeight);

    // Shows the text.
    void setUpAppearance(const QString& text);
    // Shows the text and answers the row height it needs at fittingWidth().
    double getHeight(const QString& text);
    // The width the text wraps at: the table's width (the one the row is in, else the one it
    // measures for, else the screen's) less four side insets.
    double fittingWidth() const;
    // What a tap anywhere on the row does: tells the delegate, when there is one.
    void aboutCellTapped();

protected:
    void layoutSubviews() override;

private:
    platform::TableView* enclosingTableView() const;
    void askHeightAgainIfWidthChanged();

    QString m_text;
    double m_checkedTableWidth = -1;
};
