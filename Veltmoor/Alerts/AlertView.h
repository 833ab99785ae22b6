#pragma once

#include "Veltmoor/Alerts/ActionLayout.h"
#include "Veltmoor/Alerts/AlertControllerView.h"
#include "Veltmoor/Alerts/TextFieldsViewController.h"

#include <QPointer>

namespace platform {
class ScrollView;
class VisualEffectView;
} // namespace platform

// The view of an alert: title, message, text fields and custom content in a scroll view, the buttons under it,
// over the style's background colour or, without one, a light blurred backdrop.
//
// The title's first baseline sits contentPadding.top below the top; the message's first baseline, the text
// fields and the custom content each follow the element above by verticalElementSpacing; the content ends
// contentPadding.bottom below the lowest element. When the alert is capped shorter than that, the buttons keep
// their height and the content scrolls.
class AlertView : public AlertControllerView
{
    Q_OBJECT

public:
    explicit AlertView(QWidget* parent = nullptr);
    ~AlertView() override;

    // Read once, by prepareLayout(): a later change does nothing on screen.
    ActionLayout actionLayout() const { return m_actionLayout; }
    void setActionLayout(ActionLayout layout) { m_actionLayout = layout; }
    // Whether the buttons sit side by side under `layout` with `actionCount` buttons.
    static bool sideBySide(ActionLayout layout, qsizetype actionCount);

    TextFieldsViewController* textFieldsViewController() const { return m_textFieldsViewController; }
    void setTextFieldsViewController(TextFieldsViewController* controller);

    void setVisualStyle(std::shared_ptr<VisualStyle> style) override;
    ActionHandler actionTappedHandler() const override;
    void setActionTappedHandler(ActionHandler handler) override;

    platform::ScrollView* scrollView() const { return m_scrollView; }
    // The blurred backdrop, when the style has no background colour (after prepareLayout()).
    platform::VisualEffectView* backgroundView() const { return m_background; }
    // The views that scroll, top to bottom: title, message, then the text fields and the content when present.
    QList<QWidget*> elements() const;
    // Where the scrolling content ends at `width`, padding included.
    double contentHeight(double width) const;

    void prepareLayout() override;
    double preferredHeight(double width) override;

protected:
    void layoutSubviews() override;

private:
    struct Placement
    {
        QRectF title, message, textFields, content;
        double height = 0;
    };
    Placement place(double width) const;
    void updateCollectionViewScrollDirection();
    void createBackground();

    ActionLayout m_actionLayout = ActionLayout::automatic;
    QPointer<TextFieldsViewController> m_textFieldsViewController;
    platform::ScrollView* m_scrollView;
    platform::VisualEffectView* m_background = nullptr;
    bool m_prepared = false;
};
