// The subject-property screen: its title, Save following validity after every edit, what Save and
// Close hand back, its way out on the tablet, and the card it makes in the wizard.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Report/SubjectPropertyViewController.h"
#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/ui/SceneRegistry.h"

namespace {

using namespace wizardtest;

// Opens the subject-property screen directly over `root` and records what Save hands back. Most
// tests never make a wizard, so the inherited `wizard` stays null until openWithTypes() runs.
class SubjectPropertyTest : public WizardTest
{
protected:
    void TearDown() override
    {
        // The tablet test registers a shell that lives in its own body and is gone by the time
        // this runs, so the shared manager has to let go of it before the base class takes the
        // screens down.
        NavigationManager::sharedInstance().setContainer(nullptr);
        WizardTest::TearDown();
    }
    // Returns a copy, so a test may edit its form freely. The optional is read unchecked: the
    // bundled sale analysis must carry a subject form.
    static Form subjectForm() { return *reportform::bundled(QStringLiteral("cma_sale")).subjectPropertyForm; }

    // The screen opened as the wizard opens it, over the stack's first screen.
    SubjectPropertyViewController* open(const Form& form, bool withClosure = true)
    {
        // A stack already shown is reused, which lets the tablet test choose its device first and
        // lets one test open the screen several times over the same `root`.
        if (!fixture) {
            showStack();
            fixture->screen->show();
        }
        platform::ViewController* made = platform::SceneRegistry::shared().instantiate(
            QStringLiteral("Report"), QStringLiteral("SubjectPropertyNavigationController"));
        auto* stack = dynamic_cast<platform::NavigationController*>(made);
        EXPECT_TRUE(stack);
        // EXPECT_TRUE does not stop the function, and ASSERT_TRUE cannot be used in one that
        // returns a value, so the null case leaves here by hand.
        if (!stack)
            return nullptr;
        screen = dynamic_cast<SubjectPropertyViewController*>(stack->topViewController());
        EXPECT_TRUE(screen);
        // The form and closure go in before the screen is presented, because the tests read its
        // title and Save state as soon as open() has settled.
        screen->subjectProperty = form;
        if (withClosure)
            screen->subjectPropertyClosure = [this](const Form& saved) { handed.append(saved); };
        root->present(stack, true);
        testsupport::settle({ .passes = 4 });
        return screen;
    }
    void setText(int row, const QString& text)
    {
        // This is a copy: the edit reaches the screen only through updateElement(), after which
        // Save is expected to be up to date without any settling.
        Element element = screen->elements.at(row);
        element.text = text;
        screen->updateElement(element);
    }

    SubjectPropertyViewController* screen = nullptr;
    // Kept across several open() calls in one test, so a later Save that hands nothing over shows
    // as an unchanged size.
    QList<Form> handed;
};

TEST_F(SubjectPropertyTest, SaveFollowsValidityAfterEveryEdit)
{
    Form form = subjectForm();
    open(form);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "SUBJECT PROPERTY");
    ASSERT_TRUE(screen->saveBarButton);
    // The address is required and empty: Save is off, drawn at a quarter of its colour.
    EXPECT_FALSE(screen->saveBarButton->isEnabled());
    // If no disabled colour is set, the fallback QColor is opaque and the quarter-alpha check
    // fails. rgb() leaves alpha out, so the comparison below it looks at the hue alone.
    const QColor off = screen->saveBarButton->titleTextAttributes(platform::ControlState::disabled).foregroundColor.value_or(QColor());
    EXPECT_NEAR(off.alphaF(), 0.25, 0.001);
    EXPECT_EQ(off.rgb(), UIColor::tradewindLight().rgb());
    setText(0, "396 Thistle Row");
    EXPECT_TRUE(screen->saveBarButton->isEnabled());
    // Emptying the address again shows that validity is worked out anew after each edit, not kept
    // once reached.
    setText(0, "");
    EXPECT_FALSE(screen->saveBarButton->isEnabled());
    setText(0, "396 Thistle Row");
    EXPECT_TRUE(screen->saveBarButton->isEnabled());

    // A form whose elements are all valid opens with Save on; one without a title shows none.
    navigation.reset();
    // Without a fixture, the next open() builds a new phone stack. The navigation goes first, as
    // the fixture is showing it.
    fixture.reset();
    form.elements[0].text = QStringLiteral("12 Elm St");
    form.title.reset();
    open(form);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->saveBarButton->isEnabled());
    EXPECT_TRUE(screen->navigationItem()->title().isEmpty());
}

TEST_F(SubjectPropertyTest, SaveHandsTheEditedFormBackAndCloseHandsNothing)
{
    const Form form = subjectForm();
    open(form);
    ASSERT_TRUE(screen);
    setText(0, "396 Thistle Row");
    // The address was edited first, so the empty `handed` proves that Close drops an edit and not
    // merely an untouched form.
    screen->closeBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(root->presentedViewController(), nullptr);

    open(form);
    setText(0, "396 Thistle Row");
    setText(2, "3");
    screen->saveBarItemTouched();
    testsupport::settle({ .passes = 4 });
    ASSERT_EQ(handed.size(), 1);
    const Form& saved = handed.first();
    EXPECT_TRUE(saved.isModified);
    ASSERT_EQ(saved.elements.size(), form.elements.size());
    EXPECT_EQ(saved.elements[0].text, "396 Thistle Row");
    EXPECT_EQ(saved.elements[2].text, "3");
    // `form` is const and the screen worked on its own copy, so it still holds the original titles
    // to compare with.
    for (int i = 0; i < form.elements.size(); ++i)
        EXPECT_EQ(saved.elements[i].title, form.elements[i].title);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // Without a closure Save only closes.
    open(form, false);
    setText(0, "1 Main St");
    screen->saveBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(SubjectPropertyTest, OnTheTabletSaveAndCloseTellTheShellTheModalIsGone)
{
    ModalShell shell;
    // open() must find this tablet stack in place; with no fixture it would show a phone, where
    // this path is not the one tested.
    NavigationManager::sharedInstance().setContainer(&shell);
    showStackOn(platform::DeviceProfile::tablet());
    open(subjectForm());
    ASSERT_TRUE(screen);
    screen->closeBarItemTouched();
    // Checked with no settling: the shell is told within the call itself. The same screen then
    // serves for Save, which brings the count to 2 and hands over one form.
    EXPECT_EQ(shell.overlaysHidden, 1);
    setText(0, "396 Thistle Row");
    screen->saveBarItemTouched();
    EXPECT_EQ(shell.overlaysHidden, 2);
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(SubjectPropertyTest, TheWizardShowsTheSavedSubjectAsItsCard)
{
    openWithTypes({ listing(11, 100) });
    ASSERT_TRUE(wizard);
    // chooseType() searches the children of the current report node, so the second title can be
    // found only after this first tap has moved the wizard down a level.
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    EXPECT_EQ(collection()->numberOfItems(0), 0);
    wizard->presentSubjectProperty();
    testsupport::settle({ .passes = 4 });
    auto* stack = dynamic_cast<platform::NavigationController*>(wizard->presentedViewController());
    ASSERT_TRUE(stack);
    // This screen was made by the wizard with the wizard's own closure, so the result is read from
    // the wizard and `handed` plays no part.
    screen = dynamic_cast<SubjectPropertyViewController*>(stack->topViewController());
    ASSERT_TRUE(screen);
    setText(0, "396 Thistle Row");
    screen->saveBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(wizard->presentedViewController(), nullptr);
    ASSERT_EQ(collection()->numberOfItems(0), 1);
    ReportListingCollectionViewCell* subject = card(0, 0);
    ASSERT_TRUE(subject);
    EXPECT_TRUE(subject->leftView->isHidden());
    EXPECT_EQ(wizard->viewModel().configuration.subjectPropertyForm->elements[0].text, "396 Thistle Row");
    // The card is headed by the address the user entered.
    QStringList texts;
    for (const platform::Label* label : subject->findChildren<platform::Label*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("396 Thistle Row")) << texts.join(" | ").toStdString();
}

} // namespace
