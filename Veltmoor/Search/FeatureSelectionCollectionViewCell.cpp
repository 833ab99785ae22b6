#include "Veltmoor/Search/FeatureSelectionCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QColor FeatureSelectionCollectionViewCell::State::color() const
{
    return m_value == selected ? UIConstants::BaseColors::First() : Constants::Colors::amenityIgnore();
}

FeatureSelectionCollectionViewCell::FeatureSelectionCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    icon = new platform::ImageView(contentView());
    icon->setContentMode(platform::ContentMode::scaleAspectFit);
    titleLabel = new platform::Label(contentView());
    titleLabel->setFont(Constants::Fonts::semiBold12Font());
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    titleLabel->setNumberOfLines(2);
    selectionBar = new platform::View(contentView());
    colorSelectionBar();
}

void FeatureSelectionCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double barHeight = 3;
    const double side = std::max(0.0, std::min(bounds.width(), bounds.height() * 0.45));
    if (icon)
        icon->setFrame(QRectF((bounds.width() - side) / 2, bounds.height() * 0.1, side, side));
    if (titleLabel)
        titleLabel->setFrame(QRectF(4, bounds.height() * 0.1 + side, std::max(0.0, bounds.width() - 8),
            std::max(0.0, bounds.height() * 0.9 - side - barHeight)));
    if (selectionBar)
        selectionBar->setFrame(QRectF(0, bounds.height() - barHeight, bounds.width(), barHeight));
}

void FeatureSelectionCollectionViewCell::colorSelectionBar()
{
    if (selectionBar)
        selectionBar->setBackgroundColor(m_state == State::selected ? m_state.color() : QColor(Qt::transparent));
}

void FeatureSelectionCollectionViewCell::setState(State state)
{
    m_state = state;
    colorSelectionBar();
}

void FeatureSelectionCollectionViewCell::setFeature(const std::optional<EntityFeature>& feature)
{
    if (!feature)
        return;
    if (icon) {
        icon->setImage(EntityFeature::Image(*feature));
        ImageViewExtension::tint(icon, m_state.color());
    }
    if (titleLabel) {
        titleLabel->setText(feature->rawValue().toUpper());
        titleLabel->setTextColor(m_state.color());
    }
}

void FeatureSelectionCollectionViewCell::configureForFeature(EntityFeature feature, State inState)
{
    setState(inState);
    setFeature(feature);
}

void FeatureSelectionCollectionViewCell::toggle()
{
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    QPointer<FeatureSelectionCollectionViewCell> self(this);
    platform::transition(this, toggleDuration, options, [self] {
        if (!self)
            return;
        State next = self->m_state;
        next.toggle();
        self->setState(next);
        const QColor color = self->m_state.color();
        if (self->icon)
            ImageViewExtension::tint(self->icon, color);
        if (self->titleLabel)
            self->titleLabel->setTextColor(color);
        self->colorSelectionBar();
    });
}
