/*
 * Shows a long text in one wrapping label and works out how high its row must be.
 * setUpAppearance() stores and styles the text, and getHeight() does the same before measuring it
 * at fittingWidth(). Each layout pass places the label and then compares the row's height with
 * what the text needs at the table's present width. If they differ, the table is asked to reload
 * the row, at most once for each new width or text.
 */
#include "Veltmoor/Detail/AboutCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QTimer>

#include <cmath>
#include <limits>

AboutCell::AboutCell(QWidget* parent)
    : DetailTextCell(platform::typeName<AboutCell>(), parent)
{
    // The label is the base class's title label under another name, not a new one, so base code
    // that changes the title also changes this text.
    fullTextLabel = cellTitleLabel;
    fullTextLabel->setNumberOfLines(0);
    fullTextLabel->setLineBreakMode(platform::LineBreakMode::WordWrap);
    cellDescriptionLabel->setHidden(true);
    bottomSeparator->setHidden(true);
    addRowTapAction([this] { aboutCellTapped(); });
}

platform::AttributedString AboutCell::styledText(const QString& text)
{
    platform::ParagraphStyle paragraph;
    paragraph.lineSpacing = 7;
    paragraph.firstLineHeadIndent = 15;
    paragraph.lineHeightMultiple = 1.2;
    paragraph.lineBreakMode = platform::LineBreakMode::WordWrap;
    paragraph.alignment = platform::TextAlignment::Left;
    platform::TextAttributes attributes;
    attributes.font
        = UIFont::named(Constants::Fonts::GloberKernedBook, 14).value_or(UIFont::systemFont(14, QFont::Normal));
    attributes.paragraphStyle = paragraph;
    return platform::AttributedString(text, attributes);
}

// Comes to textHeight * 1.02 + 64: a text 500 high gets 574, and an empty height still gets 64.
double AboutCell::rowHeight(double textHeight)
{
    return textHeight + VerticalTextInset * (textHeight * 4 / 1600 + 8);
}

void AboutCell::setUpAppearance(const QString& text)
{
    m_text = text;
    fullTextLabel->setAttributedText(styledText(text));
    cellDescriptionLabel->setHidden(true);
    centerLabel->setHidden(true);
    fullTextLabel->setHidden(false);
    // Forgets the last checked width, so the next layout measures the new text even if the table
    // is as wide as before.
    m_checkedTableWidth = -1;
    setNeedsLayout();
}

// Not a pure query: the label must hold the text to measure it, so the row shows that text
// afterwards.
double AboutCell::getHeight(const QString& text)
{
    setUpAppearance(text);
    const double textHeight
        = fullTextLabel->sizeThatFits(QSizeF(fittingWidth(), std::numeric_limits<double>::max())).height();
    return rowHeight(textHeight);
}

platform::TableView* AboutCell::enclosingTableView() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* table = qobject_cast<platform::TableView*>(up))
            return table;
    }
    return nullptr;
}

// The enclosing table comes first even if it has no width yet; the screen then stands in, not the
// measuring table. A width of 375 gives 375 - 48 = 327, and the result never falls below 1.
double AboutCell::fittingWidth() const
{
    double width = 0;
    if (const platform::TableView* table = enclosingTableView())
        width = table->frame().width();
    else if (measuringTableView)
        width = measuringTableView->frame().width();
    // Before any table has a width, the screen's is the best guess (the table fills it on the phone).
    if (width <= 0)
        width = DeviceManager::sharedInstance().screenWidth();
    return std::max(1.0, width - 4 * HorizontalTextInset);
}

void AboutCell::aboutCellTapped()
{
    if (AboutCellDelegate* target = delegate.get())
        target->aboutCellTapped();
}

void AboutCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double side = 2 * HorizontalTextInset;
    // Half of the fixed 64, so 32 above and 32 below; the extra two percent stays within the
    // label's frame as slack.
    const double allowance = rowHeight(0) / 2;
    fullTextLabel->setFrame(QRectF(
        side, allowance, std::max(0.0, bounds.width() - 2 * side), std::max(0.0, bounds.height() - 2 * allowance)));
    askHeightAgainIfWidthChanged();
}

void AboutCell::askHeightAgainIfWidthChanged()
{
    platform::TableView* table = enclosingTableView();
    if (!table || m_text.isNull())
        return;
    const double width = table->frame().width();
    if (width == m_checkedTableWidth)
        return;
    // Noted before measuring, so that the layout caused by the reload stops at the check above
    // instead of asking again without end.
    m_checkedTableWidth = width;
    const double needed
        = rowHeight(fullTextLabel->sizeThatFits(QSizeF(fittingWidth(), std::numeric_limits<double>::max())).height());
    // Differences of up to half a point count as rounding and don't cause a reload.
    if (std::abs(needed - frame().height()) <= 0.5)
        return;
    // Asked once per width, after the table's layout pass: the table takes the row's new height
    // from its data source.
    QPointer<platform::TableView> guarded(table);
    // Row and table may both be deleted before the timer fires; the guarded pointers then read
    // null and nothing happens.
    QPointer<AboutCell> self(this);
    QTimer::singleShot(0, table, [guarded, self] {
        if (!guarded || !self)
            return;
        // A row the table no longer shows has no index path, so it's left alone.
        if (const std::optional<platform::IndexPath> path = guarded->indexPathForCell(self))
            guarded->reloadRows({ *path }, platform::TableView::RowAnimation::none);
    });
}
