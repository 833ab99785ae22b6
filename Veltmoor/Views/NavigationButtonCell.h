#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

// A cell of the tablet navigation bar: it hosts the bar button of its row and makes it round. The
// button keeps the frame its creator gave it.
class NavigationButtonCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit NavigationButtonCell(QWidget* parent = nullptr);

    platform::Button* button() const { return m_button.data(); }
    // Drops the button held so far from the view tree, then takes the new one (none only drops).
    void setButton(platform::Button* button);

    // The nib "NavigationButtonCell": the cell itself.
    static void registerNib();

private:
    QPointer<platform::Button> m_button;
};
