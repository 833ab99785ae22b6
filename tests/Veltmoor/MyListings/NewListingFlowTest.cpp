// The new-listing flow on a tablet against the stand-in server: its steps, the building typeahead, the
// feature chips, the unit's figures, the photo lists, saving drafts and reopening them. The steps are
// also rendered to gallery/new-listing-*.png.
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/MyListingsCollectionViewCell.h"
#include "Veltmoor/MyListings/NewListingBuildingViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingSubmitViewController.h"
#include "Veltmoor/MyListings/NewListingUnitViewController.h"
#include "Veltmoor/Search/AddressSearchTableViewCell.h"
#include "Veltmoor/Search/FeatureSelectionCollectionViewCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"

#include "MyListingsTestSupport.h"

#include "support/Gallery.h"
#include "support/Settle.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

using mylistingstest::alertOver;
using mylistingstest::MyListingsScreens;
using screentest::runAction;
using screentest::upperTitle;
using Image = NewListingSubmitViewController::DraftImage;

// Drives the flow through clicks and keys and settles after each, so the line after a helper can
// read the result. An ASSERT inside a void helper leaves only that helper and the test runs on,
// which is why the waits return a bool that the test can assert itself.
class NewListingFlow : public MyListingsScreens
{
protected:
    // The flow as the grid opens it: in a navigation stack, as a modal of the shell.
    NewListingContainerViewController* openFlow()
    {
        // The root is built once per test; with one already there the flow is presented over it
        // and the shell keeps its host.
        if (!root) {
            root = new platform::ViewController;
            ui->show(root);
            ui->screen->show(); // clicks reach shown views only
            shell.host = root;
        }
        NewListingContainerViewController* flow = Storyboard::Instantiate::MyListings::New::VC();
        EXPECT_TRUE(flow);
        // The manager passes the modal to the container that useDevice set, so this way of opening
        // needs the tablet profile. The phone test presents the flow itself.
        NavigationManager::sharedInstance().shouldPresentModalIn(
            new platform::NavigationController(flow), UIConstants::iPad::Modal::NewListing::Frame.value());
        testsupport::settle({ .layout = flow->view() });
        return flow;
    }

    static void typeInto(platform::TextField* field, const QString& text)
    {
        // The click starts the editing, and the keys are then added to what the field already
        // holds: "x" typed after "10 Harbor Street" gives "10 Harbor Streetx". A test that wants
        // only its own text empties the field first.
        uitest::click(field);
        testsupport::settle();
        uitest::type(field, text);
        testsupport::settle();
    }
    // Editing ends as the pad's own key would end it: a figure's number pad covers the modal's foot here.
    static void endEditing()
    {
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
    }

    static bool rowsArrive(NewListingBuildingViewController* step, int rows)
    {
        // The row count alone does not show that the answer is in: "harbor" ends at one row, and
        // "harborzzz" also ends at one, the no-results row. So the latest request must have
        // finished too.
        const bool arrived = testsupport::waitUntil([&] {
            return step->tableView()->numberOfRows(0) == rows && step->addressSearchRequest()
                && step->addressSearchRequest()->isFinished();
        });
        testsupport::settle({ .layout = step->view() });
        return arrived;
    }

    // Types "harbor" and taps the one building found; true once it is chosen.
    bool chooseHarbor(NewListingBuildingViewController* step)
    {
        // The building is loaded by a second request after the tap, so both the rows and the
        // choice are waited for. False means that one of the two waits ran out, and callers assert
        // on it before going on.
        typeInto(step->addressSearchBar(), QStringLiteral("harbor"));
        if (!rowsArrive(step, 1))
            return false;
        uitest::click(step->tableView()->cellForRow({ 0, 0 }));
        const bool chosen = testsupport::waitUntil([&] { return step->buildingSelected(); });
        testsupport::settle({ .layout = step->view() });
        return chosen;
    }

    static void tapChip(platform::CollectionView* grid, const QList<EntityFeature>& features, EntityFeature feature)
    {
        // The position in `features` is used as the item number in section 0, so the list passed
        // must be the one the grid is filled from. A feature that is not in it gives -1 and stops
        // here.
        const int index = int(features.indexOf(feature));
        ASSERT_GE(index, 0);
        platform::CollectionViewCell* chip = grid->cellForItem({ 0, index });
        ASSERT_TRUE(chip);
        uitest::click(chip);
        testsupport::settle();
    }

    static FeatureSelectionCollectionViewCell::State chipState(
        platform::CollectionView* grid, const QList<EntityFeature>& features, EntityFeature feature)
    {
        // A chip that cannot be found reads as unselected, so a test expecting `selected` fails
        // instead of following a null pointer.
        auto* chip = dynamic_cast<FeatureSelectionCollectionViewCell*>(
            grid->cellForItem({ 0, int(features.indexOf(feature)) }));
        return chip ? chip->state() : FeatureSelectionCollectionViewCell::State(FeatureSelectionCollectionViewCell::State::unselected);
    }

    // Checks the title of the bar item and then clicks the visible button that carries this text.
    // The search starts at the navigation controller's view because the bar lies outside the
    // flow's own view. `left` takes the left item instead of the right.
    static void clickBarButton(platform::ViewController* flow, const QString& text, bool left = false)
    {
        platform::NavigationController* navigation = flow->navigationController();
        ASSERT_TRUE(navigation);
        platform::BarButtonItem* item
            = left ? flow->navigationItem()->leftBarButtonItem() : flow->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title(), text);
        for (QAbstractButton* button : navigation->view()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !text.isEmpty() && button->text() == text) {
                uitest::click(button);
                testsupport::settle();
                return;
            }
        }
        // Reached when no visible button carries the text, and whenever `text` is empty, as for
        // the left item, which has no title to search by. The item's action is then run directly.
        item->trigger();
        testsupport::settle();
    }

    // Picks the file through the chooser's LIBRARY (or CAMERA) button, as the agent would.
    void pick(NewListingSubmitViewController* step, const std::optional<QString>& file, const QString& source = NewListingSubmitViewController::libraryTitle)
    {
        // The chooser must already be open, brought up by a tap on a photo or on the add tile.
        // `file` is what the picker will answer; nullopt stands for an agent who leaves the picker
        // without choosing.
        AlertController* chooser = alertOver(root);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(upperTitle(chooser), QStringLiteral("SELECT A NEW PHOTO"));
        EXPECT_EQ(screentest::actionTitles(chooser), (QStringList { "CAMERA", "LIBRARY", "CANCEL" }));
        // The answer is set before the chooser's action runs, because that action opens the picker
        // and the answer has to be waiting there.
        picker->setTestAnswer(file);
        runAction(chooser, source);
        testsupport::settle({ .layout = step->view() });
    }

    void addImage(NewListingSubmitViewController* step, bool floorplan, const std::optional<QString>& file)
    {
        // The add tile is the header of the strip, not one of its items, so it does not count in
        // numberOfItems and stays reachable while the strip is empty.
        platform::CollectionView* strip = floorplan ? step->floorplansCollectionView() : step->photosCollectionView();
        auto* add = dynamic_cast<ImageLoaderNewImageView*>(
            strip->supplementaryView(platform::CollectionView::elementKindSectionHeader, { 0, 0 }));
        ASSERT_TRUE(add);
        uitest::click(add);
        testsupport::settle({ .layout = step->view() });
        pick(step, file);
    }

    QString picture(const QString& name, QColor colour) const
    {
        return mylistingstest::writePicture(pictures.path(), name, colour);
    }

    // A picture's colour, each channel put to 0, 128 or 255: what came back through JPEG reads as what
    // went up.
    static QRgb plain(QRgb colour)
    {
        // The bounds 64 and 192 leave each level wide room for JPEG's small shifts: 5 becomes 0
        // and 250 becomes 255. Qt::gray is (160, 160, 164), so all three of its channels become
        // 128, which is why the floor plan is later expected as (128, 128, 128).
        const auto level = [](int channel) { return channel < 64 ? 0 : channel < 192 ? 128 : 255; };
        return qRgb(level(qRed(colour)), level(qGreen(colour)), level(qBlue(colour)));
    }

    static QList<QRgb> colours(const QList<Image>& images)
    {
        // A picture that has not loaded gives 0, which has no alpha and so equals no colour made
        // by qRgb. A wait that compares these lists therefore goes on until the last picture is
        // in. One pixel is enough because writePicture fills the whole image with one colour.
        QList<QRgb> seen;
        for (const Image& image : images)
            seen.append(image.image.isNull() ? 0 : plain(image.image.pixel(0, 0)));
        return seen;
    }
};

// Walks the three steps, building, unit and submit, forwards and back, and checks at both ends
// that going further changes nothing.
TEST_F(NewListingFlow, StepsFollowTheirTableAndTwoQuickNextsEndOnTheLastStep)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->navigationItem()->title(), QStringLiteral("NEW LISTING"));
    ASSERT_TRUE(flow->listingBuildingVC && flow->listingUnitVC && flow->listingSubmitVC);
    EXPECT_EQ(flow->currentViewController, flow->listingBuildingVC.data());
    EXPECT_FALSE(flow->listingBuildingVC->view()->isHidden());
    EXPECT_TRUE(flow->listingUnitVC->view()->isHidden());

    // Neither going back from the first step nor presenting the step already shown may change the
    // current one.
    flow->displayPrevious();
    flow->presentTo(flow->listingBuildingVC);
    EXPECT_EQ(flow->currentViewController, flow->listingBuildingVC.data());

    // Next wants a building first.
    uitest::click(flow->listingBuildingVC->nextButton());
    testsupport::settle({ .layout = flow->view() });
    AlertController* alert = alertOver(root);
    ASSERT_TRUE(alert);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("PLEASE SELECT A BUILDING"));
    // The alert is answered before going on; left open, it would lie over the step that the next
    // clicks are meant for.
    runAction(alert, QStringLiteral("OK"));
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, flow->listingBuildingVC.data());

    ASSERT_TRUE(chooseHarbor(flow->listingBuildingVC));
    // Two Nexts inside one fade: the second goes on from the step the first made current.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    // With the instant clock the first fade would be over before the second began, so the clock
    // runs in real time here. The current step changes at once, not at the end of the fade:
    // building to unit on the first call, unit to submit on the second.
    flow->displayNext();
    flow->displayNext();
    EXPECT_EQ(flow->currentViewController, flow->listingSubmitVC.data());
    // The unit step was only passed through, so its view has to be hidden as well as the
    // building's once the fades end.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return flow->listingBuildingVC->view()->isHidden() && flow->listingUnitVC->view()->isHidden();
    }, 3000));
    // The clock's mode is set for the whole process. Between the two changes of mode only EXPECT
    // is used, so a failed check cannot return early and leave real time on for later tests.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_FALSE(flow->listingSubmitVC->view()->isHidden());
    // There is no step after the submit step, so a further next stays on it.
    flow->displayNext();
    EXPECT_EQ(flow->currentViewController, flow->listingSubmitVC.data());

    uitest::click(flow->listingSubmitVC->backButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, flow->listingUnitVC.data());
    uitest::click(flow->listingUnitVC->backButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, flow->listingBuildingVC.data());
}

// Follows one field through "h", "ha", "harbor", "harborzzz" and empty, looking at the request and
// the rows at each stop.
TEST_F(NewListingFlow, TheTypeaheadAsksOncePerChangeCancellingTheLastAndSaysWhenNothingMatched)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    NewListingBuildingViewController* step = flow->listingBuildingVC;
    // A slow answer: the next keystroke's request cancels the one still running.
    server.setFault(QStringLiteral("/buildings/building_typeahead"), markettest::slowAnswer());
    typeInto(step->addressSearchBar(), QStringLiteral("h"));
    // The handle is kept because the step replaces its own with the next keystroke, and the
    // cancelled state is then read from this one.
    const APIClient::RequestHandle first = step->addressSearchRequest();
    ASSERT_TRUE(first);
    // Typed without another click: the field is still being edited, so the letter follows the "h".
    uitest::type(step->addressSearchBar(), QStringLiteral("a"));
    testsupport::settle();
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(step->addressSearchRequest(), first);
    EXPECT_EQ(step->currentAddressQuery(), QStringLiteral("ha"));
    // The slow answer is lifted before the rest of the word; the requests that follow have to
    // finish for rowsArrive to return true.
    server.clearFaults();

    uitest::type(step->addressSearchBar(), QStringLiteral("rbor"));
    ASSERT_TRUE(rowsArrive(step, 1));
    EXPECT_FALSE(step->tableView()->isHidden());
    EXPECT_EQ(step->tableView()->rectForRow({ 0, 0 }).height(), 74);
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-building-tablet.png"));

    uitest::type(step->addressSearchBar(), QStringLiteral("zzz"));
    ASSERT_TRUE(rowsArrive(step, 1));
    // One row is shown both for one match and for none, so hasSearchResults is what tells the two
    // apart.
    EXPECT_FALSE(step->hasSearchResults());
    // The no-results row chooses nothing.
    uitest::click(step->tableView()->cellForRow({ 0, 0 }));
    testsupport::settle({ .layout = step->view() });
    EXPECT_FALSE(step->buildingRequest());

    // An empty field asks with an empty query, and an empty answer then shows no row at all.
    for (int i = 0; i < 9; ++i)
        uitest::key(step->addressSearchBar(), Qt::Key_Backspace);
    // Nine backspaces take out the six letters of "harbor" and the three of "zzz".
    testsupport::settle({ .layout = step->view() });
    EXPECT_EQ(step->currentAddressQuery(), QString());
    EXPECT_TRUE(testsupport::waitUntil([&] { return step->addressSearchRequest()->isFinished(); }));
    testsupport::settle({ .layout = step->view() });
    // True although the field is empty: the flag turns false for a query that matched nothing, not
    // for an empty one. The row count then equals the size of the data array, with no extra row
    // for a message.
    EXPECT_TRUE(step->hasSearchResults());
    EXPECT_EQ(step->tableView()->numberOfRows(0), int(step->tableViewDataSourceArray().size()));
}

// Goes from the search to a chosen building, across to the unit step and back, with the features
// read from the listing shared by both steps.
TEST_F(NewListingFlow, AChosenBuildingFillsTheAddressOnceAndFeaturesAreOneFlagAcrossSteps)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    NewListingBuildingViewController* step = flow->listingBuildingVC;
    typeInto(step->addressSearchBar(), QStringLiteral("harbor"));
    ASSERT_TRUE(rowsArrive(step, 1));
    // Two quick taps: the first load is given up, the building is chosen once.
    server.holdAnswers(QStringLiteral("/building/500"));
    // With the answer held back the first load cannot finish between the taps, so the second tap
    // is certain to find it running.
    uitest::click(step->tableView()->cellForRow({ 0, 0 }));
    const APIClient::RequestHandle first = step->buildingRequest();
    ASSERT_TRUE(first);
    uitest::click(step->tableView()->cellForRow({ 0, 0 }));
    EXPECT_TRUE(first->isCancelled());
    // Lifting the hold lets the second load complete; the first was cancelled, so the building can
    // come only from the second.
    server.liftFault(QStringLiteral("/building/500"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return step->buildingSelected(); }, 5000));
    testsupport::settle({ .layout = step->view() });
    server.clearFaults();
    // The field now shows the building's own address in place of the "harbor" that was typed.
    EXPECT_EQ(step->addressSearchBar()->text(), QStringLiteral("10 Harbor Street"));
    EXPECT_EQ(step->addressSearchBar()->textColor(), NewListingBuildingViewController::chosenAddressColor);
    EXPECT_EQ(step->chosenBuildingId(), 500);
    EXPECT_TRUE(step->tableView()->isHidden());
    // Choosing a building switches no feature.
    EXPECT_TRUE(flow->newListing->selectedFeatures().isEmpty());

    // Held by reference, which is enough while this flow stays open.
    const QList<EntityFeature>& buildingFeatures = step->featureSelectionCollectionViewDataSourceArray();
    EXPECT_EQ(buildingFeatures, Constants::Features::Building());
    // Doorman belongs to the building, while outdoor space is also offered on the unit step, where
    // it is looked at again below.
    tapChip(step->featureSelectionCollectionView(), buildingFeatures, EntityFeature::Doorman);
    tapChip(step->featureSelectionCollectionView(), buildingFeatures, EntityFeature::OutdoorSpace);
    EXPECT_TRUE(flow->newListing->buildingDoorman);
    EXPECT_TRUE(flow->newListing->outdoorSpace);
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-building-chosen-tablet.png"));

    // The unit step's outdoor space is the same flag.
    NewListingUnitViewController* unit = flow->listingUnitVC;
    uitest::click(step->nextButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, unit);
    const QList<EntityFeature>& unitFeatures = unit->featureSelectionCollectionViewDataSourceArray();
    EXPECT_EQ(unitFeatures, (QList<EntityFeature> { EntityFeature::UnitLaundry, EntityFeature::OutdoorSpace,
                                EntityFeature::Balcony, EntityFeature::Fireplace }));
    // Selected without a tap on this step, because the chip reads the flag that was set on the
    // building step.
    EXPECT_EQ(chipState(unit->featureSelectionCollectionView(), unitFeatures, EntityFeature::OutdoorSpace),
        FeatureSelectionCollectionViewCell::State::selected);
    tapChip(unit->featureSelectionCollectionView(), unitFeatures, EntityFeature::OutdoorSpace);
    EXPECT_FALSE(flow->newListing->outdoorSpace);
    // Balcony's chip changes its look; the listing keeps no flag for it.
    tapChip(unit->featureSelectionCollectionView(), unitFeatures, EntityFeature::Balcony);
    EXPECT_EQ(chipState(unit->featureSelectionCollectionView(), unitFeatures, EntityFeature::Balcony),
        FeatureSelectionCollectionViewCell::State::selected);
    // Doorman alone is left: outdoor space was switched on in one step and off in the other, and
    // balcony was never stored.
    EXPECT_EQ(flow->newListing->selectedFeatures(), QList<EntityFeature> { EntityFeature::Doorman });

    // Editing the address withdraws the building.
    uitest::click(unit->backButton());
    testsupport::settle({ .layout = flow->view() });
    // The letter lands at the end of the filled-in address, and this one change is enough to drop
    // the building's id and give the text its ordinary colour back.
    typeInto(step->addressSearchBar(), QStringLiteral("x"));
    EXPECT_FALSE(step->buildingSelected());
    EXPECT_FALSE(step->chosenBuildingId());
    EXPECT_EQ(step->addressSearchBar()->textColor(), QColor(Qt::black));
    EXPECT_EQ(step->currentAddressQuery(), QStringLiteral("10 Harbor Streetx"));
}

// Fills the eight figures, raises and lowers the keyboard over them, goes to the photos and back,
// and then sets text that no key would enter to see which field is refused.
TEST_F(NewListingFlow, UnitFiguresStayAcrossStepsAndTheModalFollowsTheKeyboard)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    NewListingUnitViewController* unit = flow->listingUnitVC;
    // Presented directly, without a building: only the Next button of the building step asks for
    // one.
    flow->presentTo(unit);
    testsupport::settle({ .layout = flow->view() });
    const std::array<platform::TextField*, 8> fields = unit->textFields();
    const QStringList typed { "4B", "2", "1.5", "4", "950000", "1100", "1200", "9000" };
    for (int i = 0; i < 8; ++i)
        typeInto(fields[i], typed.at(i));
    // The draft's unit takes its members in the same order as the fields, so the typed list and
    // this one match place by place.
    EXPECT_EQ(unit->unitFields(), (ListingDraft::Unit { "4B", "2", "1.5", "4", "950000", "1100", "1200", "9000" }));
    EXPECT_FALSE(unit->fieldThatIsNotANumber());

    const QRectF modal = UIConstants::iPad::Modal::NewListing::Frame.value();
    const double height = DeviceManager::sharedInstance().screenHeight();
    // A keyboard 400 high along the foot of a screen 1024 wide. The expected frame is worked out
    // by the same helper from the modal's usual frame and this rectangle.
    const QRectF keyboard(0, height - 400, 1024, 400);
    platform::Keyboard::shared().simulateShow(keyboard);
    testsupport::settle({ .layout = flow->view() });
    // Asserted because last() on an empty list is undefined, and the list stays empty if the flow
    // never passed a new frame to the shell.
    ASSERT_FALSE(shell.frames.isEmpty());
    EXPECT_EQ(shell.frames.last(), UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, keyboard));
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-unit-tablet.png"));
    platform::Keyboard::shared().simulateHide();
    testsupport::settle({ .layout = flow->view() });
    // With the keyboard gone, the modal returns to the very frame it was presented at.
    EXPECT_EQ(shell.frames.last(), modal);
    // A notice without its figures moves nothing.
    const qsizetype before = shell.frames.size();
    // This notice carries the end frame alone. The count of frames, not the last frame, is
    // compared, since a repeated equal frame would otherwise go unnoticed.
    platform::NotificationCenter::defaultCenter().post(
        platform::Keyboard::willChangeFrameNotification, QVariantMap { { platform::Keyboard::frameEndKey, keyboard } });
    EXPECT_EQ(shell.frames.size(), before);

    endEditing();
    uitest::click(unit->nextButton());
    testsupport::settle({ .layout = flow->view() });
    uitest::click(flow->listingSubmitVC->backButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(fields[4]->text(), QStringLiteral("950000"));

    // Grouping and fractions decide these rows. "$1,250,000" passes because its commas stand every
    // three digits, while "1,10" is refused. Bathrooms take 2.5 but not 1.25, and rooms take no
    // fraction, so 4.5 is refused. "12O0" has a letter O among its digits, and the first field is
    // plain text that takes anything.
    const struct
    {
        int field;
        const char* text;
        const char* refused; // the field named, or "" when the figures are fine
    } figures[] = {
        { 0, "Penthouse A", "" },
        { 1, "two", "BEDROOMS" },
        { 2, "1.25", "BATHROOMS" },
        { 2, "2.5", "" },
        { 3, "4.5", "ROOMS" },
        { 4, "$1,250,000", "" },
        { 4, "12O0", "ASKING PRICE" },
        { 5, "1,10", "SQ FT" },
        { 7, "-5", "TAXES" },
    };
    for (const auto& figure : figures) {
        // Set directly, because the fields drop most of these characters when they are typed. The
        // good value is put back after each row, so a refusal can come only from the field under
        // test.
        fields[figure.field]->setText(QString::fromLatin1(figure.text));
        EXPECT_EQ(unit->fieldThatIsNotANumber().value_or(QString()), QLatin1String(figure.refused)) << figure.text;
        fields[figure.field]->setText(typed.at(figure.field));
    }
}

// Covers the two guards on a figure: the keys a field lets in, and the check at Next for text that
// reached the field another way. It ends with a step that is left in the middle of typing.
TEST_F(NewListingFlow, TheUnitsFiguresTakeDigitsOnlyAndNextNamesOneThatIsNoNumber)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    NewListingUnitViewController* unit = flow->listingUnitVC;
    flow->presentTo(unit);
    testsupport::settle({ .layout = flow->view() });
    const std::array<platform::TextField*, 8> fields = unit->textFields();
    // The table below writes fractions with a point; what the fields are expected to hold has the
    // locale's own separator.
    const QString dot = QLocale().decimalPoint();
    // Keys through the window, as a display sends them: a figure keeps its digits (and one separator where it
    // has a fraction); the unit's name is text.
    const struct
    {
        // Each character is judged alone. "1.5.x" keeps its first separator and loses the second
        // one and the x, "12O0" loses the letter O and becomes 120, and "-9e3" loses the minus and
        // the e and becomes 93.
        int field;
        const char* typed;
        const char* kept;
    } keys[] = {
        { 0, "PH 4b", "PH 4b" },
        { 1, "two2", "2" },
        { 2, "1.5.x", "1.5" },
        { 3, "4-", "4" },
        { 4, "abc", "" },
        { 4, "$1,250,000", "1250000" },
        { 5, "1,100 ft", "1100" },
        { 6, "12O0", "120" },
        { 7, "-9e3", "93" },
    };
    for (const auto& key : keys) {
        // Emptied first because typing adds to the text, and the asking price comes up twice in
        // the table.
        fields[key.field]->setText(QString());
        typeInto(fields[key.field], QString::fromLatin1(key.typed));
        // Where the separator is a comma, "1.5" is expected as "1,5" although the key sent was a
        // point.
        EXPECT_EQ(fields[key.field]->text(), QString::fromLatin1(key.kept).replace(QLatin1Char('.'), dot))
            << NewListingUnitViewController::fieldTitles()[size_t(key.field)].toStdString();
    }
    // The rows leave every figure either empty or a number, since whatever would spoil it was
    // dropped on the way in.
    EXPECT_FALSE(unit->fieldThatIsNotANumber());
    // The figures' pad goes down as the agent is done with it (this shell does not lift the modal above it).
    endEditing();

    // No figure is required: with every field empty Next goes on to the photos.
    for (platform::TextField* field : fields)
        field->setText(QString());
    uitest::click(unit->nextButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, flow->listingSubmitVC.data());
    EXPECT_FALSE(alertOver(root));
    uitest::click(flow->listingSubmitVC->backButton());
    testsupport::settle({ .layout = flow->view() });
    ASSERT_EQ(flow->currentViewController, unit);

    // A figure that is no number (a draft stored so) is named at Next, and the step stays.
    fields[4]->setText(QStringLiteral("abc"));
    // The text was set, not typed: from the keys, "abc" would have left the field empty, as the
    // table above shows.
    uitest::click(unit->nextButton());
    testsupport::settle({ .layout = flow->view() });
    AlertController* alert = alertOver(root);
    ASSERT_TRUE(alert);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("ASKING PRICE MUST BE A NUMBER"));
    EXPECT_EQ(flow->currentViewController, unit);
    runAction(alert, QStringLiteral("OK"));
    testsupport::settle({ .layout = flow->view() });
    // Correcting the one field that was named is enough for the same button to go on.
    fields[4]->setText(QStringLiteral("950000"));
    uitest::click(unit->nextButton());
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(flow->currentViewController, flow->listingSubmitVC.data());

    // A step that goes while a figure is being typed takes the editing and its pad along: the keys then
    // reach no field of a step out of sight.
    flow->displayPrevious();
    testsupport::settle({ .layout = flow->view() });
    // The field was emptied with the others above, so it now holds exactly "12", the text compared
    // at the end.
    typeInto(fields[6], QStringLiteral("12"));
    // Both are asserted first: unless the field is being edited and its pad is up, their absence
    // after the step changes would prove nothing.
    ASSERT_TRUE(fields[6]->isEditing());
    ASSERT_TRUE(root->view()->window()->findChild<QWidget*>(QStringLiteral("numberPad")));
    flow->displayNext();
    testsupport::settle({ .layout = flow->view() });
    EXPECT_FALSE(fields[6]->isEditing());
    EXPECT_FALSE(platform::TextInput::current());
    EXPECT_FALSE(root->view()->window()->findChild<QWidget*>(QStringLiteral("numberPad")));
    // If the editing had outlived its step, these keys would reach the hidden field and make it
    // "1234".
    uitest::type(root->view(), QStringLiteral("34"));
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(fields[6]->text(), QStringLiteral("12"));
}

// Each picture has a colour of its own, so the order of a list can be read from its colours. The
// photo list goes from red, green, blue to red, yellow, blue, gains a second red from the camera,
// and is then reordered.
TEST_F(NewListingFlow, PhotosAreAddedReplacedAndReorderedAndBadPicturesChangeNothing)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    NewListingSubmitViewController* step = flow->listingSubmitVC;
    flow->presentTo(step);
    testsupport::settle({ .layout = flow->view() });
    EXPECT_EQ(step->photosCollectionView()->numberOfItems(0), 0);
    EXPECT_TRUE(step->imagePicker()->shouldAutorotate() == false);
    EXPECT_EQ(step->imagePicker()->supportedOrientations(), platform::InterfaceOrientationMask::landscape);

    const QString a = picture("a.png", Qt::red), b = picture("b.png", Qt::green), c = picture("c.png", Qt::blue),
                  d = picture("d.png", Qt::yellow), plan = picture("plan.png", Qt::gray);
    // Added one at a time, each through the add tile and the chooser, so the list order is the
    // order of adding.
    for (const QString& file : { a, b, c })
        addImage(step, false, file);
    addImage(step, true, plan);
    EXPECT_EQ(colours(step->photosCollectionViewDataSourceArray()),
        (QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) }));
    // The floor plan went to its own list and left the three photos as they were.
    EXPECT_EQ(step->floorplansCollectionViewDataSourceArray().size(), 1);
    EXPECT_EQ(step->photosCollectionView()->numberOfItems(0), 3);

    // Tapping photo 2 and picking replaces it in place.
    uitest::click(step->photosCollectionView()->cellForItem({ 0, 1 }));
    testsupport::settle({ .layout = step->view() });
    // The tap on item 1 opened the chooser for that photo, so yellow takes the place of green and
    // the list stays at three.
    pick(step, d);
    EXPECT_EQ(colours(step->photosCollectionViewDataSourceArray()),
        (QList<QRgb> { qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 0, 255) }));

    // Cancelling the chooser or the picker, and a file that is no picture, change nothing.
    const QList<QRgb> before = colours(step->photosCollectionViewDataSourceArray());
    uitest::click(step->photosCollectionView()->cellForItem({ 0, 0 }));
    testsupport::settle({ .layout = step->view() });
    runAction(alertOver(root), QStringLiteral("CANCEL"));
    testsupport::settle({ .layout = step->view() });
    // An empty answer is an agent leaving the picker; here it comes from the add tile, so a
    // mistake would show as a fourth photo.
    addImage(step, false, std::nullopt);
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file, not from its suffix.
    QFile junk(pictures.filePath("notes.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    uitest::click(step->photosCollectionView()->cellForItem({ 0, 0 }));
    testsupport::settle({ .layout = step->view() });
    // This pick was meant to replace photo 0. The picture is refused before the list is touched,
    // so red is still there when the colours are compared.
    pick(step, junk.fileName());
    AlertController* refused = alertOver(root);
    ASSERT_TRUE(refused);
    EXPECT_EQ(upperTitle(refused), QStringLiteral("UNABLE TO USE THIS PICTURE"));
    runAction(refused, QStringLiteral("OK"));
    testsupport::settle({ .layout = step->view() });
    EXPECT_EQ(colours(step->photosCollectionViewDataSourceArray()), before);
    EXPECT_EQ(step->floorplansCollectionViewDataSourceArray().size(), 1);

    // Camera: none on the device, access denied, then not yet decided (the picker opens).
    const struct
    {
        bool available;
        platform::services::CameraAuthorizationStatus status;
        const char* message; // the alert, or "" when the picker opens
    } cameras[] = {
        { false, platform::services::CameraAuthorizationStatus::authorized, "NO CAMERA IS AVAILABLE ON THIS DEVICE" },
        { true, platform::services::CameraAuthorizationStatus::denied,
            "VISIT IPHONE SETTINGS TO ENABLE VELTMOOR TO USE YOUR CAMERA" },
        { true, platform::services::CameraAuthorizationStatus::notDetermined, "" },
    };
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.message);
        picker->setCameraForTesting(camera.available, camera.status);
        // Counted anew for each row, because the last row does add a photo.
        const qsizetype count = step->photosCollectionViewDataSourceArray().size();
        uitest::click(step->photosCollectionView()->supplementaryView(platform::CollectionView::elementKindSectionHeader, { 0, 0 }));
        testsupport::settle({ .layout = step->view() });
        // The picker holds a usable picture in every row, so in the refused rows the unchanged
        // count shows that the picker was never asked.
        pick(step, a, NewListingSubmitViewController::cameraTitle);
        if (*camera.message) {
            AlertController* alert = alertOver(root);
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO ACCESS CAMERA"));
            EXPECT_EQ(alert->message().value_or(QString()), QLatin1String(camera.message));
            runAction(alert, QStringLiteral("OK"));
            testsupport::settle({ .layout = step->view() });
            EXPECT_EQ(step->photosCollectionViewDataSourceArray().size(), count);
        } else {
            // The undecided status lets the picker open, and its picture is added like one from
            // the library, which brings the strip from three to four.
            EXPECT_EQ(step->photosCollectionViewDataSourceArray().size(), count + 1);
        }
    }
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-photos-tablet.png"));

    // Dragging the first of four to the last place: the list is what the strip shows.
    const QList<QRgb> four = colours(step->photosCollectionViewDataSourceArray());
    ASSERT_EQ(four.size(), 4);
    platform::CollectionView* strip = step->photosCollectionView();
    ASSERT_TRUE(strip->beginInteractiveMovementForItem({ 0, 0 }));
    // The target is the middle of the last item, taken from the layout. The data array is compared
    // after endInteractiveMovement, once the move is complete.
    strip->updateInteractiveMovementTargetPosition(strip->layoutAttributesForItem({ 0, 3 })->frame.center());
    strip->endInteractiveMovement();
    testsupport::settle({ .layout = step->view() });
    EXPECT_EQ(colours(step->photosCollectionViewDataSourceArray()), (QList<QRgb> { four[1], four[2], four[3], four[0] }));
    // A press outside any item picks nothing up.
    EXPECT_FALSE(strip->indexPathForItem(QPointF(-50, -50)));
}

// Leaves by the bar's left item and then by cancel. Both bring up the same question, and the modal
// closes only on the second answer.
TEST_F(NewListingFlow, LeavingAsksFirstAndOnlyContinueCloses)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    // The left item has no title, so the helper triggers it instead of looking for a button by its
    // text.
    clickBarButton(flow, QString(), true);
    AlertController* alert = alertOver(root);
    ASSERT_TRUE(alert);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"));
    EXPECT_EQ(alert->message().value_or(QString()), QStringLiteral("ANY UNSAVED WORK WILL BE LOST"));
    EXPECT_EQ(screentest::actionTitles(alert), (QStringList { "CANCEL", "CONTINUE" }));
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-exit-tablet.png"));
    runAction(alert, QStringLiteral("CANCEL"));
    // Cancelling the question leaves the flow open, so the shell was not asked to close anything.
    EXPECT_EQ(shell.modalsClosed, 0);
    // The backdrop asks the same.
    flow->cancel();
    alert = alertOver(root);
    ASSERT_TRUE(alert);
    runAction(alert, QStringLiteral("CONTINUE"));
    EXPECT_EQ(shell.modalsClosed, 1);
    // Continuing discards the work; no draft is stored on the way out.
    EXPECT_TRUE(serverDrafts().isEmpty());
}

TEST_F(NewListingFlow, OnThePhoneClosingAndSubmittingDoNothing)
{
    // On this profile the manager has no container, so openFlow, which presents through the shell,
    // is not used and the flow is presented from the root.
    useDevice(platform::DeviceProfile::phone());
    root = new platform::ViewController;
    ui->show(root);
    ui->screen->show();
    NewListingContainerViewController* flow = Storyboard::Instantiate::MyListings::New::VC();
    ASSERT_TRUE(flow);
    root->present(new platform::NavigationController(flow), false);
    testsupport::settle({ .layout = flow->view() });
    // Both ways of leaving are called directly; the question that the tablet asks must not appear.
    flow->dismiss();
    flow->cancel();
    EXPECT_FALSE(alertOver(root));
    // Neither call closed the flow, so the controller that still presents it is deleted by hand.
    delete root->presentedViewController();
}

// The check comes before any request, so its result can be read at once, without waiting for the
// server.
TEST_F(NewListingFlow, AFigureThatIsNoNumberIsNamedAndNothingIsSent)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    flow->listingUnitVC->textA2->setText(QStringLiteral("two"));
    // Saved from the building step with the unit step out of sight: saving checks the figures
    // whichever step is shown, and the missing building is not what it complains about.
    clickBarButton(flow, QStringLiteral("SAVE AS DRAFT"));
    AlertController* alert = alertOver(root);
    ASSERT_TRUE(alert);
    EXPECT_EQ(upperTitle(alert), NewListingContainerViewController::saveFailedTitle);
    EXPECT_EQ(alert->message().value_or(QString()), QStringLiteral("BEDROOMS MUST BE A NUMBER"));
    // The refused save must not leave the flow marked as saving.
    EXPECT_FALSE(flow->isSaving());
    EXPECT_TRUE(serverDrafts().isEmpty());
}

// Saves twice, once with the server refusing the draft and once without, and tells from the ids on
// the server what was sent the second time.
TEST_F(NewListingFlow, AFailedSaveKeepsEverythingAndSavingAgainSendsOnlyWhatTheServerLacks)
{
    NewListingContainerViewController* flow = openFlow();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(chooseHarbor(flow->listingBuildingVC));
    flow->listingUnitVC->textB1->setText(QStringLiteral("700000"));
    NewListingSubmitViewController* step = flow->listingSubmitVC;
    flow->presentTo(step);
    testsupport::settle({ .layout = flow->view() });
    addImage(step, false, picture("a.png", Qt::red));
    addImage(step, false, picture("b.png", Qt::green));
    step->descriptionTextView()->setText(QStringLiteral("Sunny corner unit"));

    // The pictures go up, the draft itself is refused.
    server.setFault(QStringLiteral("/api/listing_drafts/1"), QJsonObject { { "status", 500 } });
    // The fault sits on the path of draft 1 itself and not on the one where drafts are created, so
    // the save gets as far as storing its pictures before it fails.
    clickBarButton(flow, QStringLiteral("SAVE AS DRAFT"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(root) != nullptr; }, 8000));
    testsupport::settle({ .layout = flow->view() });
    AlertController* alert = alertOver(root);
    EXPECT_EQ(upperTitle(alert), NewListingContainerViewController::saveFailedTitle);
    // Only the start of the message is compared, which leaves room for whatever follows it.
    EXPECT_TRUE(alert->message().value_or(QString()).startsWith(QStringLiteral("THE DRAFT COULD NOT BE STORED")));
    testsupport::saveToGallery(root->view(), QStringLiteral("new-listing-save-failed-tablet.png"));
    runAction(alert, QStringLiteral("OK"));
    EXPECT_EQ(shell.modalsClosed, 0);
    EXPECT_FALSE(flow->isSaving());
    EXPECT_EQ(step->photosCollectionViewDataSourceArray().size(), 2);
    // The step remembers the ids that its two photos were given, and the second save relies on
    // them to skip the uploads. False asks for the photos, not the floor plans.
    EXPECT_EQ(step->storedImageIds(false), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(step->descriptionText(), QStringLiteral("Sunny corner unit"));
    EXPECT_EQ(flow->listingBuildingVC->chosenBuildingId(), 500);

    server.clearFaults();
    clickBarButton(flow, QStringLiteral("SAVE AS DRAFT"));
    // A save that succeeds closes the modal, so the count going from 0 to 1 marks its end.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell.modalsClosed == 1; }, 8000));
    const QJsonArray drafts = serverDrafts();
    // One draft and not two: the second save went on with the draft that the failed one had begun.
    ASSERT_EQ(drafts.size(), 1);
    const QJsonObject stored = drafts.at(0).toObject();
    EXPECT_EQ(stored.value("photos").toArray(), (QJsonArray { 1, 2 }));
    EXPECT_EQ(stored.value("description"), QLatin1String("Sunny corner unit"));
    // No picture went up twice.
    EXPECT_EQ(server.request("GET", "/api/listing_drafts/1/images/3", {}, { { "authorization", token() } }).status, 404);
}

// Takes one draft the whole way: filled in from the grid, saved, shown as a tile, reopened and
// submitted. The modal and the tiles are replaced on the way, so their pointers are fetched again
// after each change.
TEST_F(NewListingFlow, ANewDraftIsSavedShownReopenedWithEverythingAndSubmitted)
{
    // Three tiles before any draft: the new-listing tile and the agent's two listings.
    MyListingsViewController* grid = openGrid(3);
    ASSERT_TRUE(grid);
    uitest::click(grid->myListingsCollectionView()->cellForItem({ 0, 0 }));
    testsupport::settle({ .layout = grid->view() });
    auto* navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    ASSERT_TRUE(navigation);
    auto* flow = qobject_cast<NewListingContainerViewController*>(navigation->topViewController());
    ASSERT_TRUE(flow);

    ASSERT_TRUE(chooseHarbor(flow->listingBuildingVC));
    // Copied and not held by reference, because the list is used again after this flow has closed
    // and its steps are gone.
    const QList<EntityFeature> features = flow->listingBuildingVC->featureSelectionCollectionViewDataSourceArray();
    tapChip(flow->listingBuildingVC->featureSelectionCollectionView(), features, EntityFeature::Gym);
    uitest::click(flow->listingBuildingVC->nextButton());
    testsupport::settle({ .layout = flow->view() });
    typeInto(flow->listingUnitVC->textA1, QStringLiteral("7C"));
    typeInto(flow->listingUnitVC->textB1, QStringLiteral("1250000"));
    // The number pad left by the price would cover the Next button at the foot of the modal.
    endEditing();
    uitest::click(flow->listingUnitVC->nextButton());
    testsupport::settle({ .layout = flow->view() });
    NewListingSubmitViewController* step = flow->listingSubmitVC;
    addImage(step, false, picture("a.png", Qt::red));
    addImage(step, false, picture("b.png", Qt::green));
    addImage(step, true, picture("plan.png", Qt::gray));
    step->descriptionTextView()->setText(QStringLiteral("Light on three sides"));

    clickBarButton(flow, QStringLiteral("SAVE AS DRAFT"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell.modalsClosed == 1; }, 8000));
    testsupport::settle({ .layout = grid->view() });
    // Nothing here asks the grid to reload; it takes up the saved draft by itself, as the fourth
    // tile.
    ASSERT_EQ(grid->numberOfTiles(), 4);
    EXPECT_EQ(grid->tileAt(3), MyListingsViewController::Tile::draft);
    // A copy, since the grid's own list changes when the draft is submitted and the photo ids are
    // compared with these afterwards.
    const ListingDraft saved = grid->drafts().first();
    EXPECT_EQ(saved.status, ListingDraft::Status::draft);
    EXPECT_EQ(saved.buildingId, 500);
    EXPECT_EQ(saved.address, QStringLiteral("10 Harbor Street"));
    EXPECT_EQ(saved.features, QList<EntityFeature> { EntityFeature::Gym });
    EXPECT_EQ(saved.unit.unit, QStringLiteral("7C"));
    EXPECT_EQ(saved.unit.listingPrice, QStringLiteral("1250000"));
    EXPECT_EQ(saved.photos.size(), 2);
    EXPECT_EQ(saved.floorplans.size(), 1);
    auto* draftTile = dynamic_cast<MyListingsCollectionViewCell*>(grid->myListingsCollectionView()->cellForItem({ 0, 3 }));
    ASSERT_TRUE(draftTile);
    EXPECT_EQ(draftTile->draftStatusLabel->text(), QStringLiteral("DRAFT"));
    EXPECT_EQ(draftTile->listingPriceLabel->text(), QStringLiteral("$1,250,000"));
    // Its first photo comes with the agent's token.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !draftTile->listingImage->image().isNull() && plain(draftTile->listingImage->image().pixel(0, 0)) == qRgb(255, 0, 0); }));

    // Reopened: every step shows what was saved.
    uitest::click(draftTile);
    testsupport::settle({ .layout = grid->view() });
    // The earlier navigation controller and flow belonged to the modal that was closed, so both
    // pointers are taken anew from the shell.
    navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    ASSERT_TRUE(navigation);
    flow = qobject_cast<NewListingContainerViewController*>(navigation->topViewController());
    ASSERT_TRUE(flow);
    // Address and building come from the draft; no search was typed in this flow.
    EXPECT_EQ(flow->listingBuildingVC->addressSearchBar()->text(), QStringLiteral("10 Harbor Street"));
    EXPECT_TRUE(flow->listingBuildingVC->buildingSelected());
    EXPECT_TRUE(flow->newListing->buildingGym);
    EXPECT_EQ(chipState(flow->listingBuildingVC->featureSelectionCollectionView(), features, EntityFeature::Gym),
        FeatureSelectionCollectionViewCell::State::selected);
    EXPECT_EQ(flow->listingUnitVC->textA1->text(), QStringLiteral("7C"));
    step = flow->listingSubmitVC;
    EXPECT_EQ(step->descriptionText(), QStringLiteral("Light on three sides"));
    // The pictures come back from the server after the flow has opened. One still on its way reads
    // as 0 in the list, so the wait ends only when both strips are complete and in their saved
    // order.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return colours(step->photosCollectionViewDataSourceArray()) == QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0) }
            && colours(step->floorplansCollectionViewDataSourceArray()) == QList<QRgb> { qRgb(128, 128, 128) };
    }));

    // Submitted: the same draft, marked so, nothing uploaded again.
    flow->presentTo(step);
    testsupport::settle({ .layout = flow->view() });
    uitest::click(step->submitButton());
    // The shell's count runs on from the first save, so submitting brings it to 2.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell.modalsClosed == 2; }, 8000));
    testsupport::settle({ .layout = grid->view() });
    // Still one draft: submitting changed the status of the stored one instead of adding another.
    ASSERT_EQ(grid->drafts().size(), 1);
    EXPECT_EQ(grid->drafts().first().status, ListingDraft::Status::submitted);
    // The same ids as after the first save; pictures sent again would have been given new ones.
    EXPECT_EQ(grid->drafts().first().photos, saved.photos);
    const QJsonArray stored = serverDrafts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).toObject().value("status"), QLatin1String("submitted"));
    // Looked up again, because the grid may show the reloaded draft in another cell than before.
    auto* submittedTile = dynamic_cast<MyListingsCollectionViewCell*>(grid->myListingsCollectionView()->cellForItem({ 0, 3 }));
    ASSERT_TRUE(submittedTile);
    EXPECT_EQ(submittedTile->draftStatusLabel->text(), QStringLiteral("SUBMITTED"));
}

} // namespace
