/*
 * Checks the text input screen: which inputs it shows, what it refuses, what it hands to its
 * delegate, how it enters and how it makes room for the keyboard. Creator plays both the parent
 * that embeds the screen and the delegate that writes down its answers, and Fixture puts a Creator
 * on a screen of known size. The tests call the screen's own handlers directly, such as
 * saveButtonTapped() or keyboardWillChangeFrame(), and then read the answers, the alert presented
 * on the creator or the layout. A refusal must show an alert and leave the answers empty.
 */
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "platform/ui/Keyboard.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

// The creating screen: embeds the text input screen over its view and records the answers.
class Creator : public platform::ViewController, public TextInputViewControllerDelegate
{
public:
    void textInputViewControllerCancelButtonTapped(TextInputViewController*) override { answers << "cancel"; }
    void textInputViewController(
        TextInputViewController*, const QString& title, const std::optional<QString>& description) override
    {
        answers << "saved:" + title + "|" + description.value_or("<none>");
    }
    // Embeds the screen the way a real parent does and returns it. The delegate and the caller's
    // settings come before the first call of view(), so they are in place when the view is built;
    // didMove() comes last, once the view has its parent.
    TextInputViewController* open(const std::function<void(TextInputViewController*)>& configure = {})
    {
        auto* input = new TextInputViewController;
        input->setDelegate(this);
        if (configure)
            configure(input);
        addChild(input);
        view()->addSubview(input->view());
        input->didMove(this);
        return input;
    }
    QStringList answers;
};

// A Creator on screen, with DeviceManager set to 390 by 844 beforehand. That object is shared by
// all tests, so the size is set each time; the keyboard test relies on the height of 844.
struct Fixture
{
    Fixture()
    {
        DeviceManager::sharedInstance().setScreenWidth(390);
        DeviceManager::sharedInstance().setScreenHeight(844);
        creator = new Creator;
        screen.show(creator);
    }
    // The refusal alert is looked for on the creator, not on the input screen. Null means that
    // there is none.
    AlertController* alert() const { return qobject_cast<AlertController*>(creator->presentedViewController()); }
    uitest::ScreenFixture screen;
    Creator* creator = nullptr;
};

} // namespace

TEST(TextInputScreen, BlankTitleIsRefusedWithTheScreensMessage)
{
    Fixture f;
    TextInputViewController* input
        = f.creator->open([](auto* in) { in->emptySaveErrorMessage = QStringLiteral("Please name your search."); });
    // Spaces and a tab make a title that is not empty yet counts as blank.
    input->textField()->setText(QStringLiteral("   \t"));
    input->saveButtonTapped();
    testsupport::settle();
    ASSERT_NE(f.alert(), nullptr);
    // The screen's own message becomes the alert's title, in capitals, and the message below it
    // stays empty.
    EXPECT_EQ(f.alert()->alertTitle(), QStringLiteral("PLEASE NAME YOUR SEARCH."));
    EXPECT_EQ(f.alert()->message(), QString());
    // An ASSERT, because the next line reads the first action and there must be one.
    ASSERT_EQ(f.alert()->actions().size(), 1);
    EXPECT_EQ(f.alert()->actions()[0]->title(), QStringLiteral("OK"));
    EXPECT_TRUE(f.creator->answers.isEmpty());
}

TEST(TextInputScreen, EmailValidationAndWhatTheDelegateGets)
{
    // An accepted answer ends in a bar with nothing after it: the delegate gets an empty
    // description rather than none. The refused ones have a single letter after the last dot, two
    // @ signs, or a space and no @ at all.
    const QList<std::pair<QString, QString>> cases = {
        // typed, answer (empty: refused with the address alert)
        { "jane@example.com", "saved:jane@example.com|" },
        // The address is handed on as it was checked: without the spaces round it.
        { "  jane@example.com\t", "saved:jane@example.com|" },
        { "jane@example.c", "" },
        { "jane@@example.com", "" },
        { "jane example.com", "" },
    };
    for (const auto& [typed, answer] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        // A fresh fixture for each address, so neither an alert nor an answer from the last one
        // can be mistaken for this one's.
        Fixture f;
        TextInputViewController* input
            = f.creator->open([](auto* in) { in->validationType = TextInputViewController::ValidationType::email; });
        input->textField()->setText(typed);
        input->saveButtonTapped();
        testsupport::settle();
        if (answer.isEmpty()) {
            ASSERT_NE(f.alert(), nullptr);
            EXPECT_EQ(f.alert()->alertTitle(), QStringLiteral("PLEASE ENTER A VALID EMAIL ADDRESS"));
            EXPECT_TRUE(f.creator->answers.isEmpty());
        } else {
            EXPECT_EQ(f.alert(), nullptr);
            EXPECT_EQ(f.creator->answers, QStringList({ answer }));
        }
    }
}

TEST(TextInputScreen, SaveReturnAndCancel)
{
    Fixture f;
    TextInputViewController* input
        = f.creator->open([](auto* in) { in->textInputType = TextInputViewController::TextInputType::doubleText; });
    // Without e-mail validation the title goes as typed, with the description.
    input->textField()->setText(QStringLiteral(" Upper East Side "));
    input->textView()->setText(QStringLiteral("two bedrooms"));
    // Return in the title field saves just as the button does, and the call also reports true.
    EXPECT_TRUE(input->textFieldShouldReturn(input->textField()));
    EXPECT_EQ(f.creator->answers, QStringList({ "saved: Upper East Side |two bedrooms" }));

    // Cleared so that the next comparison sees the cancel alone.
    f.creator->answers.clear();
    input->textField()->setText(QStringLiteral("typed but cancelled"));
    // Sent as a control event, so the link from the button to the cancelling is checked too. The
    // typed text must not reach the delegate.
    input->cancelButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(f.creator->answers, QStringList({ "cancel" }));

    // The tablet shell's overlay tap takes the view away and cancels.
    f.creator->answers.clear();
    input->cancel();
    EXPECT_EQ(input->view()->superview(), nullptr);
    EXPECT_EQ(f.creator->answers, QStringList({ "cancel" }));

    // Without a delegate nothing is answered, and nothing breaks.
    input->setDelegate(nullptr);
    input->textField()->setText(QStringLiteral("x"));
    input->saveButtonTapped();
    input->cancelButtonTapped();
    // The one answer is the cancel from before the delegate was taken away; neither the save nor
    // the cancel since has added another.
    EXPECT_EQ(f.creator->answers.size(), 1);
}

TEST(TextInputScreen, InputsShownPerTypeAndThePlaceholderLabel)
{
    using Type = TextInputViewController::TextInputType;
    for (const auto& [type, title, description] : QList<std::tuple<Type, bool, bool>> {
             { Type::shortText, true, false }, { Type::longText, false, true }, { Type::doubleText, true, true } }) {
        SCOPED_TRACE(int(type));
        Fixture f;
        // The init-capture copies type into a variable of its own, because a structured binding
        // could not be captured directly before C++20.
        TextInputViewController* input = f.creator->open([type = type](auto* in) {
            in->textInputType = type;
            in->textFieldPlaceholder = QStringLiteral("Save search as...");
        });
        EXPECT_EQ(!input->textFieldContainer()->isHiddenView(), title);
        EXPECT_EQ(!input->textViewContainer()->isHiddenView(), description);
        // The placeholder is set for longText too, although the title field is hidden there.
        EXPECT_EQ(input->textField()->placeholder(), QStringLiteral("Save search as..."));
    }

    Fixture f;
    TextInputViewController* input
        = f.creator->open([](auto* in) { in->textInputType = TextInputViewController::TextInputType::longText; });
    platform::Label* placeholder = input->textViewDefaultLabel();
    EXPECT_EQ(placeholder->text(), QStringLiteral("Message"));
    EXPECT_FALSE(placeholder->isHiddenView());
    // The label goes as soon as editing begins, even though the view is still empty. The delegate
    // methods are called by hand here, as no real typing takes place.
    input->textViewDidBeginEditing(input->textView());
    EXPECT_TRUE(placeholder->isHiddenView());
    input->textView()->setText(QStringLiteral("hello"));
    input->textViewDidChange(input->textView());
    EXPECT_TRUE(placeholder->isHiddenView());
    input->textView()->setText(QString());
    input->textViewDidChange(input->textView());
    // Deleting the text brings the label back at once, without waiting for the editing to end.
    EXPECT_FALSE(placeholder->isHiddenView());
    input->textViewDidEndEditing(input->textView());
    EXPECT_FALSE(placeholder->isHiddenView());
}

TEST(TextInputScreen, EntranceRunsOnTheClock)
{
    Fixture f;
    // Manual time has to be set before open(), so the entrance stays at its first moment until the
    // test moves the clock.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    TextInputViewController* input = f.creator->open();
    EXPECT_EQ(input->textFieldOffset(), 0); // the entrance started as the view appeared
    // Reads the frame as it is drawn at this moment. The container's own frame may already hold
    // the place where the animation ends.
    auto shownTop = [input] {
        return input->textFieldContainer()->presentationValue(platform::AnimatableProperty::frame).toRectF().top();
    };
    EXPECT_GT(shownTop(), 200); // still where the entrance starts from, half the screen down
    EXPECT_EQ(input->view()->presentationAlpha(), 0);
    platform::AnimationClock::advance(100);
    EXPECT_EQ(input->view()->presentationAlpha(), 0); // the fade waits 0.15 s
    // With the 100 ms before, these two steps bring the clock to 1600 ms, by which time the slide
    // and the fades must be finished.
    platform::AnimationClock::advance(1000);
    platform::AnimationClock::advance(500);
    EXPECT_DOUBLE_EQ(input->view()->presentationAlpha(), 1);
    // The field comes to rest 30 below the safe area.
    EXPECT_EQ(shownTop(), 30 + input->safeAreaInsets().top);
    EXPECT_DOUBLE_EQ(input->textFieldContainer()->presentationAlpha(), 1);
    EXPECT_DOUBLE_EQ(input->textViewContainer()->presentationAlpha(), 1);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

TEST(TextInputScreen, KeyboardMovesTheButtonsOnAPhoneAndTheModalOnATablet)
{
    {
        Fixture f;
        TextInputViewController* input = f.creator->open();
        // The keyboard's top is at 544 on a screen 844 high, so it covers the lowest 300 and the
        // buttons rise by that much.
        input->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, 544, 390, 300) } });
        EXPECT_EQ(input->buttonContainerBottomInset(), 300);
        // A keyboard whose top is the screen's bottom is hidden.
        input->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, 844, 390, 300) } });
        EXPECT_EQ(input->buttonContainerBottomInset(), 0);
        // No end frame: ignored.
        input->keyboardWillChangeFrame({});
        EXPECT_EQ(input->buttonContainerBottomInset(), 0);
    }
    {
        uitest::ScreenFixture screen(platform::DeviceProfile::tablet());
        auto& device = DeviceManager::sharedInstance();
        device.setScreenWidth(1024);
        device.setScreenHeight(1366);
        auto* input = new TextInputViewController;
        QList<QRectF> frames;
        QObject::connect(
            input, &TextInputViewController::modalFrameShouldChange, [&](const QRectF& frame) { frames << frame; });
        // Builds the view without putting it on a screen. This controller has no parent, which is
        // why the test deletes it at the end.
        input->loadViewIfNeeded();
        input->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, 966, 1024, 400) } });
        input->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, 1366, 1024, 400) } });
        ASSERT_EQ(frames.size(), 2);
        // The keyboard's top is at 966, and the modal must end at or above it. The second keyboard
        // starts at 1366, the bottom of the screen, so it counts as hidden and the modal goes back
        // to its resting frame.
        EXPECT_LE(frames[0].bottom(), 966);
        EXPECT_EQ(frames[1], UIConstants::iPad::Modal::TextInput::Frame.value());
        input->presentedInModal = false;
        input->keyboardWillChangeFrame({ { platform::Keyboard::frameEndKey, QRectF(0, 966, 1024, 400) } });
        // Outside a modal there is no frame to move, so the same keyboard sends no further signal
        // and the count stays at 2.
        EXPECT_EQ(frames.size(), 2);
        delete input;
    }
}
