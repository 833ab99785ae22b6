#include "Veltmoor/Search/NeighborhoodSelectorTableViewCell.h"

#include "Veltmoor/Search/NeighborhoodGroupSelectorTableViewCell.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

NeighborhoodSelectorTableViewCell::NeighborhoodSelectorTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    m_selectionContainerView = new platform::View(contentView());
    m_checkmarkImageView
        = new platform::ImageView(NeighborhoodGroupSelectorTableViewCell::checkboxImage(), m_selectionContainerView);
    m_checkmarkImageView->setContentMode(platform::ContentMode::scaleAspectFit);
    m_cellTitleLabel = new platform::Label(contentView());
    m_cellTitleLabel->setFont(UIFont::regularFont(14));
    m_cellTitleLabel->setTextColor(QColor(0x26, 0x35, 0x45));
    m_noResultsText = new platform::Label(contentView());
    m_noResultsText->setFont(UIFont::regularFont(14));
    m_noResultsText->setTextColor(QColor(0x6b, 0x77, 0x85));
    m_noResultsText->setText(QStringLiteral("No neighborhoods match your search."));
    m_noResultsText->setHidden(true);
}

void NeighborhoodSelectorTableViewCell::setUpAsNeighborhoodCell(const QString& name)
{
    setBackgroundColor(Qt::white);
    m_cellTitleLabel->setHidden(false);
    m_cellTitleLabel->setText(name);
    m_checkmarkImageView->setHidden(false);
    m_noResultsText->setHidden(true);
}

void NeighborhoodSelectorTableViewCell::setUpAsNoResultsCell()
{
    setBackgroundColor(Qt::white);
    m_cellTitleLabel->setHidden(true);
    m_checkmarkImageView->setHidden(true);
    m_noResultsText->setHidden(false);
}

void NeighborhoodSelectorTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    if (selected) {
        m_checkmarkImageView->setImage(NeighborhoodGroupSelectorTableViewCell::checkboxSelectedImage());
    } else {
        m_checkmarkImageView->setImage(NeighborhoodGroupSelectorTableViewCell::checkboxImage());
        if (!isEnabled())
            m_cellTitleLabel->setTextColor(QColor(Qt::lightGray));
    }
}

void NeighborhoodSelectorTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // Neighborhoods sit two steps in, below their group.
    constexpr double indent = 46;
    m_selectionContainerView->setFrame(QRectF(indent, 0, 30, bounds.height()));
    m_checkmarkImageView->setFrame(QRectF(0, (bounds.height() - 22) / 2, 22, 22));
    m_cellTitleLabel->setFrame(QRectF(indent + 34, 0, std::max(0.0, bounds.width() - indent - 48), bounds.height()));
    m_noResultsText->setFrame(QRectF(16, 0, std::max(0.0, bounds.width() - 32), bounds.height()));
}
