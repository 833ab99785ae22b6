#pragma once

#include "platform/ui/View.h"

#include <optional>

namespace platform {
class Label;
}

// A table section's header with one label, 44 points high.
class TableViewSectionHeaderView : public platform::View
{
    Q_OBJECT

public:
    static constexpr double height = 44;

    explicit TableViewSectionHeaderView(QWidget* parent = nullptr);
    explicit TableViewSectionHeaderView(const QRectF& frame, QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    platform::Label* label = nullptr;

    void setLabelText(const std::optional<QString>& text);

private:
    void setUp();
};
