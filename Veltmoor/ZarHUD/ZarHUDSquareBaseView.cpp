/*
 * Builds a holder with the image, a title and a subtitle, and stacks them in bands on layout. The
 * first constructor fills and adds the pieces; the second only builds them, so a subclass can add
 * those it wants. Layout positions all of them either way, so build() must have run before it.
 */
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

#include "platform/ui/Appearance.h"

#include <cmath>

using namespace platform;

ZarHUDSquareBaseView::ZarHUDSquareBaseView(
    const QImage& image, const QString& title, const QString& subtitle, QWidget* parent)
    : View(defaultSquareBaseViewFrame(), parent)
{
    build();
    m_imageView->setImage(image);
    m_titleLabel->setText(title);
    m_subtitleLabel->setText(subtitle);
    addSubview(m_imageHolder);
    addSubview(m_titleLabel);
    addSubview(m_subtitleLabel);
}

ZarHUDSquareBaseView::ZarHUDSquareBaseView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    build();
}

ZarHUDSquareBaseView::~ZarHUDSquareBaseView()
{
    // The drawing effect (alpha below 1) must go while the view's state is still there.
    setGraphicsEffect(nullptr);
    // Views that were built but never added belong to nobody else.
    for (QWidget* widget : { static_cast<QWidget*>(m_imageHolder), static_cast<QWidget*>(m_titleLabel),
             static_cast<QWidget*>(m_subtitleLabel) }) {
        // Pieces with a parent are skipped, as Qt deletes a widget's children along with it.
        if (widget && !widget->parentWidget())
            delete widget;
    }
}

void ZarHUDSquareBaseView::build()
{
    // The image turns about its own centre, so it sits at the origin of a holder that takes its place.
    m_imageHolder = new View;
    m_imageView = new ImageView;
    m_imageHolder->addSubview(m_imageView);
    m_imageView->setAlpha(0.85);
    m_imageView->setClipsToBounds(true);
    m_imageView->setContentMode(ContentMode::center);

    m_titleLabel = new Label;
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setFont(Appearance::systemFont(17, QFont::Bold));
    m_titleLabel->setTextColor(QColor::fromRgbF(0, 0, 0, 0.85));

    m_subtitleLabel = new Label;
    m_subtitleLabel->setTextAlignment(TextAlignment::Center);
    m_subtitleLabel->setFont(Appearance::systemFont(14));
    m_subtitleLabel->setTextColor(QColor::fromRgbF(0, 0, 0, 0.7));
    m_subtitleLabel->setAdjustsFontSizeToFitWidth(true);
    m_subtitleLabel->setMinimumScaleFactor(0.5);
    m_subtitleLabel->setNumberOfLines(2);
    m_subtitleLabel->setLineBreakMode(LineBreakMode::WordWrap);
}

void ZarHUDSquareBaseView::layoutSubviews()
{
    const double width = bounds().width();
    const double height = bounds().height();
    // Rounding up keeps the bands on whole coordinates: a height of 150 gives a quarter of 38, a
    // half of 75 and three quarters of 113, so the image runs from 38 to 113, where the subtitle
    // starts.
    const double half = std::ceil(float(height / 2));
    const double quarter = std::ceil(float(height / 4));
    const double threeQuarters = std::ceil(float(height / 4 * 3));
    setBackgroundColor(Qt::transparent);
    m_titleLabel->setFrame(QRectF(0, 0, width, quarter));
    m_imageHolder->setFrame(QRectF(0, quarter, width, half));
    // Must follow the holder's setFrame(), since the holder's new bounds are read here to make the
    // image fill it.
    m_imageView->setFrame(m_imageHolder->bounds());
    m_subtitleLabel->setFrame(QRectF(0, threeQuarters, width, quarter));
}
