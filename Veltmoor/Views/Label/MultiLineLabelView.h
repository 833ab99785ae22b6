#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QString>

#include <optional>

namespace platform {
class Label;
} // namespace platform

class MultiLineLabelTapDelegate : public platform::Delegate
{
public:
    virtual ~MultiLineLabelTapDelegate() = default;
    virtual void multiLineLabelTapped(int index) = 0;
};

// A chart legend entry without a dot: one centred line of caption, shrinking before it truncates.
// A tap hands its data-set index to the delegate. Built in code only; always an accessibility
// element, identified by its creation text.
class MultiLineLabelView : public platform::View
{
    Q_OBJECT

public:
    MultiLineLabelView(const QRectF& frame, const QString& text, double fontSize = 8,
        std::optional<int> index = std::nullopt, QWidget* parent = nullptr);

    platform::Label* label() const { return m_label; }
    std::optional<int> dataSetIndex;
    // Not owned.
    platform::DelegateRef<MultiLineLabelTapDelegate> delegate;

    bool isAccessibilityElement() const { return true; }
    void setIsAccessibilityElement(bool) { }

    void multiLineLabelTapped();

private:
    platform::Label* m_label;
};
