#pragma once

#include "platform/ui/TableViewCell.h"

namespace platform {
class Label;
} // namespace platform

// A plain two-text row of the detail tables: a title at the left and an info text at the right over
// a light grey card inset from the cell's edges. Layouts make it by class name.
class TextCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit TextCell(QWidget* parent = nullptr);

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* infoLabel() const { return m_infoLabel; }
    platform::View* bcv() const { return m_bcv; }

    // Clears both texts; the card, font and layout stay.
    void prepareForReuse() override;

private:
    platform::Label* m_titleLabel;
    platform::Label* m_infoLabel;
    platform::View* m_bcv;
};
