#include "VeltmoorUI/BaseView.h"

BaseView::BaseView(QWidget* parent)
    : platform::View(parent)
{
}

BaseView::BaseView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
}

QString BaseView::accessibilityPrefix()
{
    return baseDelegate ? baseDelegate->accessibilityPrefixTitle(this) : QString();
}
