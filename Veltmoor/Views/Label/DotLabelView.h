#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QString>

#include <optional>

namespace platform {
class Label;
} // namespace platform

class DotLabelTapDelegate : public platform::Delegate
{
public:
    virtual ~DotLabelTapDelegate() = default;
    virtual void dotLabelTapped(int index) = 0;
};

// A chart legend entry: a coloured dot followed by an upper-case caption. A tap anywhere on it
// hands its data-set index to the delegate. Built in code only.
class DotLabelView : public platform::View
{
    Q_OBJECT

public:
    DotLabelView(const QRectF& frame, const QColor& dotColor, const QString& text, double size = 12,
        std::optional<int> dataSetIndex = std::nullopt, QWidget* parent = nullptr);

    platform::View* dot() const { return m_dot; }
    platform::Label* label() const { return m_label; }
    std::optional<int> dataSetIndex;
    // Not owned.
    platform::DelegateRef<DotLabelTapDelegate> delegate;

    // The action of the item's tap recogniser.
    void dotLabelTapped();

private:
    platform::View* m_dot;
    platform::Label* m_label;
};
