/*
 * Draws a results marker whose size and pictures depend on how many results it stands for.
 * setTheCount() stores the count and sets the text, the size and the frame picture; the selection
 * call then picks the fill from the stored count, so it has to come second. Pictures are loaded on
 * first use and kept per view, as markers change their look often.
 */
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

PropertyMapClusteredAnnotationView::PropertyMapClusteredAnnotationView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    setupSubviews();
}

// Both picture views start empty: the frame picture comes with setTheCount(), the fill with the
// first selection call.
void PropertyMapClusteredAnnotationView::setupSubviews()
{
    m_titleLabel = new Label();
    if (const auto font = UIFont::named(Constants::Fonts::GloberKernedRegular, 12))
        m_titleLabel->setFont(*font);
    m_titleLabel->setTextAlignment(TextAlignment::Center);

    m_backgroundImageView = new ImageView();
    m_backgroundImageView->setContentMode(ContentMode::center);
    // The frame pictures are templates: they take this tint.
    m_backgroundImageView->setRenderingMode(ImageRenderingMode::alwaysTemplate);
    m_backgroundImageView->setTintColor(UIConstants::BaseColors::First());

    m_fillImageView = new ImageView();
    m_fillImageView->setContentMode(ContentMode::center);

    // The fill above the frame, the number above both.
    addSubview(m_backgroundImageView);
    addSubview(m_fillImageView);
    addSubview(m_titleLabel);
    setNeedsLayout();
}

void PropertyMapClusteredAnnotationView::layoutSubviews()
{
    const QRectF area = bounds();
    m_fillImageView->setFrame(area);
    m_backgroundImageView->setFrame(area);
    // Two points above the top, down to the bottom edge.
    m_titleLabel->setFrame(QRectF(0, -2, area.width(), area.height() + 2));
}

// A shown count of 99 gives a 30 by 50.7 pin with the small frame, and 100 gives 50 by 84.5 with
// the large one. The fill is not touched here, so when a count crosses the threshold the old fill
// stays until the next selection call.
void PropertyMapClusteredAnnotationView::setTheCount(int count, bool shouldDisplayCount)
{
    if (shouldDisplayCount) {
        setTheText(QString::number(count));
        m_count = count;
        setFrameSizeByCount(count);
    } else {
        setTheText(QString());
        m_count = 1;
        setFrameSizeByCount(1);
    }
    m_backgroundImageView->setImage(count <= threshold ? image(m_smallPinFrameImage, "pin_frame_small")
                                                       : image(m_largePinFrameImage, "pin_frame_large"));
    setNeedsLayout();
}

// Chooses between four fills, by selection and by the count stored last.
void PropertyMapClusteredAnnotationView::setAppearsAsSelected(bool selected)
{
    m_appearsAsSelected = selected;
    m_fillImageView->setImage(selected ? selectedFillImage() : unselectedFillImage());
    m_titleLabel->setTextColor(selected ? Qt::white : Qt::black);
}

void PropertyMapClusteredAnnotationView::setTheText(const QString& text)
{
    m_titleLabel->setText(text);
    setNeedsLayout();
}

// The top left corner stays put, so a growing pin extends to the right and downwards.
void PropertyMapClusteredAnnotationView::setFrameSizeByCount(int count)
{
    setFrame(QRectF(frame().topLeft(), count > threshold ? largeSize : smallSize));
}

// An unset slot means not yet tried, while a slot with an empty image means tried and missing, so
// a missing asset is looked up once. The reference points into this view and must not outlive it.
const QImage& PropertyMapClusteredAnnotationView::image(std::optional<QImage>& slot, const char* name)
{
    if (!slot)
        slot = UIImage::named(QLatin1String(name)).value_or(QImage());
    return *slot;
}

QImage PropertyMapClusteredAnnotationView::selectedFillImage()
{
    return isSmall() ? image(m_smallSelectedFillImage, "pin_fill_small_selected")
                     : image(m_largeSelectedFillImage, "pin_fill_large_selected");
}

QImage PropertyMapClusteredAnnotationView::unselectedFillImage()
{
    return isSmall() ? image(m_smallUnselectedFillImage, "pin_fill_small_unselected")
                     : image(m_largeUnselectedFillImage, "pin_fill_large_unselected");
}
