/*
 * Picks a cluster marker's look from the number of annotations in the cluster and shows that
 * number in a round, bordered view. The constructor reads the count, chooses the tier, and only
 * then builds the label, because the label's font takes the tier's size. Layout later applies the
 * stored image name and border width and refits the label to the bounds.
 */
#include "Veltmoor/Results/OrvAnnotationClusterView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/OrvAnnotationClustering/OrvAnnotationCluster.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Label.h"

#include <limits>

using namespace platform;

namespace {

struct Tier
{
    // Inclusive: a count equal to it still belongs to the tier.
    int largestCount;
    double fontSize;
    const char* imageName;
    double borderWidth;
};

// Must stay in rising order, since the first match wins: 5 gives clusterSmall, 6 and 15 give
// clusterMedium, 16 gives clusterLarge. The last bound is the largest int, so no count is left
// without a tier.
constexpr Tier tiers[] = {
    { 5, 12, "clusterSmall", 3 },
    { 15, 13, "clusterMedium", 4 },
    { std::numeric_limits<int>::max(), 14, "clusterLarge", 5 },
};

} // namespace

OrvAnnotationClusterView::OrvAnnotationClusterView(
    std::shared_ptr<map::Annotation> annotation, const QString& reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    if (const auto cluster = std::dynamic_pointer_cast<OrvAnnotationCluster>(this->annotation()))
        m_count = int(cluster->annotations.size());
    for (const Tier& tier : tiers) {
        if (m_count <= tier.largestCount) {
            m_fontSize = tier.fontSize;
            m_imageName = QLatin1String(tier.imageName);
            m_borderWidth = tier.borderWidth;
            break;
        }
    }
    setBackgroundColor(Qt::transparent);
    setupLabel();
    setTheCount(m_count);
}

void OrvAnnotationClusterView::setupLabel()
{
    m_countLabel = new Label();
    m_countLabel->setFrame(bounds());
    m_countLabel->setTextAlignment(TextAlignment::Center);
    m_countLabel->setBackgroundColor(Qt::transparent);
    m_countLabel->setTextColor(Qt::black);
    m_countLabel->setFont(UIFont::named(Constants::Fonts::GloberKernedRegular, m_fontSize)
                              .value_or(UIFont::systemFont(m_fontSize, QFont::Normal)));
    // Large counts shrink to fit the circle, down to half the size.
    m_countLabel->setAdjustsFontSizeToFitWidth(true);
    m_countLabel->setMinimumScaleFactor(0.5);
    m_countLabel->setNumberOfLines(1);
    addSubview(m_countLabel);
}

void OrvAnnotationClusterView::setTheCount(int count)
{
    m_count = count;
    setTheText(QString::number(count));
}

void OrvAnnotationClusterView::setTheText(const QString& text)
{
    if (m_countLabel)
        m_countLabel->setText(text);
    setNeedsLayout();
}

void OrvAnnotationClusterView::layoutSubviews()
{
    // A missing picture leaves the view without one; the round border still shows.
    setImage(UIImage::named(m_imageName).value_or(QImage()));
    if (m_countLabel)
        m_countLabel->setFrame(bounds());
    setCenterOffset(QPointF(0, 0));
    setBorderColor(UIConstants::BaseColors::First());
    setBorderWidth(m_borderWidth);
    // Half the width rounds the view to a full circle as long as its bounds are square.
    setCornerRadius(bounds().width() / 2);
}
