#pragma once

#include "platform/ui/TextField.h"

namespace platform {

// A text field whose decorations (lines, floating hints, bars) are drawn through one hook for the
// field's bounds. The hook runs on every layout pass; a subclass extends it by running the base's
// hook first and then adding its own.
class DecoratedTextField : public TextField
{
    Q_OBJECT

public:
    explicit DecoratedTextField(QWidget* parent = nullptr);
    ~DecoratedTextField() override;

    // How often the decorations were drawn (a pass of the hook through this class).
    int decorationPasses() const { return m_passes; }

protected:
    // Draws the decorations for `rect`, the field's bounds. The plain field has none of its own.
    virtual void drawDecorations(const QRectF& rect);
    void layoutSubviews() override;

private:
    int m_passes = 0;
};

} // namespace platform
