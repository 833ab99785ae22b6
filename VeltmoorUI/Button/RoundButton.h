#pragma once

#include "platform/ui/Button.h"

// A pill-shaped choice of the report wizard: fully rounded ends, a thin grey outline and a grey
// title, both teal when selected.
class RoundButton : public platform::Button
{
    Q_OBJECT

public:
    explicit RoundButton(QWidget* parent = nullptr);
    explicit RoundButton(const QRectF& frame, QWidget* parent = nullptr);

    // The look of a new button; subclasses add theirs after this one.
    virtual void setupSubview();
    void setTitle(const QString& title);
    void setButtonSelected(bool selected);

protected:
    // The ends stay round whatever the height.
    void layoutSubviews() override;
    virtual double ownBorderWidth() const { return 1; }
};
