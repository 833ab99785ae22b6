#pragma once

#include "platform/ui/View.h"

// The 265 by 90 base of wide HUD content.
class ZarHUDWideBaseView : public platform::View
{
    Q_OBJECT

public:
    static QRectF defaultWideBaseViewFrame() { return QRectF(0, 0, 265, 90); }

    explicit ZarHUDWideBaseView(QWidget* parent = nullptr);
    explicit ZarHUDWideBaseView(const QRectF& frame, QWidget* parent = nullptr);
};
