#include "Veltmoor/Search/NeighborhoodGroupSelectorTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

QImage asset(const char* name)
{
    return UIImage::named(QString::fromLatin1(name)).value_or(QImage());
}

} // namespace

const QImage& NeighborhoodGroupSelectorTableViewCell::checkboxImage()
{
    static const QImage image = asset("inactive");
    return image;
}

const QImage& NeighborhoodGroupSelectorTableViewCell::checkboxSelectedImage()
{
    static const QImage image = asset("active");
    return image;
}

const QImage& NeighborhoodGroupSelectorTableViewCell::checkboxPartialSelectionImage()
{
    static const QImage image = asset("indetermine");
    return image;
}

NeighborhoodGroupSelectorTableViewCell::NeighborhoodGroupSelectorTableViewCell(
    const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    m_selectionContainerView = new platform::View(contentView());
    m_checkmark = new platform::ImageView(checkboxImage(), m_selectionContainerView);
    m_checkmark->setContentMode(platform::ContentMode::scaleAspectFit);
    m_cellTitleLabel = new platform::Label(contentView());
    m_cellTitleLabel->setFont(UIFont::semiBoldFont(14));
    m_cellTitleLabel->setTextColor(QColor(0x26, 0x35, 0x45));
    m_chevronUpButton = new platform::Button(platform::Button::Type::custom, contentView());
    m_chevronUpButton->setImage(asset("chevronUp"));
    m_chevronUpButton->setAccessibilityLabel(QStringLiteral("Expand"));
    m_chevronUpButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) {
        expandButtonTouched();
    });
}

void NeighborhoodGroupSelectorTableViewCell::assignExpanded(bool expanded)
{
    m_isExpanded = expanded;
    // The chevron points up on an expanded row and down on a collapsed one.
    UIViewExtension::rotate(m_chevronUpButton, m_isExpanded ? 0 : 180);
}

void NeighborhoodGroupSelectorTableViewCell::setExpanded(bool expanded)
{
    assignExpanded(expanded);
    UIViewExtension::rotate(m_chevronUpButton, m_isExpanded ? 0 : 180);
}

void NeighborhoodGroupSelectorTableViewCell::expandButtonTouched()
{
    assignExpanded(!m_isExpanded);
    if (delegate)
        delegate->neighborhoodGroupSelectorTableViewCell(this, m_isExpanded);
}

void NeighborhoodGroupSelectorTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    setBackgroundColor(Qt::white);
    if (selected) {
        m_checkmark->setImage(checkboxSelectedImage());
    } else if (isPartialSelected) {
        m_checkmark->setImage(checkboxPartialSelectionImage());
    } else {
        m_checkmark->setImage(checkboxImage());
        if (!isEnabled())
            m_cellTitleLabel->setTextColor(QColor(Qt::lightGray));
    }
}

void NeighborhoodGroupSelectorTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // Groups sit one step in from their city.
    const double indent = reuseIdentifier().contains(QLatin1String("City")) ? 14 : 30;
    m_selectionContainerView->setFrame(QRectF(indent, 0, 30, bounds.height()));
    m_checkmark->setFrame(QRectF(0, (bounds.height() - 22) / 2, 22, 22));
    m_chevronUpButton->setFrame(QRectF(bounds.width() - 44, 0, 44, bounds.height()));
    const double titleLeft = indent + 34;
    m_cellTitleLabel->setFrame(QRectF(titleLeft, 0, std::max(0.0, bounds.width() - titleLeft - 48), bounds.height()));
}
