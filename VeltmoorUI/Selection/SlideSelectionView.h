#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/BaseView.h"

#include <QList>
#include <QStringList>

namespace platform {
class Button;
class GestureRecognizer;
class PanGestureRecognizer;
} // namespace platform
class SlideSelectionView;

class SlideSelectionViewDeleage : public platform::Delegate
{
public:
    virtual ~SlideSelectionViewDeleage() = default;
    // The user tapped an option or released the slide button over one.
    virtual void slideSelectionView(SlideSelectionView* view, int didSelect) = 0;
};

// A single choice drawn as equal option buttons in a pill, with a second pill (the slide button)
// over the chosen one. A tap or a drag of the slide button chooses; the slide button then glides
// to the chosen option.
class SlideSelectionView : public BaseView
{
    Q_OBJECT

public:
    explicit SlideSelectionView(QWidget* parent = nullptr);
    explicit SlideSelectionView(const QRectF& frame, QWidget* parent = nullptr);

    platform::DelegateRef<SlideSelectionViewDeleage> delegate;
    double numberOfSelections = 0;
    QList<platform::Button*> buttons;
    int selectedIndex = 0;

    platform::Button* slideButton();
    // The slide button's drag recognizer: one, made with the slide button.
    platform::PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }

    virtual void awakeFromNib() { }
    // Builds the options; the selected index is kept.
    void setupSubview(const QStringList& selections);
    // Selects the option without telling the delegate; an index outside the options is ignored.
    void setCurrentSelection(int index);
    int getSelectedIndex() const { return selectedIndex; }
    // Selects the option without telling the delegate.
    void setSelectedButton(platform::Button* button);
    void selectionButtonTouched(platform::Button* button);
    void handlePanGesture(platform::PanGestureRecognizer* recognizer);

    // The centre x of slot `index` in the view.
    double slotCenterX(int index) const;

protected:
    void layoutSubviews() override;

private:
    QSizeF slotSize() const;
    void resetButtons();
    void labelButtons();
    QString prefix();

    platform::Button* m_slideButton = nullptr;
    platform::PanGestureRecognizer* m_pan = nullptr;
};
