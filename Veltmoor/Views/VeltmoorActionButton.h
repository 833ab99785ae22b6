#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPointer>

class VeltmoorActionButton;

class VeltmoorActionButtonDelegate : public platform::Delegate
{
public:
    virtual ~VeltmoorActionButtonDelegate() = default;
    virtual void tapped(VeltmoorActionButton* sender) = 0;
};

// A floating action button that draws its own centred caption ("SEND" by default) on the
// translucent black floating-button shape and tells its delegate when it is tapped. Its caption view
// is added and its action registered once, at first display; the look is applied at every drawing
// pass, so a host that changes a field while the button shows asks it to redraw (update()).
class VeltmoorActionButton : public platform::Button
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(double borderWidth MEMBER borderWidth)
    Q_PROPERTY(double radius MEMBER radius)

public:
    explicit VeltmoorActionButton(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~VeltmoorActionButton() override;

    QString text = QStringLiteral("SEND");
    TextStyle textWeight = TextStyle::light;
    platform::Label* label() const { return m_label; }
    double borderWidth = 1.0;
    double radius;
    // Not owned; must outlive the button or be cleared.
    platform::DelegateRef<VeltmoorActionButtonDelegate> delegate;

    void receivedTouches();

protected:
    bool event(QEvent* event) override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void addParts();
    void applyLook();

    platform::Label* m_label;
    bool m_partsAdded = false;
};
