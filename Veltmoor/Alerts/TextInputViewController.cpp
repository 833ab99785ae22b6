/*
 * Runs a prompt with a title field, a description box and two buttons, from entrance to answer.
 * Loading builds the views and leaves them transparent; appearing lays them out with the title
 * lowered, then fades and slides them into place. The frames inside the root come from layoutRoot,
 * which reads two shared offsets: one driven by the entrance, one by the keyboard. Buttons, Return
 * and Escape lead to dismiss, which reports to the delegate, but a save first has to pass the
 * blank and validity checks.
 */
#include "Veltmoor/Alerts/TextInputViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Alerts/DefaultVisualStyle.h"
#include "Veltmoor/Alerts/FloatingControlsOwner.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/EditorFocus.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/Accessibility.h"

#include <QLineEdit>

#include <utility>

namespace {

constexpr double sideMargin = 20;
constexpr double topMargin = 30;
constexpr double titleAreaHeight = 56;
constexpr double buttonRowHeight = 50;
constexpr double gap = 16;

QFont faceOr(const QString& face, double size)
{
    return UIFont::named(face, size).value_or(UIFont::systemFont(size, QFont::Normal));
}

platform::Button* rowButton(const QString& title, const QColor& background)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    platform::TextAttributes attributes;
    attributes.kern = 2.2;
    attributes.foregroundColor = QColor(Qt::white);
    attributes.font = faceOr(Constants::Fonts::GloberKernedBook, 15);
    button->setAttributedTitle(platform::AttributedString(title, attributes), platform::ControlState::normal);
    button->setBackgroundColor(background);
    return button;
}

} // namespace

class TextInputViewController::RootView : public platform::View
{
public:
    explicit RootView(TextInputViewController* owner)
        : m_owner(owner)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->layoutRoot();
    }

private:
    QPointer<TextInputViewController> m_owner;
};

TextInputViewController::TextInputViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

TextInputViewController::~TextInputViewController()
{
    // Covers a prompt destroyed without having disappeared; after a normal disappearance the owner
    // is already cleared and this does nothing.
    uncoverFloatingControls();
}

bool TextInputViewController::isPhone() const
{
    return platform::Device::current().isPhone();
}

void TextInputViewController::loadView()
{
    auto* root = new RootView(this);
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("TextInputView"));
    // Laid out for the whole screen until the creating screen gives it its place.
    auto& device = DeviceManager::sharedInstance();
    root->setFrame(QRectF(0, 0, device.screenWidth(), device.screenHeight()));

    m_textFieldContainer = new platform::View;
    m_textField = new platform::TextField;
    m_textField->setBorderStyle(platform::TextField::BorderStyle::none);
    m_textField->setFont(faceOr(Constants::Fonts::GloberRegular, 20));
    m_textFieldUnderline = new platform::View;
    m_textFieldUnderline->setBackgroundColor(DefaultVisualStyle::grey(0.21176));
    m_textFieldContainer->addSubview(m_textField);
    m_textFieldContainer->addSubview(m_textFieldUnderline);

    m_textViewContainer = new platform::View;
    m_textViewContainer->setBorderWidth(1);
    m_textViewContainer->setBorderColor(DefaultVisualStyle::grey(0.7451));
    m_textView = new platform::TextView;
    m_textView->setFont(faceOr(QStringLiteral("GloberBook"), 14));
    m_textViewDefaultLabel = new platform::Label;
    m_textViewDefaultLabel->setTextColor(DefaultVisualStyle::grey(0.6));
    m_textViewDefaultLabel->setFont(faceOr(QStringLiteral("GloberBook"), 14));
    // The label lies over the text view, so clicks have to pass through it for the text to get the
    // caret.
    m_textViewDefaultLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textViewContainer->addSubview(m_textView);
    m_textViewContainer->addSubview(m_textViewDefaultLabel);

    m_buttonContainer = new platform::View;
    m_cancelButton = rowButton(QStringLiteral("CANCEL"), DefaultVisualStyle::grey(0.7451));
    m_saveButton = rowButton(saveButtonTitle, DefaultVisualStyle::grey(0.21176));
    m_cancelButton->setAccessibilityIdentifier(QStringLiteral("TextInputCancel"));
    m_saveButton->setAccessibilityIdentifier(QStringLiteral("TextInputSave"));
    m_buttonContainer->addSubview(m_cancelButton);
    m_buttonContainer->addSubview(m_saveButton);
    m_cancelButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { cancelButtonTapped(); }, this);
    m_saveButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { saveButtonTapped(); }, this);

    root->addSubview(m_textViewContainer);
    root->addSubview(m_textFieldContainer);
    root->addSubview(m_buttonContainer);
    // layoutRoot uses the child views without null checks and returns early only while no view is
    // set, so they all have to exist by now.
    setView(root);
}

void TextInputViewController::layoutRoot()
{
    platform::View* root = viewIfLoaded();
    if (!root)
        return;
    const double width = root->frame().width();
    const double height = root->frame().height();
    const double inner = std::max(0.0, width - 2 * sideMargin);
    // Clear of the status bar and the home indicator when the screen reaches under them.
    const platform::EdgeInsets safe = safeAreaInsets();
    const double top = topMargin + safe.top;
    // The larger of the two insets counts, not their sum. In a view 844 high with a bottom safe
    // area of 34, the row starts at 844 - 50 - 34 = 760; a keyboard inset of 336 moves it to 458.
    const double buttonsTop = height - buttonRowHeight - std::max(m_buttonContainerBottomInset, safe.bottom);
    m_buttonContainer->setFrame(QRectF(0, buttonsTop, width, buttonRowHeight));
    m_cancelButton->setFrame(QRectF(0, 0, width / 2, buttonRowHeight));
    m_saveButton->setFrame(QRectF(width / 2, 0, width - width / 2, buttonRowHeight));

    const bool titleShown = textInputType != TextInputType::longText;
    // The entrance offset moves only the title area; the description is placed as if the offset
    // were already 0, so it does not travel.
    m_textFieldContainer->setFrame(QRectF(sideMargin, top + m_textFieldOffset, inner, titleAreaHeight));
    m_textField->setFrame(QRectF(0, 8, inner, titleAreaHeight - 16));
    m_textFieldUnderline->setFrame(QRectF(0, titleAreaHeight - 1, inner, 1));

    // Without a title the description moves up into its place. With one, no top safe area and the
    // buttons at 760, it starts at 30 + 56 + 16 = 102 and is 760 - 16 - 102 = 642 high.
    const double descriptionTop = titleShown ? top + titleAreaHeight + gap : top;
    const double descriptionHeight = std::max(0.0, buttonsTop - gap - descriptionTop);
    m_textViewHeight = descriptionHeight;
    m_textViewContainer->setFrame(QRectF(sideMargin, descriptionTop, inner, descriptionHeight));
    m_textView->setFrame(m_textViewContainer->bounds().adjusted(6, 6, -6, -6));
    m_textViewDefaultLabel->setFrame(QRectF(12, 12, std::max(0.0, inner - 24), 20));
}

void TextInputViewController::viewDidLoad()
{
    // The start offset is taken in here from the frame loadView gave, before the phone branch
    // below resizes the view.
    configureTextFields();
    configureNotifications();
    // When the delegate is itself a view controller, the prompt on a phone takes that screen's
    // size and keeps its own origin. This happens at loading, so the delegate has to be set before
    // then.
    if (auto* screen = dynamic_cast<platform::ViewController*>(m_delegate.get()); screen && isPhone()) {
        const QRectF frame = view()->frame();
        view()->setFrame(QRectF(frame.topLeft(), screen->view()->frame().size()));
    }
    m_textField->becomeFirstResponder();
}

void TextInputViewController::configureTextFields()
{
    m_textView->setDelegate(this);
    m_textField->setDelegate(this);
    m_textField->setAutocorrection(false);
    // Both areas stay invisible until startEntranceAnimation raises their alpha: the title during
    // the slide, the description after it.
    m_textViewContainer->setAlpha(0);
    m_textFieldContainer->setAlpha(0);
    // The entrance fades the whole screen in.
    view()->setAlpha(0);
    m_textViewContainer->setHidden(textInputType == TextInputType::shortText);
    m_textFieldContainer->setHidden(textInputType == TextInputType::longText);
    const double height = isPhone() ? view()->frame().height() : UIConstants::iPad::Modal::TextInput::Height.value();
    // Half the height: a phone view 844 high starts its title 422 points below the resting place.
    m_textFieldOffset = height / 2;
    if (textFieldPlaceholder)
        m_textField->setPlaceholder(*textFieldPlaceholder);
    if (textViewPlaceholder)
        m_textViewDefaultLabel->setText(*textViewPlaceholder);
    // What the field is for, where no placeholder says it: the text view's caption lies over it.
    platform::Accessibility::setName(m_textField, textFieldPlaceholder.value_or(QStringLiteral("Name")));
    platform::Accessibility::setName(m_textView, textViewPlaceholder.value_or(QStringLiteral("Message")));
    // A reader hears the prompt named by what it asks ("Save search as"), as a dialog.
    QString asks = textInputType == TextInputType::longText ? textViewPlaceholder.value_or(QString())
                                                            : textFieldPlaceholder.value_or(QString());
    // Trailing dots and ellipsis characters are not part of the name: "Save search as..." becomes
    // "Save search as". A placeholder of dots alone ends up empty, and the save button's title is
    // used instead.
    while (asks.endsWith(QLatin1Char('.')) || asks.endsWith(QChar(0x2026)))
        asks.chop(1);
    platform::Accessibility::setRole(view(), platform::Accessibility::Role::dialog);
    platform::Accessibility::setName(view(), asks.trimmed().isEmpty() ? saveButtonTitle : asks.trimmed());
    view()->setNeedsLayout();
}

void TextInputViewController::configureNotifications()
{
    QPointer<TextInputViewController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Keyboard::willChangeFrameNotification, [self](const platform::Notification& notification) {
            if (self)
                self->keyboardWillChangeFrame(notification.userInfo);
        });
}

void TextInputViewController::viewWillAppear(bool)
{
    coverFloatingControls();
    // Places the title at its start offset now, so that the slide begun in viewDidAppear has a
    // position to start from.
    view()->layoutIfNeeded();
}

void TextInputViewController::viewWillDisappear(bool)
{
    uncoverFloatingControls();
}

void TextInputViewController::coverFloatingControls()
{
    // Embedded on a phone, the prompt covers the whole screen: whatever floats above the screen it is laid
    // over (the root's tab bar) would hide its buttons, which sit at the bottom until the keyboard lifts them.
    if (m_floatingControlsOwner || !isPhone())
        return;
    for (platform::ViewController* screen = parentViewController(); screen; screen = screen->parentViewController()) {
        if (auto* owner = dynamic_cast<FloatingControlsOwner*>(screen)) {
            m_floatingControlsOwner = screen;
            owner->promptWillCover(this);
            return;
        }
    }
}

void TextInputViewController::uncoverFloatingControls()
{
    // Clears the member before the call, so the owner is told once although both disappearing and
    // destruction come here. A screen destroyed in between reads as null, and nobody is called.
    QPointer<platform::ViewController> screen = std::exchange(m_floatingControlsOwner, nullptr);
    if (auto* owner = dynamic_cast<FloatingControlsOwner*>(screen.data()))
        owner->promptDidEnd(this);
}

void TextInputViewController::viewDidAppear(bool)
{
    m_textFieldContainer->layoutIfNeeded();
    // The field began editing as the prompt was built, before it stood in the window, and so without the
    // focus: no caret showed and no key reached it until a click. It takes the focus now that it shows.
    if (auto* editor = m_textField->findChild<QLineEdit*>())
        platform::textinput::takeFocusWhileEditing(editor, m_textField->isFirstResponder());
    startEntranceAnimation();
}

void TextInputViewController::startEntranceAnimation()
{
    QPointer<TextInputViewController> self(this);
    // Changes no frame by itself: the title moves when the spring block below runs the layout.
    m_textFieldOffset = 0;
    // The fade runs from 0.15 to 0.45 s. The spring starts at 0.15 + 0.3 / 4 = 0.225 s and lasts
    // 0.6 s, so the description begins to show at about 0.825 s.
    platform::animate(fadeAnimationDuration, delayBetweenAnimations, {}, [self] {
        if (self)
            self->view()->setAlpha(1);
    });
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(
        positionAnimationDuration, delayBetweenAnimations + fadeAnimationDuration / 4, 0.7, 0, easeOut,
        [self] {
            if (!self)
                return;
            self->m_textFieldContainer->setAlpha(1);
            self->view()->setNeedsLayout();
            // Laying out inside the block makes the new frame part of the animation; left to a
            // later pass, the title would jump.
            self->view()->layoutIfNeeded();
        },
        [self](bool) {
            if (!self)
                return;
            platform::animate(0.2, [self] {
                if (self)
                    self->m_textViewContainer->setAlpha(1);
            });
        });
}

void TextInputViewController::cancelButtonTapped()
{
    dismiss(std::nullopt);
}

bool TextInputViewController::performEscapeKeyCommand()
{
    // The button is null until the view loads, and false is returned whenever a tap on it could
    // not work either.
    if (!m_cancelButton || !m_cancelButton->isEnabled() || m_cancelButton->isHidden())
        return false;
    m_cancelButton->sendActions(platform::ControlEvent::touchUpInside);
    return true;
}

void TextInputViewController::saveButtonTapped()
{
    const QString text = m_textField->text();
    // A title of spaces counts as blank. The blank check comes first, so validateInput is reached
    // from here only with something to check.
    AlertController* refusal = utils::stringWithoutWhiteSpace(text).isEmpty()
        ? Constants::Alert(emptySaveErrorMessage, QString(), QStringLiteral("Ok"))
        : validateInput(text);
    if (refusal) {
        // The field gives up the caret to the question while it stands and takes it back once answered, so
        // that the name is typed where it was missing.
        m_textField->resignFirstResponder();
        QPointer<TextInputViewController> self(this);
        for (const auto& action : refusal->actions()) {
            // The action's own handler is taken out before it is replaced, and it runs first; the
            // caret returns only after that, and only if the prompt still exists and shows its
            // field.
            action->setHandler([self, handler = action->handler()](AlertAction& chosen) {
                if (handler)
                    handler(chosen);
                if (self && self->m_textField && self->m_textField->isVisible())
                    self->m_textField->becomeFirstResponder();
            });
        }
        refusal->present(true);
        return;
    }
    // An address is handed on as it was checked: without the spaces round it.
    if (validationType == ValidationType::email)
        dismiss(utils::stringWithoutWhiteSpace(text));
    else
        dismiss(text);
}

AlertController* TextInputViewController::validateInput(const QString& text) const
{
    // A null result means the title may be saved. As email is the one validation type, having a
    // type at all is enough to require an address.
    if (!validationType)
        return nullptr;
    if (utils::isValidEmail(utils::stringWithoutWhiteSpace(text)))
        return nullptr;
    return Constants::Alert(QStringLiteral("Please enter a valid email address"), QString(), QStringLiteral("OK"));
}

void TextInputViewController::dismiss(const std::optional<QString>& text)
{
    if (!m_delegate)
        return;
    // Ends the editing before the delegate is called, because the delegate may remove the screen.
    m_textField->resignFirstResponder();
    // No value means cancel, whereas an empty string would still count as a save. The description
    // goes along even if textInputType hides its box.
    if (text)
        m_delegate->textInputViewController(this, *text, m_textView->text());
    else
        m_delegate->textInputViewControllerCancelButtonTapped(this);
}

void TextInputViewController::cancel()
{
    if (platform::View* root = viewIfLoaded())
        root->removeFromSuperview();
    dismiss(std::nullopt);
}

bool TextInputViewController::textFieldShouldReturn(platform::TextField*)
{
    // The save ends the editing as it goes; a refusal hands the caret to its question and takes it back.
    saveButtonTapped();
    return true;
}

void TextInputViewController::textViewDidBeginEditing(platform::TextView*)
{
    m_textViewDefaultLabel->setHidden(true);
}

void TextInputViewController::textViewDidChange(platform::TextView*)
{
    updateDefaultLabel();
}

void TextInputViewController::textViewDidEndEditing(platform::TextView*)
{
    updateDefaultLabel();
}

void TextInputViewController::updateDefaultLabel()
{
    // Deleting everything brings the caption back during editing, though beginning to edit had
    // hidden it.
    m_textViewDefaultLabel->setHidden(!m_textView->text().isEmpty());
}

void TextInputViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    if (!end.canConvert<QRectF>())
        return;
    const QRectF endFrame = end.toRectF();
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    // A keyboard whose top lies at the bottom edge of the screen is off it. Adding 1 to both sides
    // keeps the relative comparison meaningful near 0.
    const bool hidden = qFuzzyCompare(endFrame.top() + 1, screenHeight + 1);
    platform::View* root = view();
    if (isPhone()) {
        if (hidden) {
            m_buttonContainerBottomInset = 0;
        } else {
            QWidget* window = viewWindow() ? static_cast<QWidget*>(viewWindow()) : root->window();
            const double bottom = root->convertRect(root->bounds(), window).bottom();
            // Only the part of the keyboard that overlaps the view counts. With a screen of 844, a
            // keyboard of 336 and a view ending at 761, 83 points of the keyboard lie below the
            // view, so the inset is 253.
            m_buttonContainerBottomInset = endFrame.height() - (screenHeight - bottom);
        }
    } else if (presentedInModal) {
        // Each change starts from the fixed modal frame, not the current one, so repeated keyboard
        // changes do not add up.
        const QRectF modal = UIConstants::iPad::Modal::TextInput::Frame.value();
        Q_EMIT modalFrameShouldChange(
            hidden ? modal : UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, endFrame));
    }
    root->setNeedsLayout();
    root->layoutIfNeeded();
}
