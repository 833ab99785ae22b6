// The listing editor: its title and description key, what Done and Close hand back, the keyboard
// figures on a phone, a notched phone and a tablet, the bottom inset, the photo and floor-plan
// choice with its default, maximums and order labels, a short form, the tablet's way out, and the
// wizard opening it for a showing sheet.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Report/EditReportListingViewController.h"
#include "Veltmoor/Report/EditShowSheetViewController.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace {

using namespace wizardtest;
using PhotoType = EditReportListingViewController::PhotoType;

// The three blocks of a listing edit, with the given title, description key and limits.
Form editForm(const std::optional<QString>& title = QStringLiteral("Listing details"),
    const QString& key = QStringLiteral("listing.") + Property::kMarketingDescription, int photoMax = 8,
    int floorplanMax = 2)
{
    // The blocks stand in a fixed order: description, photos, floor plans. The short-form test
    // relies on it, keeping only the first element to get a form with a description and no photo
    // blocks. Each photo block carries its own maximum.
    QJsonObject definition { { "elements",
        QJsonArray {
            QJsonObject { { "element_class", "text" }, { "ui_type", "multi-line" }, { "title", "Description" },
                { "key", key }, { "max", 2000 }, { "placeholder", "Describe the listing" } },
            QJsonObject { { "element_class", "photo-selector" }, { "ui_type", "half-width" }, { "title", "Photo" },
                { "max", photoMax } },
            QJsonObject { { "element_class", "photo-selector" }, { "ui_type", "full-width" }, { "title", "Floorplan" },
                { "max", floorplanMax } } } } };
    // With no title given the key is left out altogether rather than set to an empty string, so a
    // test can open the editor on a form that has no title.
    if (title)
        definition.insert("title", *title);
    return Form(definition);
}

// Builds a listing whose photo and floor-plan records are numbered from 0 in list order, which
// lets the tests read an id as a starting position. The indices in uncachedPhotos name photos
// whose image is not in memory. Nothing is chosen yet; a test that needs a choice ticks the
// records itself before opening the editor.
Entity listingItem(int photoCount, int floorplanCount, const QList<int>& uncachedPhotos = {})
{
    auto property = std::make_shared<Property>(QJsonObject { { "id", 71 }, { "status_code", 100 },
        { "address_with_unit", "396 Thistle Row #11H" },
        { "address_with_unit_hashed", "396 Thistle Row #11H" }, { Property::kMarketingDescription, "Sunny corner." } });
    property->detailsFullyLoaded = true;
    Entity item(property);
    item.photos = reportform::photos(photoCount, uncachedPhotos, QStringLiteral("lp"));
    item.floorplans = reportform::photos(floorplanCount, {}, QStringLiteral("lf"));
    return item;
}

// Opens the editor on a fresh stack and records what it hands back. The two callbacks write into
// the members below, so a test acts on the editor, lets the event loop settle and then reads calls
// and the handed values.
class EditReportListingTest : public WizardTest
{
protected:
    // The manager is shared by the whole process, while the shell given to it is a local of the
    // tablet test. Clearing the container here, even after a failed assertion, keeps a later test
    // from reaching a shell that no longer exists.
    void TearDown() override
    {
        NavigationManager::sharedInstance().setContainer(nullptr);
        WizardTest::TearDown();
    }

    // Shows a new stack for the profile, makes the editor from its registered scene, fills it and
    // presents it. Returns null if the scene gives no editor. It does not empty calls or the
    // handed values, so a test that opens the editor twice and checks them again must clear them
    // in between.
    EditReportListingViewController* openEditor(const std::optional<Form>& form, const Entity& item,
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        // Dropped before the stack is replaced, so the member does not go on pointing at an editor
        // from the previous opening.
        editor = nullptr;
        showStackOn(profile);
        fixture->screen->show();
        editor = platform::SceneRegistry::shared().instantiate<EditReportListingViewController>(
            QStringLiteral("Report"), QStringLiteral("EditReportListingViewController"));
        EXPECT_TRUE(editor);
        // A fatal ASSERT needs a function returning void, so the check above only records the
        // failure. This return keeps the lines below from using a null editor; callers then stop
        // at their own ASSERT.
        if (!editor)
            return nullptr;
        // The form, the item and both callbacks are set before the editor is presented, so they
        // are in place by the time its view comes up.
        editor->listingEdit = form;
        editor->entity = item;
        // Each callback logs a name as well as keeping its values. The log shows whether a
        // callback ran, how often, and which came first.
        editor->updateProperty = [this](const QJsonObject& fields) {
            calls << QStringLiteral("property");
            handedFields = fields;
        };
        editor->updateImages = [this](const DMPhotoList& photos, const DMPhotoList& floorplans) {
            calls << QStringLiteral("images");
            handedPhotos = photos;
            handedFloorplans = floorplans;
        };
        root->present(editor, true);
        testsupport::settle({ .passes = 4 });
        return editor;
    }
    // Ids of the ticked records in list order, not sorted, so a moved photo changes the result. A
    // ticked record without an id shows up as -1 instead of vanishing from the list.
    static QStringList chosenIds(const DMPhotoList& list)
    {
        QStringList ids;
        for (const auto& photo : list)
            if (photo->isSelected)
                ids << QString::number(photo->id.value_or(-1));
        return ids;
    }

    // Not owned here. It is set by openEditor, or by the wizard test from whatever the wizard has
    // presented.
    EditReportListingViewController* editor = nullptr;
    // Grows until a test clears it: Done on a full form gives "property" and then "images".
    QStringList calls;
    QJsonObject handedFields;
    DMPhotoList handedPhotos;
    DMPhotoList handedFloorplans;
};

// Nothing is typed or tapped between opening and Done, so this is the plain round trip: the values
// read from the listing come back unchanged, the description included.
TEST_F(EditReportListingTest, TheEditorShowsTheListingAndDoneHandsBackItsValues)
{
    const Entity item = listingItem(4, 1);
    openEditor(editForm(), item);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nvgItem->title(), "LISTING DETAILS");
    EXPECT_EQ(editor->addressLabel->text(), "396 Thistle Row #11H");
    // The form names the key with a "listing." prefix. The editor drops it, so the plain property
    // name is used both to read the text and to hand it back.
    EXPECT_EQ(editor->descriptionKey(), Property::kMarketingDescription);
    EXPECT_EQ(editor->description(), "Sunny corner.");
    // Copies, not the listing's own records.
    ASSERT_EQ(editor->photos.size(), 4);
    // The lists hold shared pointers, so a different pointer with the same address means a
    // separate record. Ticks made in the editor therefore stay off the listing.
    EXPECT_NE(editor->photos[0], item.photos[0]);
    EXPECT_EQ(editor->photos[0]->urlString, item.photos[0]->urlString);

    editor->doneBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(calls, (QStringList { "property", "images" }));
    EXPECT_EQ(handedFields, (QJsonObject { { Property::kMarketingDescription, "Sunny corner." } }));
    EXPECT_EQ(handedPhotos.size(), 4);
    EXPECT_EQ(handedFloorplans.size(), 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(EditReportListingTest, TheTitleAndTheDescriptionKeyComeFromTheForm)
{
    struct Case
    {
        const char* name;
        std::optional<QString> title;
        QString key;
        QString shownTitle;
        std::optional<QString> handedKey;
    };
    // The handed key is the piece after the dot: "listing.agent_notes" gives "agent_notes", and a
    // key without a dot is taken whole. ".." has no piece to use, so there is no key to hand the
    // text back under and the property callback must not run.
    const Case cases[] = {
        { "two pieces", QStringLiteral("Listing details"), QStringLiteral("listing.agent_notes"), "LISTING DETAILS",
            QStringLiteral("agent_notes") },
        { "one piece", std::nullopt, QStringLiteral("agent_notes"), "", QStringLiteral("agent_notes") },
        { "only dots", QStringLiteral("Sheet"), QStringLiteral(".."), "SHEET", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one fixture, so the log and the fields are emptied first. Otherwise the
        // "only dots" round would still see the property call of the round before.
        calls.clear();
        handedFields = {};
        openEditor(editForm(c.title, c.key), listingItem(1, 0));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->nvgItem->title(), c.shownTitle);
        // Calls the editor's text handler directly, standing in for typing, so the round does not
        // depend on focus or a keyboard.
        editor->textInputViewIsEntering(editor->descriptionTextInputView, QStringLiteral("Typed"));
        editor->doneBarItemTouched();
        testsupport::settle({ .passes = 4 });
        if (c.handedKey) {
            EXPECT_EQ(handedFields, (QJsonObject { { *c.handedKey, "Typed" } }));
            EXPECT_EQ(calls, (QStringList { "property", "images" }));
        } else {
            EXPECT_EQ(calls, (QStringList { "images" }));
        }
    }
}

TEST_F(EditReportListingTest, TheKeyboardMakesRoomForTheDescription)
{
    platform::DeviceProfile plain = platform::DeviceProfile::phone();
    plain.hasNotch = false;
    platform::DeviceProfile notched = platform::DeviceProfile::phone();
    notched.hasNotch = true;
    struct Case
    {
        const char* name;
        platform::DeviceProfile profile;
        double addressHeight;
        std::optional<double> editorHeight; // none: not resized
        std::optional<double> rectangleShorter; // how much shorter than the editor the rectangle is
    };
    // Each round uses a scroll view 600 high and a keyboard 300 high. The plain phone's editor
    // becomes 300, which is 600 - 300, and its rectangle is just as high. The notched phone's
    // editor is 50 higher at 350, and its rectangle is 350 - 34 = 316. The tablet's editor keeps
    // its size.
    const Case cases[] = {
        { "phone", plain, 44, 300, 0 },
        { "notched phone", notched, 50, 350, 34 },
        { "tablet", platform::DeviceProfile::tablet(), 44, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor(editForm(), listingItem(2, 0), c.profile);
        ASSERT_TRUE(editor);
        // Taken before the call that may resize the editor; the tablet round compares against it.
        const double before = editor->descriptionTextInputView->frame().height();
        QRectF scroll = editor->scrollView->frame();
        // The heights are forced after the editor has been shown, so the expected figures do not
        // depend on how each device laid the screen out.
        scroll.setHeight(600);
        editor->scrollView->setFrame(scroll);
        QRectF address = editor->addressContainerView->frame();
        address.setHeight(c.addressHeight);
        editor->addressContainerView->setFrame(address);
        // Only the description's text view is made room for.
        EXPECT_FALSE(editor->calculateTextViewVisibleFrame(editor->addressLabel, QRectF(0, 500, 390, 300)));
        const std::optional<QRectF> visible
            = editor->calculateTextViewVisibleFrame(editor->descriptionTextInputView->textView, QRectF(0, 500, 390, 300));
        ASSERT_TRUE(visible);
        testsupport::settle({ .passes = 4 });
        if (c.editorHeight) {
            EXPECT_DOUBLE_EQ(editor->descriptionTextInputView->frame().height(), *c.editorHeight);
            EXPECT_DOUBLE_EQ(visible->height(), *c.editorHeight - *c.rectangleShorter);
        } else {
            // The tablet answers with an empty rectangle, not with nothing. That sets it apart
            // from the address label above, which gets no value at all.
            EXPECT_EQ(*visible, QRectF(0, 0, 0, 0));
            EXPECT_DOUBLE_EQ(editor->descriptionTextInputView->frame().height(), before);
        }
        // These two hold for the tablet as well: even where the description is not resized,
        // scrolling is locked and the shrink button appears.
        EXPECT_FALSE(editor->scrollView->isScrollEnabled());
        EXPECT_FALSE(editor->descriptionTextInputView->shrinkButton->isHidden());
    }
}

TEST_F(EditReportListingTest, KeyboardEventsFollowTheFocusAndTheBottomInsetClearsThePhotos)
{
    openEditor(editForm(), listingItem(2, 0));
    ASSERT_TRUE(editor);
    // No text input focused: the keyboard changes nothing.
    platform::NotificationCenter::defaultCenter().post(
        platform::Keyboard::willShowNotification, { { platform::Keyboard::frameEndKey, QRectF(0, 544, 390, 300) } });
    EXPECT_FALSE(editor->keyboardFrame);
    EXPECT_DOUBLE_EQ(editor->scrollView->contentInset().bottom, 0);

    // The description tapped through the window: it edits, and the keyboard comes.
    uitest::click(editor->descriptionTextInputView->textView);
    testsupport::settle({ .passes = 4 });
    // Fatal, because the keyboard steps below mean nothing without focus: as shown above, a
    // keyboard notification is ignored when no text input has it.
    ASSERT_EQ(platform::TextInput::currentWidget(), editor->descriptionTextInputView->textView);
    platform::Keyboard::shared().simulateShow(QRectF(0, 544, 390, 300));
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(editor->keyboardFrame);
    EXPECT_GT(editor->scrollView->contentInset().bottom, 0);
    EXPECT_FALSE(editor->scrollView->isScrollEnabled());
    platform::Keyboard::shared().simulateHide();
    testsupport::settle({ .passes = 4 });
    EXPECT_FALSE(editor->keyboardFrame);
    // Hiding the keyboard must undo the lock set when it came up, or the photo blocks lower down
    // could no longer be scrolled to.
    EXPECT_TRUE(editor->scrollView->isScrollEnabled());

    struct Case
    {
        double photosBottom;
        double inset;
    };
    // With a scroll view 600 high, photos ending at 700 overrun it by 100 and the inset is 110,
    // ten more than the overrun. Photos ending at 500 fit, and the inset is 0 rather than a
    // negative number.
    for (const Case& c : { Case { 700, 110 }, Case { 500, 0 } }) {
        QRectF scroll = editor->scrollView->frame();
        scroll.setHeight(600);
        editor->scrollView->setFrame(scroll);
        QRectF block = editor->photosContainerView->frame();
        // moveBottom shifts the block without changing its height, so only its position differs
        // between the rounds.
        block.moveBottom(c.photosBottom);
        editor->photosContainerView->setFrame(block);
        editor->updateScrollViewBottomInset();
        EXPECT_DOUBLE_EQ(editor->scrollView->contentInset().bottom, c.inset) << c.photosBottom;
        EXPECT_DOUBLE_EQ(editor->scrollView->scrollIndicatorInsets().bottom, c.inset);
    }
}

TEST_F(EditReportListingTest, TheChoiceFollowsItsDefaultAndItsMaximums)
{
    struct Case
    {
        const char* name;
        int photos, photoMax, floorplans, floorplanMax;
        QList<int> chosenPhotos, chosenFloorplans;
        QStringList expectedPhotos, expectedFloorplans;
    };
    // The default fills only an empty choice: twelve unticked photos with a maximum of 8 give ids
    // 0 to 7. Three ticked ones stay three and are not topped up. Ten ticked over a maximum of 8
    // stay ten, since opening does not trim a choice. A maximum of 0 gives no default.
    const Case cases[] = {
        { "twelve photos, none chosen, eight at most", 12, 8, 0, 2, {}, {},
            { "0", "1", "2", "3", "4", "5", "6", "7" }, {} },
        { "three chosen already", 12, 8, 0, 2, { 2, 5, 9 }, {}, { "2", "5", "9" }, {} },
        { "ten chosen floor plans over a maximum of eight", 0, 8, 12, 8, {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {},
            { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" } },
        { "a maximum of nought", 4, 0, 0, 2, {}, {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity item = listingItem(c.photos, c.floorplans);
        for (int i : c.chosenPhotos)
            item.photos[i]->isSelected = true;
        for (int i : c.chosenFloorplans)
            item.floorplans[i]->isSelected = true;
        openEditor(editForm(QStringLiteral("Sheet"), QStringLiteral("description"), c.photoMax, c.floorplanMax), item);
        ASSERT_TRUE(editor);
        EXPECT_EQ(chosenIds(editor->photos), c.expectedPhotos);
        EXPECT_EQ(chosenIds(editor->floorplans), c.expectedFloorplans);
        // The listing's own records are untouched until Done.
        EXPECT_EQ(chosenIds(item.photos).size(), c.chosenPhotos.size());
    }

    // Ten chosen over eight: the label says so, a new choice is refused, un-choosing works.
    Entity item = listingItem(0, 12);
    for (int i = 0; i < 10; ++i)
        item.floorplans[i]->isSelected = true;
    openEditor(editForm(QStringLiteral("Sheet"), QStringLiteral("description"), 8, 8), item);
    editor->editPhotos(PhotoType::floorplan);
    testsupport::settle({ .passes = 4 });
    ASSERT_TRUE(editor->selectPhotosView);
    // The count is shown as chosen/maximum and may exceed the maximum. Index 11 is refused because
    // ten are already chosen. Unticking index 0 is allowed and leaves 9, still over 8.
    EXPECT_EQ(editor->selectPhotosView->countLabel->text(), "10/8");
    editor->selectPhotosView->selectClosure(11);
    EXPECT_FALSE(editor->floorplans[11]->isSelected);
    editor->selectPhotosView->selectClosure(0);
    EXPECT_FALSE(editor->floorplans[0]->isSelected);
    EXPECT_EQ(editor->selectPhotosView->countLabel->text(), "9/8");

    // A maximum of nought: nothing can be chosen.
    openEditor(editForm(QStringLiteral("Sheet"), QStringLiteral("description"), 0, 2), listingItem(4, 0));
    editor->editPhotos(PhotoType::photo);
    editor->selectPhotosView->selectClosure(1);
    EXPECT_TRUE(chosenIds(editor->photos).isEmpty());
    EXPECT_EQ(editor->selectPhotosView->countLabel->text(), "0/0");
}

TEST_F(EditReportListingTest, SeparateMaximumsOrderLabelsAndNoDefaultAfterTheFirstOpening)
{
    openEditor(editForm(QStringLiteral("Sheet"), QStringLiteral("description"), 8, 2), listingItem(4, 4));
    ASSERT_TRUE(editor);
    // Defaults: four photos (under eight) and two floor plans.
    EXPECT_EQ(chosenIds(editor->photos), (QStringList { "0", "1", "2", "3" }));
    // Four floor plans are there, but their own maximum is 2, so the default stops at ids 0 and 1.
    // The next line is refused for the same reason, though the photos, at 4 of 8, still have room.
    EXPECT_EQ(chosenIds(editor->floorplans), (QStringList { "0", "1" }));
    EXPECT_FALSE(editor->selectImage(2, PhotoType::floorplan));
    editor->editPhotos(PhotoType::photo);
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(editor->selectPhotosView->countLabel->text(), "4/8");
    // Order labels along the list; a move renumbers.
    EXPECT_EQ(editor->indexLabel(0, PhotoType::photo), "1");
    EXPECT_EQ(editor->indexLabel(2, PhotoType::photo), "3");
    // Moving index 0 to index 2 turns ids 0, 1, 2, 3 into 1, 2, 0, 3. The labels count chosen
    // photos along the new order, so index 2 still reads "3" although another photo now stands
    // there.
    editor->selectPhotosView->moveImageClosure(0, 2);
    EXPECT_EQ(editor->photos[2]->id, 0);
    EXPECT_EQ(editor->indexLabel(2, PhotoType::photo), "3");
    EXPECT_EQ(editor->indexLabel(0, PhotoType::photo), "1");
    EXPECT_EQ(editor->photos[0]->id, 1);

    // Everything unticked stays unticked through closing and reopening.
    for (int i = 0; i < 4; ++i)
        editor->selectPhotosView->selectClosure(i);
    EXPECT_TRUE(chosenIds(editor->photos).isEmpty());
    // An unchosen photo has no label at all, not an empty one or a zero.
    EXPECT_FALSE(editor->indexLabel(0, PhotoType::photo));
    editor->selectPhotosView->closeButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    // Reopening the grid finds an empty choice, just as the first opening of the editor did, but
    // the default must not come back: it would undo the user's unticking.
    editor->editPhotos(PhotoType::photo);
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(chosenIds(editor->photos).isEmpty());
    EXPECT_EQ(editor->selectPhotosView->countLabel->text(), "0/8");
    editor->selectPhotosView->closeButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    // Closing refreshed both strips: the photo strip has nothing to show, the floor plans still do.
    EXPECT_DOUBLE_EQ(editor->photosPreviewView->frame().height(), PhotoPreviewView::topHeight);
    EXPECT_DOUBLE_EQ(editor->floorplanPhotosPreviewView->frame().height(), PhotoPreviewView::viewHeight);
}

TEST_F(EditReportListingTest, EveryRecordKeepsItsPlaceWhenAnImageIsMissing)
{
    // The second photo's image is not in memory.
    openEditor(editForm(QStringLiteral("Sheet"), QStringLiteral("description"), 3, 2), listingItem(4, 0, { 1 }));
    ASSERT_TRUE(editor);
    // Without floor plans their strip takes no room.
    EXPECT_DOUBLE_EQ(editor->floorplanPhotosPreviewView->frame().height(), 0);
    ASSERT_TRUE(editor->photosPreviewView->imagesClosure);
    // The strip shows only the chosen photos, here ids 0 to 2 under a maximum of 3. The one
    // without an image still counts; dropping it would give 2 and shift the photos after it.
    EXPECT_EQ(editor->photosPreviewView->imagesClosure().size(), 3);
    editor->editPhotos(PhotoType::photo);
    testsupport::settle({ .passes = 4 });
    PhotosEditView* grid = editor->selectPhotosView;
    ASSERT_TRUE(grid);
    // Unlike the strip, the grid lists unchosen photos too, so its images and selections both have
    // four entries and an index means the same record in each.
    EXPECT_EQ(grid->imagesClosure().size(), 4);
    EXPECT_EQ(grid->selectionsClosure(), (QList<bool> { true, true, true, false }));
    // A tap on the placeholder reaches the record drawn there.
    grid->selectClosure(1);
    EXPECT_FALSE(editor->photos[1]->isSelected);
    // With index 1 unticked the chosen photos are indices 0 and 2, so index 2 is now the second
    // and its label falls from "3" to "2".
    EXPECT_EQ(grid->indexLabelClosure(2), "2");
}

TEST_F(EditReportListingTest, CloseHandsNothingBackAndTheListingKeepsItsChoice)
{
    const Entity item = listingItem(4, 0);
    openEditor(editForm(), item);
    ASSERT_TRUE(editor);
    editor->editPhotos(PhotoType::photo);
    editor->selectPhotosView->selectClosure(0);
    editor->closeBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(calls.isEmpty());
    // Neither the default choice made on opening nor the tap on index 0 reached the listing,
    // because both changed the editor's copies.
    EXPECT_TRUE(chosenIds(item.photos).isEmpty());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(EditReportListingTest, AShortFormShowsTheBlocksItHas)
{
    Form one = editForm();
    // Keeps the description block and drops both photo blocks.
    one.elements = one.elements.mid(0, 1);
    const Entity item = listingItem(3, 1);
    openEditor(one, item);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->descriptionTextInputView->isHidden());
    EXPECT_TRUE(editor->photosPreviewView->isHidden());
    EXPECT_TRUE(editor->floorplanPhotosPreviewView->isHidden());
    editor->doneBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(calls, (QStringList { "property", "images" }));
    // Lists it did not show come back as they were: nothing chosen by default.
    EXPECT_TRUE(chosenIds(handedPhotos).isEmpty());

    // The second opening shares the fixture, so the log starts empty again. With no form there is
    // no description key, and Done reports the images alone.
    calls.clear();
    openEditor(std::nullopt, item);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->descriptionTextInputView->isHidden());
    editor->doneBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(calls, (QStringList { "images" }));
}

TEST_F(EditReportListingTest, OnTheTabletDoneAndCloseTellTheShellTheModalIsGone)
{
    // The shell counts how often it is told to hide its overlay. It must be set as the container
    // before the editor's buttons are used.
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    openEditor(editForm(), listingItem(2, 0), platform::DeviceProfile::tablet());
    ASSERT_TRUE(editor);
    editor->closeBarItemTouched();
    EXPECT_EQ(shell.overlaysHidden, 1);
    EXPECT_TRUE(calls.isEmpty());
    // The same editor is used again after Close, without letting the event loop run in between.
    // The shell is therefore told once for each button, and only Done hands the values back.
    editor->doneBarItemTouched();
    EXPECT_EQ(shell.overlaysHidden, 2);
    EXPECT_EQ(calls, (QStringList { "property", "images" }));
}

TEST_F(EditReportListingTest, TheWizardOpensItForAShowingSheetAndTheReportCarriesTheEdit)
{
    useDevice(platform::DeviceProfile::phone());
    Entity item = listingItem(4, 1);
    item.photos.clear();
    item.floorplans.clear();
    openWithTypes({ item, listing(12, 100) });
    ASSERT_TRUE(wizard);
    chooseTypeAndWait("Showing Sheet");
    // Checks that the wizard has reached the step where a listing can be edited before the editor
    // is asked for.
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    // A copy taken before the edit. The edited values are read from the view model again further
    // down, since this copy would not show them.
    const Entity shown = wizard->viewModel().entities.first();
    wizard->presentEditReportListingViewController(shown);
    testsupport::settle({ .passes = 4 });
    // The cast gives null if the wizard presented another kind of screen, so the assertion below
    // also checks which editor was chosen.
    editor = qobject_cast<EditReportListingViewController*>(wizard->presentedViewController());
    ASSERT_TRUE(editor);
    editor->textInputViewIsEntering(editor->descriptionTextInputView, QStringLiteral("Renovated."));
    editor->doneBarItemTouched();
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(wizard->presentedViewController(), nullptr);
    const Entity& edited = wizard->viewModel().entities.first();
    ASSERT_TRUE(edited.listingEdit());
    EXPECT_TRUE(edited.listingEdit()->isModified);
    ASSERT_FALSE(edited.listingEdit()->elements.isEmpty());
    EXPECT_EQ(edited.listingEdit()->elements[0].text, "Renovated.");
    const QJsonArray edits = wizard->viewModel().json().value("listing_edit").toArray();
    // One entry for each of the two listings, though only the first was edited. The two must
    // differ, so the edit has not been copied across both.
    ASSERT_EQ(edits.size(), 2);
    EXPECT_NE(edits.first().toObject(), edits.last().toObject());

    // A form of other blocks opens the show-sheet editor.
    wizard->viewModel().configuration.listingEditForm = reportform::bundled(QStringLiteral("cma_sale")).listingEditForm;
    // The listing is the same as before and only the configured form has changed, so it is the
    // form's blocks that decide which editor opens.
    wizard->presentEditReportListingViewController(shown);
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(qobject_cast<EditShowSheetViewController*>(wizard->presentedViewController()));
}

} // namespace
