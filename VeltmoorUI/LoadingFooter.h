#pragma once

#include "platform/ui/View.h"

namespace platform {
class ActivityIndicator;
class Label;
} // namespace platform

// What a list shows under its last row while its next page loads: a grey spinner with "LOADING"
// 8 points to its right, the spinner 40 points left of the middle of the list. Made in code only.
class LoadingFooter : public platform::View
{
    Q_OBJECT

public:
    explicit LoadingFooter(const QRectF& frame = {}, QWidget* parent = nullptr);

    platform::ActivityIndicator* activityIndicator = nullptr;
    platform::Label* label = nullptr;

protected:
    // Starts the spinner and places the pair.
    void layoutSubviews() override;
};
