#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "platform/ui/AnchorConstraint.h"

#include <QPointer>

class VeltmoorCheckBox;

class VeltmoorCheckBoxDelegate : public platform::Delegate
{
public:
    virtual ~VeltmoorCheckBoxDelegate() = default;
    // `selected`: the state the tap asks for, the opposite of the box's current one.
    virtual void tapped(bool selected, VeltmoorCheckBox* sender) = 0;
};

// The product's check box: a small tinted box image and a one-line text, under a transparent button
// that takes every tap. A tap only tells the delegate which state was asked for; the owner decides by
// setting checkboxSelected, whose every assignment applies the state's look. The parts are added once,
// at first display; until checkboxSelected is first assigned the text stays empty.
class VeltmoorCheckBox : public platform::View
{
    Q_OBJECT
    Q_PROPERTY(bool checkboxSelected READ checkboxSelected WRITE setCheckboxSelected)
    Q_PROPERTY(double checkboxHeight MEMBER checkboxHeight)
    Q_PROPERTY(QColor highlightedCheckboxColor MEMBER highlightedCheckboxColor)
    Q_PROPERTY(QColor highlightedTextColor MEMBER highlightedTextColor)
    Q_PROPERTY(QColor baseCheckboxColor MEMBER baseCheckboxColor)
    Q_PROPERTY(QColor baseTextColor MEMBER baseTextColor)
    Q_PROPERTY(QString text MEMBER text)

public:
    explicit VeltmoorCheckBox(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~VeltmoorCheckBox() override;

    platform::ImageView* checkboxImage() const { return m_checkboxImage; }
    platform::Label* label() const { return m_label; }
    platform::Button* button() const { return m_button; }

    bool checkboxSelected() const { return m_checkboxSelected; }
    void setCheckboxSelected(bool selected);

    // Not owned; must outlive the box or be cleared.
    platform::DelegateRef<VeltmoorCheckBoxDelegate> delegate;
    double checkboxHeight = 8;
    QColor highlightedCheckboxColor = Qt::black;
    QColor highlightedTextColor = Qt::black;
    TextStyle highlightedTextWeight = TextStyle::light;
    QColor baseCheckboxColor;
    QColor baseTextColor = Qt::red;
    TextStyle baseTextWeight = TextStyle::lightest;
    QImage selectedImage;
    QImage deselectedImage;
    QString text = QStringLiteral("SELECT");

    void receivedTouches();
    void updateCheckBox();

protected:
    bool event(QEvent* event) override;

private:
    void addParts();

    platform::ImageView* m_checkboxImage;
    platform::Label* m_label;
    platform::Button* m_button;
    bool m_checkboxSelected = false;
    bool m_partsAdded = false;
    QPointer<platform::AnchorConstraint> m_boxWidth;
    QPointer<platform::AnchorConstraint> m_boxHeight;
};
