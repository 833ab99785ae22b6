#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Button;
class Label;
} // namespace platform

// Three independent toggles, co-op, condop and townhouse, each with a label beside it. A chosen button
// shows a bottom border and its label in the brand colour. The choices live only in the buttons'
// selected flags.
class TypeOfHomeCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit TypeOfHomeCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Button> coopButton;
    QPointer<platform::Button> condopButton;
    QPointer<platform::Button> townhouseButton;
    QPointer<platform::Label> coopButonTitleLabel;
    QPointer<platform::Label> condopButtonTitleLabel;
    QPointer<platform::Label> townhouseButtonTitleLabel;

    void toggleSelection(platform::Button* sender);
    void selectButton(platform::Button* button);
    void resetButtons();
    // Colours the label paired with `button`; a button that is not one of the three changes nothing.
    void colorAssociatedLabelOfButton(platform::Button* button, bool shouldColor);

protected:
    void layoutSubviews() override;
};
