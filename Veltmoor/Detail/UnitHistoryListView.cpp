#include "Veltmoor/Detail/UnitHistoryListView.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>

UnitHistoryListView::UnitHistoryListView(QWidget* parent)
    : platform::View(parent)
    , m_selection(new platform::Label(this))
    , m_timeline(new platform::Label(this))
{
    m_selection->setTextColor(UIColor::tradewindLight());
    m_timeline->setNumberOfLines(0);
    setupSubview();
}

double UnitHistoryListView::estimateCellHeight(const QString& title)
{
    QFont font;
    font.setPointSizeF(12);
    const QRectF text = QFontMetricsF(font).boundingRect(QRectF(0, 0, 168.5, 29), Qt::TextWordWrap, title);
    return std::min(text.height(), 29.0) <= defaultTitleLabelHeight ? defaultItemHeight
                                                                    : defaultTitleLabelHeight + defaultItemHeight;
}

void UnitHistoryListView::setupSubview()
{
    showSelectionView(m_showSelection);
}

void UnitHistoryListView::showSelectionView(bool show)
{
    m_showSelection = show;
    m_selection->setHidden(!show);
    setNeedsLayout();
}

void UnitHistoryListView::setCurrentSelection(int index)
{
    selectedListingType = index;
    m_selection->setText(index == 1 ? QStringLiteral("SALES   [RENTALS]") : QStringLiteral("[SALES]   RENTALS"));
}

void UnitHistoryListView::reloadData()
{
    QStringList lines;
    if (dataSource) {
        const int sections = dataSource->numberOfSections(this);
        for (int section = 0; section < sections; ++section) {
            if (const std::optional<QString> header = dataSource->headerTitle(this, section))
                lines.append(header->toUpper());
            const int items = dataSource->numberOfItemsInSection(this, section);
            for (int item = 0; item < items; ++item) {
                const platform::IndexPath path(section, item);
                lines.append(dataSource->dateLabel(this, path) + QStringLiteral("   ")
                    + dataSource->titleLabel(this, path) + QStringLiteral("   ")
                    + dataSource->subtitleLabel(this, path));
            }
        }
    }
    m_timeline->setText(lines.join(u'\n'));
    setNeedsLayout();
}

void UnitHistoryListView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    const double top = m_showSelection ? 72 : 0;
    m_selection->setFrame(QRectF(20, 20, bounds.width() - 40, 32));
    // From the top down, as the timeline runs.
    const int lines = m_timeline->text().isEmpty() ? 0 : int(m_timeline->text().count(u'\n')) + 1;
    const double textHeight = QFontMetricsF(m_timeline->font()).lineSpacing() * lines + 4;
    m_timeline->setFrame(QRectF(20, top, bounds.width() - 40, std::min(textHeight, bounds.height() - top)));
}
