#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Button;
}

class SortSelectionDelegate : public platform::Delegate
{
public:
    virtual ~SortSelectionDelegate() = default;
    virtual void sortSelectionContainerDidSelect(int index) = 0;
};

// Three sort buttons side by side for a host to place; the buttons do nothing yet.
class SortSelectionContainer : public platform::View
{
    Q_OBJECT

public:
    explicit SortSelectionContainer(QWidget* parent = nullptr);

    static SortSelectionContainer* loadFromNib(const QRectF& frame);

    platform::DelegateRef<SortSelectionDelegate> delegate;
    QPointer<platform::Button> firstButton;
    QPointer<platform::Button> secondButton;
    QPointer<platform::Button> thirdButton;

    void configureButtons() { }
    void firstButtonTapped() { }
    void secondButtonTapped() { }
    void thirdButtonTapped() { }

protected:
    void layoutSubviews() override;
};
