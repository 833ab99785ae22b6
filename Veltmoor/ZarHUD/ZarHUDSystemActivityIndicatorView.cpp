/*
 * Puts one spinner in the middle of the square and passes the HUD's start and stop calls on to it.
 * Both constructors reach commonInit() through the base constructor that leaves its image and
 * labels unadded, so the spinner stands alone.
 */
#include "Veltmoor/ZarHUD/ZarHUDSystemActivityIndicatorView.h"

using namespace platform;

ZarHUDSystemActivityIndicatorView::ZarHUDSystemActivityIndicatorView(QWidget* parent)
    : ZarHUDSystemActivityIndicatorView(defaultSquareBaseViewFrame(), parent)
{
}

ZarHUDSystemActivityIndicatorView::ZarHUDSystemActivityIndicatorView(const QRectF& frame, QWidget* parent)
    : ZarHUDSquareBaseView(frame, parent)
{
    commonInit();
}

void ZarHUDSystemActivityIndicatorView::commonInit()
{
    m_indicator = new ActivityIndicator(ActivityIndicator::Style::large);
    m_indicator->setColor(Qt::black);
    m_indicator->sizeToFit();
    setBackgroundColor(Qt::transparent);
    setAlpha(0.8);
    addSubview(m_indicator);
}

void ZarHUDSystemActivityIndicatorView::startAnimation()
{
    m_indicator->startAnimating();
}

void ZarHUDSystemActivityIndicatorView::stopAnimation()
{
    m_indicator->stopAnimating();
}

void ZarHUDSystemActivityIndicatorView::layoutSubviews()
{
    ZarHUDSquareBaseView::layoutSubviews();
    // Only the position follows the bounds; the size stays as sizeToFit() left it.
    m_indicator->setCenter(geometry::center(bounds()));
}
