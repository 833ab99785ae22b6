#pragma once

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QSizeF>
#include <QString>

// The rows of the add-contact forms and the client's card: a caption in small grey capitals over the
// row's value, and a thin line along the row's bottom.
namespace ContactFormRow {

// The caption's height.
constexpr double captionHeight = 18;

inline platform::Label* caption(const QString& text, QWidget* parent)
{
    auto* label = new platform::Label(text, parent);
    label->setFont(Constants::Fonts::semiBoldFont(11));
    label->setTextColor(QColor(0x8a, 0x8c, 0x96));
    return label;
}

// The line under a row; placeUnderline lays it out.
inline void addUnderline(platform::View* row)
{
    auto* line = new platform::View(row);
    line->setObjectName(QStringLiteral("underline"));
    line->setBackgroundColor(QColor(0xdd, 0xde, 0xe2));
}

// Lays the row's line along the bottom of a row of `size`.
inline void placeUnderline(platform::View* row, const QSizeF& size)
{
    if (auto* line = row->findChild<platform::View*>(QStringLiteral("underline"), Qt::FindDirectChildrenOnly))
        line->setFrame(QRectF(0, size.height() - 1, size.width(), 1));
}

} // namespace ContactFormRow
