#include "Veltmoor/Search/SavedSearchTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Search/ShortSavedSearch.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Accessibility.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr double kSidePadding = 20;
constexpr double kBellSide = 44;
constexpr double kArrowSide = 16;

// The platform's light grey: a bell of a search without alerts.
const QColor kLightGray(170, 170, 170);

} // namespace

SavedSearchTableViewCell::SavedSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setAccessibilityIdentifier(QStringLiteral("SavedSearchTableViewCell"));
    platform::View* content = contentView();
    cellTitleLabel = new platform::Label(content);
    cellTitleLabel->setFont(UIFont::semiBoldFont(14));
    cellTitleLabel->setTextColor(UIColor::darkBlue70());
    cellTitleLabel->setLineBreakMode(platform::LineBreakMode::TruncateTail);
    cellSubtitleLabel = new platform::Label(content);
    cellSubtitleLabel->setFont(UIFont::regularFont(11));
    cellSubtitleLabel->setTextColor(UIColor::gray96());
    cellArrowImageView
        = new platform::ImageView(UIImage::named(QStringLiteral("chevronRight16")).value_or(QImage()), content);
    cellArrowImageView->setContentMode(platform::ContentMode::scaleAspectFit);
    alertButton = new platform::Button(platform::Button::Type::custom, content);
    alertButton->setAccessibilityIdentifier(QStringLiteral("Saved Search Alert Button"));
    platform::Accessibility::setName(alertButton, QStringLiteral("Alerts"));
    // A template, so the bell takes the button's tint: green with alerts on, grey without.
    alertButton->setImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Alerts).value_or(QImage()));
    alertButton->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    alertButton->setImageContentMode(platform::ContentMode::center);
    alertButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { alertButtonTapped(); },
        this);
    alertButton->addTarget(
        platform::ControlEvent::touchDown, [this](platform::Control*) { m_touchingAlertButton = true; }, this);
    // Cleared a turn later, so the row's own handling of the same release still sees it.
    for (platform::ControlEvent end :
        { platform::ControlEvent::touchUpInside, platform::ControlEvent::touchUpOutside, platform::ControlEvent::touchCancel })
        alertButton->addTarget(
            end,
            [this](platform::Control*) {
                QTimer::singleShot(0, this, [this] { m_touchingAlertButton = false; });
            },
            this);
}

void SavedSearchTableViewCell::configureFor(const ShortSavedSearch& search, const platform::DateFormatter& dateFormatter)
{
    cellTitleLabel->setText(search.name() ? search.name()->toUpper() : QString());
    cellSubtitleLabel->setText(QString());
    if (UserManager::sharedManager().enabledFeatures().contains(UserManagerFeature::SearchAlerts)) {
        alertButton->setSelected(search.generatesAlerts());
        alertButton->setTintColor(search.generatesAlerts() ? Constants::Colors::brightGreen() : kLightGray);
    } else {
        // Never shown again on this row: the feature does not come back while the list is open.
        alertButton->setHidden(true);
    }
    if (const std::optional<QDateTime> saved = search.dateSaved())
        cellSubtitleLabel->setText((QStringLiteral("Saved ") + dateFormatter.string(*saved)).toUpper());
}

void SavedSearchTableViewCell::alertButtonTapped()
{
    if (SavedSearchTableViewCellDelegate* listener = delegate.get())
        listener->savedSearchTableViewCell(this, !alertButton->isSelected());
}

void SavedSearchTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    const double right = area.width() - kSidePadding;
    cellArrowImageView->setFrame(QRectF(right - kArrowSide, (area.height() - kArrowSide) / 2, kArrowSide, kArrowSide));
    alertButton->setFrame(QRectF(right - kArrowSide - 8 - kBellSide, (area.height() - kBellSide) / 2, kBellSide, kBellSide));
    const double textRight = (alertButton->isHidden() ? cellArrowImageView->frame().left() : alertButton->frame().left()) - 8;
    const double textWidth = std::max(0.0, textRight - kSidePadding);
    cellTitleLabel->setFrame(QRectF(kSidePadding, area.height() / 2 - 20, textWidth, 20));
    cellSubtitleLabel->setFrame(QRectF(kSidePadding, area.height() / 2 + 2, textWidth, 16));
}
