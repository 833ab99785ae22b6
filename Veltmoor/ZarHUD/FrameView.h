#pragma once

#include "platform/ui/VisualEffectView.h"

#include <QPointer>

namespace zarhud {

// The HUD's rounded white panel. It is exactly as large as the content view it holds.
class FrameView : public platform::VisualEffectView
{
    Q_OBJECT

public:
    explicit FrameView(QWidget* parent = nullptr);
    ~FrameView() override;

    platform::View* content() const { return m_content; }
    // Takes `view` over: the previous content leaves the panel and is deleted, and the panel takes the new
    // view's size. A null view gives an empty content view.
    void setContent(platform::View* view);

private:
    QPointer<platform::View> m_content;
};

} // namespace zarhud
