#include "Veltmoor/Views/DialogViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Alerts/DefaultVisualStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Device.h"

#include <algorithm>

namespace {

constexpr double boxWidth = 300;
constexpr double buttonHeight = 50;
constexpr double contentPadding = 16;

platform::Button* dialogButton(const QString& title, const QColor& background)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    platform::TextAttributes attributes;
    attributes.kern = 2.2;
    attributes.foregroundColor = QColor(Qt::white);
    attributes.font
        = UIFont::named(Constants::Fonts::GloberKernedBook, 15).value_or(UIFont::systemFont(15, QFont::Normal));
    button->setAttributedTitle(platform::AttributedString(title, attributes), platform::ControlState::normal);
    button->setBackgroundColor(background);
    return button;
}

class DialogRootView : public platform::View
{
public:
    DialogRootView(platform::View* box, platform::Button* no, platform::Button* yes)
        : m_box(box)
        , m_no(no)
        , m_yes(yes)
    {
    }

protected:
    void layoutSubviews() override
    {
        // The box is as tall as what its shower put in it, above the two buttons.
        double content = 0;
        for (QWidget* child : m_box->subviews()) {
            if (child != m_no && child != m_yes && child->isVisibleTo(m_box))
                content = std::max(content, double(child->geometry().bottom() + 1));
        }
        const double height = (content > 0 ? content + contentPadding : 0) + buttonHeight;
        const QRectF all = bounds();
        m_box->setFrame(QRectF(all.center().x() - boxWidth / 2, all.center().y() - height / 2, boxWidth, height));
        const double half = boxWidth / 2;
        m_no->setFrame(QRectF(0, height - buttonHeight, half, buttonHeight));
        m_yes->setFrame(QRectF(half, height - buttonHeight, boxWidth - half, buttonHeight));
    }

private:
    QPointer<platform::View> m_box;
    QPointer<platform::Button> m_no;
    QPointer<platform::Button> m_yes;
};

} // namespace

DialogViewController::DialogViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

DialogViewController::~DialogViewController() = default;

void DialogViewController::loadView()
{
    auto* box = new platform::View;
    box->setBackgroundColor(Qt::white);
    box->setAccessibilityIdentifier(QStringLiteral("DialogBox"));
    auto* no = dialogButton(QStringLiteral("NOT NOW"), DefaultVisualStyle::grey(0.7451));
    auto* yes = dialogButton(QStringLiteral("SHOW ME"), DefaultVisualStyle::grey(0.21176));
    no->setAccessibilityIdentifier(QStringLiteral("DialogNotNow"));
    yes->setAccessibilityIdentifier(QStringLiteral("DialogShowMe"));
    box->addSubview(no);
    box->addSubview(yes);
    yes->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { handleShowMe(); }, this);
    auto* root = new DialogRootView(box, no, yes);
    root->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.4));
    root->addSubview(box);
    m_mainView = box;
    m_noButton = no;
    m_yesButton = yes;
    setView(root);
}

void DialogViewController::viewDidLoad()
{
    view()->setFrame(QRectF(QPointF(0, 0), platform::Device::current().screenSize()));
    m_mainView->setBorderWidth(1.0);
    m_mainView->setBorderColor(Qt::black);
    m_noButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { handleNotNow(); }, this);
}

void DialogViewController::handleNotNow()
{
    finish(false);
}

void DialogViewController::handleShowMe()
{
    finish(true);
}

void DialogViewController::finish(bool showMe)
{
    if (platform::View* root = viewIfLoaded())
        root->removeFromSuperview();
    if (callback)
        callback(showMe);
}
