/*
 * Passes View either the default wide frame or the caller's own.
 */
#include "Veltmoor/ZarHUD/ZarHUDWideBaseView.h"

ZarHUDWideBaseView::ZarHUDWideBaseView(QWidget* parent)
    : View(defaultWideBaseViewFrame(), parent)
{
}

ZarHUDWideBaseView::ZarHUDWideBaseView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
}
