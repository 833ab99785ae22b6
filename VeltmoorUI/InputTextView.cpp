#include "VeltmoorUI/InputTextView.h"

#include "VeltmoorUI/Extension/StringRangeExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Toolbar.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

QFont InputTextView::textViewFont()
{
    return UIFont::regularFont(13);
}

void InputTextView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("InputTextView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        content->setBackgroundColor(Qt::white);
        auto* text = new platform::TextView;
        text->setFont(textViewFont());
        text->setTextColor(UIColor::gray96());
        auto* shrink = new platform::Button(platform::Button::Type::custom);
        if (const std::optional<QImage> image = UIImage::named(QStringLiteral("chevronUp")))
            shrink->setImage(*image);
        content->addSubview(text);
        content->addSubview(shrink);
        anchors::pinEdge(shrink, Attribute::top, content, 12);
        anchors::pinEdge(shrink, Attribute::right, content, -12);
        anchors::setSize(shrink, QSizeF(32, 32));
        anchors::pinEdge(text, Attribute::top, content, 52);
        anchors::pinEdge(text, Attribute::left, content, 20);
        anchors::pinEdge(text, Attribute::right, content, -20);
        platform::AnchorConstraint* bottom = anchors::pinEdge(text, Attribute::bottom, content);
        if (auto* view = qobject_cast<InputTextView*>(owner)) {
            view->textView = text;
            view->shrinkButton = shrink;
            view->textViewBottomConstraint = bottom;
            shrink->addTarget(
                platform::ControlEvent::touchUpInside,
                [view](
                    platform::Control* sender) { view->shrinkButtonTouched(static_cast<platform::Button*>(sender)); },
                view);
        }
        return content;
    });
}

InputTextView::InputTextView(QWidget* parent)
    : platform::View(parent)
{
    setUp();
}

InputTextView::InputTextView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setUp();
}

InputTextView::~InputTextView() = default;

void InputTextView::setUp()
{
    VeltmoorUI::registerViews();
    // The nib's content fills the view, so the text view's bottom is pinned to this view's.
    UIViewExtension::loadNib(this, this, QStringLiteral("InputTextView"));
    setBackgroundColor(Qt::white);
    // Heard only while this view stands whole.
    m_showObserver = platform::Keyboard::observe(
        this, [this](const platform::KeyboardTransition& change) { keyboardWillShow(change.notification()); },
        { platform::Keyboard::willShowNotification });
    m_hideObserver = platform::Keyboard::observe(
        this, [this](const platform::KeyboardTransition& change) { keyboardWillHide(change.notification()); },
        { platform::Keyboard::willHideNotification });
    textView->setDelegate(this);
    textView->setInputAccessoryView(toolbar());
}

platform::Label* InputTextView::countLabel()
{
    if (!m_countLabel) {
        m_countLabel = new platform::Label;
        m_countLabel->setFont(UIFont::boldFont(12));
        m_countLabel->setTextColor(UIColor::gray96());
        m_countLabel->setFrame(QRectF(0, 0, 150, 14));
        m_countLabel->setTextAlignment(platform::TextAlignment::Left);
    }
    return m_countLabel;
}

platform::Button* InputTextView::doneButton()
{
    if (!m_doneButton) {
        m_doneButton = new platform::Button(platform::Button::Type::system);
        m_doneButton->setTitle(QStringLiteral("Done"));
        m_doneButton->setTitleFont(UIFont::semiBoldFont(13));
        m_doneButton->setTintColor(UIColor::tradewindLight());
        m_doneButton->sizeToFit();
        m_doneButton->addTarget(
            platform::ControlEvent::touchUpInside, [this](platform::Control*) { doneToolbarButtonTouched(); }, this);
    }
    return m_doneButton;
}

platform::Toolbar* InputTextView::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = new platform::Toolbar;
        m_toolbar->setFrame(QRectF(0, 0, platform::Device::current().screenBounds().width(), 50));
        // The bar restyles a button it holds as an item of its own, so Done sits in a holder.
        auto* done = new platform::View;
        done->setFrame(QRectF(QPointF(0, 0), doneButton()->frame().size()));
        done->addSubview(doneButton());
        m_toolbar->setItems({ new platform::BarButtonItem(countLabel(), m_toolbar),
            platform::Toolbar::flexibleSpace(m_toolbar), new platform::BarButtonItem(done, m_toolbar) });
        m_toolbar->sizeToFit();
    }
    return m_toolbar;
}

void InputTextView::setCountLabelTextColor(const QColor& color)
{
    countLabel()->setTextColor(color);
}

void InputTextView::shrinkButtonTouched(platform::Button*)
{
    finish();
}

void InputTextView::doneToolbarButtonTouched()
{
    finish();
}

void InputTextView::finish()
{
    textView->resignFirstResponder();
    if (buttonClosure)
        buttonClosure(nullptr);
}

void InputTextView::keyboardWillShow(const platform::Notification& notification)
{
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    if (!end.canConvert<QRectF>() || end.typeId() != QMetaType::QRectF)
        return;
    double height = convertRectFrom(end.toRectF(), window()).height();
    if (UIDevice::isIphoneXOrAbove())
        height -= toolbar()->frame().height() / 2;
    textViewBottomConstraint->setConstant(-height);
    layoutIfNeeded();
}

void InputTextView::keyboardWillHide(const platform::Notification&)
{
    textViewBottomConstraint->setConstant(0);
    layoutIfNeeded();
}

bool InputTextView::textViewShouldChangeText(
    platform::TextView* view, platform::TextRange range, const QString& replacement)
{
    const QString text = StringRangeExtension::replacingCharacters(view->text(), range, replacement);
    return shouldChangeTextClosure ? shouldChangeTextClosure(text, replacement.isEmpty()) : true;
}
