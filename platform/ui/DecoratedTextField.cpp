#include "platform/ui/DecoratedTextField.h"

namespace platform {

DecoratedTextField::DecoratedTextField(QWidget* parent)
    : TextField(parent)
{
}

DecoratedTextField::~DecoratedTextField() = default;

void DecoratedTextField::drawDecorations(const QRectF&)
{
    ++m_passes;
    update();
}

void DecoratedTextField::layoutSubviews()
{
    TextField::layoutSubviews();
    drawDecorations(bounds());
}

} // namespace platform
