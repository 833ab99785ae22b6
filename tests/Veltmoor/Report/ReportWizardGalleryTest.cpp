// Pictures of the report wizard for the gallery, on the phone and at tablet size: every step of a
// sale analysis to the created report, an open card, a card being dragged, the discard question,
// the subject-property screen, the listing editor with its grid, and the empty report screen.
// The wizard opens on the phone only; the tablet pictures show the same screens at tablet size.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Report/EditReportListingViewController.h"
#include "Veltmoor/Report/SubjectPropertyViewController.h"
#include "VeltmoorUI/PhotosEditView.h"

#include "platform/ui/SceneRegistry.h"

#include <QJsonArray>

namespace {

using namespace wizardtest;

// Drives the report wizard against the test server and saves pictures of its screens, in one pass
// with the phone profile and one with the tablet's. seedListings() posts four listings and returns
// matching entities, and openOn() tears down the last screen and builds a new stack and wizard
// from such entities. save() and sectionOf() read members that openOn() sets, so it has to run
// before them. Within a pass the pictures depend on order: a picture shows the state that the
// calls before it left behind. The pictures are written out and not compared with anything here;
// the assertions check that a screen, card or alert is there before it is used.
class ReportWizardGalleryTest : public WizardTest
{
protected:
    // The name ends the file name of a picture, so two devices sharing one would overwrite each
    // other's pictures.
    struct Device
    {
        QString name;
        platform::DeviceProfile profile;
    };
    static QList<Device> devices()
    {
        return { { QStringLiteral("phone"), platform::DeviceProfile::phone() },
            { QStringLiteral("tablet"), platform::DeviceProfile::tablet() } };
    }

    // Listings the stand-in knows too, so that the report is stored; each with photos in memory.
    QList<Entity> seedListings()
    {
        struct Row
        {
            int id;
            int status;
            const char* address;
            int price;
            int beds;
            double baths;
            int sqft;
        };
        // The order counts: the second test opens its wizard with the first row and gives the
        // second row to the listing editor.
        const Row rows[] = { { 9101, 100, "245 West 21st Street #4B", 1250000, 2, 2, 1100 },
            { 9102, 100, "88 Perry Street #3F", 1895000, 2, 2.5, 1340 },
            { 9103, 240, "17 Bank Street #PH", 3450000, 3, 3, 2210 },
            { 9104, 500, "310 West 4th Street #2A", 1100000, 1, 1, 780 } };
        QJsonArray posted;
        QList<Entity> items;
        for (const Row& row : rows) {
            QJsonArray images;
            // Four photos, then the floor plan: for 9101 the addresses end in
            // /photos/listing/9101/1.png to 4.png and then /photos/floorplan/9101/9.png. The floor
            // plan has to come last, because photosOnly is made by dropping the last entry.
            for (int n = 1; n <= 4; ++n)
                images.append(server.rootURL() + QStringLiteral("/photos/listing/%1/%2.png").arg(row.id).arg(n));
            images.append(server.rootURL() + QStringLiteral("/photos/floorplan/%1/9.png").arg(row.id));
            QJsonArray photosOnly = images;
            photosOnly.removeLast();
            // One object serves both sides: it is posted to the server and also builds the local
            // Property, so the ids in the wizard are ids the server knows when the report is
            // created.
            const QJsonObject json { { "id", row.id }, { "status_code", row.status }, { "sale_or_rental", "S" },
                { "address_with_unit", row.address }, { "address_with_unit_hashed", row.address },
                { "slug", QStringLiteral("listing-%1").arg(row.id) }, { Property::kListingPriceKey, row.price },
                { Property::kPriceKey, row.price }, { Property::kNumBedsKey, row.beds },
                { Property::kNumBathsKey, row.baths }, { Property::kSqFtKey, row.sqft },
                { Property::kPropertyTypeKey, "Condo" }, { "image_list_original", images },
                { "image_list_large", images }, { "image_list_without_floorplans", photosOnly } };
            posted.append(json);
            // Gives neighbouring pictures different colours, so they can be told apart in the
            // grid. Red climbs by 25 with the index, 80 to 180 over five pictures; green depends
            // on the listing, 130 for 9101 (remainder 1) and 120 for 9104 (remainder 0).
            for (int i = 0; i < images.size(); ++i)
                reportform::cachePicture(images[i].toString(), QColor(80 + 25 * i, 120 + 10 * (row.id % 4), 150), i + 1);
            auto property = std::make_shared<Property>(json);
            // Marked as loaded in full, so that choosing a report type does not first fetch the
            // listing from the server.
            property->detailsFullyLoaded = true;
            items.append(Entity(property));
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a list. A refused post is recorded as a failure and the
        // items are still returned.
        EXPECT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), QJsonDocument(posted).toJson()).status, 200);
        return items;
    }

    // The wizard shown on the device: pushed as the app pushes it on a phone, the same screen at
    // tablet size for the pictures.
    void openOn(const Device& device, const QList<Entity>& items)
    {
        // The wizard pointer is cleared first, so nothing reaches the last device's wizard through
        // it, and the stack goes before the fixture that showed it.
        wizard = nullptr;
        navigation.reset();
        fixture.reset();
        // The device is switched before the fixture and the screens are built, so they are created
        // under the profile they are shown in.
        useDevice(device.profile);
        fixture = std::make_unique<uitest::ScreenFixture>(device.profile);
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        navigation->navigationBar()->setTranslucent(false);
        fixture->show(navigation.get());
        fixture->screen->show();
        wizard = platform::SceneRegistry::shared().instantiate<ReportWizardViewController>(
            QStringLiteral("Report"), QStringLiteral("ReportWizardViewController"));
        // A fatal assertion leaves this function but not the test that called it, which is why the
        // wizard test asserts the pointer again after openOn().
        ASSERT_TRUE(wizard);
        wizard->setEntities(items);
        navigation->pushViewController(wizard, false);
        testsupport::settle({ .passes = 4 });
        // The first section gets its rows some time after the push. Five seconds is the limit, and
        // the settling after it lets the new rows be laid out.
        ASSERT_TRUE(testsupport::waitUntil([this] { return collection()->numberOfItems(0) > 0; }, 5000));
        testsupport::settle({ .passes = 4 });
    }
    // Settles first, so that reloads and animations the caller has just started are finished in
    // the picture. "report-placeholder" on the tablet is saved as report-placeholder-tablet.png.
    void save(const QString& name, const Device& device)
    {
        testsupport::settle({ .passes = 4 });
        testsupport::saveToGallery(fixture->screen.get(), QStringLiteral("%1-%2.png").arg(name, device.name));
    }
    // The map runs from section number to kind, so this searches by value and gives -1 if no
    // section has the kind. Both iterators belong to one container because viewModel() returns a
    // reference.
    int sectionOf(ListingSection kind) const
    {
        for (auto it = wizard->viewModel().hashedSections.cbegin(); it != wizard->viewModel().hashedSections.cend(); ++it)
            if (it.value() == kind)
                return it.key();
        return -1;
    }
};

TEST_F(ReportWizardGalleryTest, GalleryReportWizard)
{
    // Signed in once, before the loop, for both devices.
    const auto agent = server.createUser({ { "email", "agent@agents.example" }, { "role", "broker" } });
    signIn(agent.token, agent.email, agent.id);
    const QList<Entity> items = seedListings();
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name.toStdString());
        // Each device gets its own copies with empty photo and floor-plan lists, so that photos
        // ticked in the phone pass do not turn up ticked on the tablet.
        QList<Entity> copies;
        for (const Entity& item : items) {
            Entity copy = item.copy();
            copy.photos.clear();
            copy.floorplans.clear();
            copies.append(copy);
        }
        openOn(device, copies);
        ASSERT_TRUE(wizard);
        save(QStringLiteral("report-wizard-1-types"), device);
        // This choice only goes down to the kinds of analysis. The next one applies a type, so it
        // uses the variant that waits for the listing step.
        chooseType("Comparative Market Analysis");
        save(QStringLiteral("report-wizard-2-subtypes"), device);
        chooseTypeAndWait("Sale CMA");

        // A subject property entered, two tags chosen.
        ReportViewModel& model = wizard->viewModel();
        // The form is copied out, changed and put back whole. Its elements are reached by
        // position, the address at 0 and the price at 1, so a new order in the form breaks these
        // lines.
        Form subject = *model.configuration.subjectPropertyForm;
        subject.elements[0].text = QStringLiteral("396 Thistle Row #11H");
        subject.elements[1].text = QStringLiteral("1750000");
        subject.elements[2].text = QStringLiteral("2");
        subject.isModified = true;
        model.configuration.subjectPropertyForm = subject;
        model.setTags({ Tag(QStringLiteral("Chelsea comps")), Tag(QStringLiteral("West Village")) });
        // The model was changed behind the collection's back; without a reload the picture would
        // show the cards as they were.
        collection()->reloadData();
        save(QStringLiteral("report-wizard-3-listings"), device);

        const int active = sectionOf(ListingSection::active);
        ReportListingCollectionViewCell* open = card(active, 0);
        ASSERT_TRUE(open);
        open->animateOpen(open->slideableView()->frame());
        // Tells the wizard which card is open, so that animateCloseActiveCell() has one to close
        // after the picture.
        wizard->openedCell(open);
        save(QStringLiteral("report-wizard-4-card-open"), device);
        wizard->animateCloseActiveCell();

        // Halfway down to the next card, seen through.
        const QRectF from = collection()->layoutAttributesForItem({ active, 0 })->frame;
        // The frame was read before the movement began, so the target is counted from the card's
        // resting place: 60 points down, less than the 86 of a card's height, which leaves it
        // between two places.
        ASSERT_TRUE(collection()->beginInteractiveMovementForItem({ active, 0 }));
        wizard->showTransparentCell(true, { active, 0 });
        collection()->updateInteractiveMovementTargetPosition(from.center() + QPointF(0, 60));
        save(QStringLiteral("report-wizard-5-dragging"), device);
        // Cancelled rather than ended, so the order of the listings stays as it was for the steps
        // that follow.
        collection()->cancelInteractiveMovement();
        wizard->showTransparentCell(false, { active, 0 });
        collection()->reloadData();

        clickBarButton("Next");
        for (Element element : wizard->elements) {
            // Indexes 0 and 2 need three photos, so a selector with fewer is passed over. The
            // element is a copy, hence updateElement(); ticking the first and third leaves an
            // unticked photo between them in the picture.
            if (element.elementType == ElementType::photoSelector && element.photos.size() > 2) {
                element.photos[0]->isSelected = true;
                element.photos[2]->isSelected = true;
                wizard->updateElement(element);
            }
        }
        wizard->tableView()->reloadData();
        save(QStringLiteral("report-wizard-6-listing-edit"), device);
        clickBarButton("Next");
        save(QStringLiteral("report-wizard-7-options"), device);
        clickBarButton("Next");
        // The recipients are the first element of this step and the subject line the second. Both
        // are copied, changed and handed back through updateElement(), and the table is reloaded
        // once after both.
        Element recipients = wizard->elements.first();
        recipients.tags = { QStringLiteral("buyer@example.com"), QStringLiteral("partner@example.com") };
        wizard->updateElement(recipients);
        Element subjectLine = wizard->elements.at(1);
        subjectLine.text = QStringLiteral("Comparables for 396 Thistle Row");
        wizard->updateElement(subjectLine);
        wizard->tableView()->reloadData();
        save(QStringLiteral("report-wizard-8-generate"), device);

        uitest::click(wizard->applyButton);
        // Creating the report goes through the server, so the alert is given up to ten seconds.
        // The assertion is fatal because the next lines read the alert.
        ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
        EXPECT_EQ(screentest::upperTitle(wizardAlert()), "REPORT CREATED");
        save(QStringLiteral("report-wizard-9-created"), device);
        // OK closes the wizard.
        screentest::runAction(wizardAlert(), "OK");
        // Dropped before waiting, since the stack lets go of the wizard as it closes. The end is
        // seen from the stack instead: the root is on top again.
        wizard = nullptr;
        ASSERT_TRUE(settleUntil([this] { return navigation->topViewController() == root; }));

        // Leaving a wizard whose show sheet was edited asks first.
        openOn(device, copies);
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait("Sale CMA");
        clickBarButton("Next");
        // The element goes back unchanged; the call to updateElement() itself counts as the edit
        // that makes the wizard ask.
        wizard->updateElement(wizard->elements.first());
        // Three steps led here, two type choices and one Next, so three calls return to the top
        // and the fourth is the one that brings the question.
        back(); // the listing step
        back(); // the types of the analysis
        back(); // the top
        back(); // leaving
        ASSERT_TRUE(wizardAlert());
        save(QStringLiteral("report-wizard-discard"), device);
        screentest::runAction(wizardAlert(), "CANCEL");
        testsupport::settle({ .passes = 4 });
    }
}

// Takes the three screens by direct calls instead of walking the whole wizard: the wizard presents
// the subject property, the root presents the editor, and the stack gets the placeholder pushed.
TEST_F(ReportWizardGalleryTest, GallerySubjectPropertyListingEditorAndPlaceholder)
{
    const QList<Entity> items = seedListings();
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name.toStdString());
        openOn(device, { items.first().copy() });
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait("Sale CMA");
        wizard->presentSubjectProperty();
        testsupport::settle({ .passes = 4 });
        // The subject screen comes inside a navigation stack of its own, so it takes two casts to
        // reach it. Either gives null if something else, or nothing, is there.
        auto* stack = dynamic_cast<platform::NavigationController*>(wizard->presentedViewController());
        ASSERT_TRUE(stack);
        auto* subject = dynamic_cast<SubjectPropertyViewController*>(stack->topViewController());
        ASSERT_TRUE(subject);
        Element address = subject->elements.first();
        address.text = QStringLiteral("396 Thistle Row #11H");
        subject->updateElement(address);
        subject->tableView()->reloadData();
        save(QStringLiteral("report-subject-property"), device);
        subject->closeBarItemTouched();
        testsupport::settle({ .passes = 4 });

        // The listing editor over a showing sheet's three blocks.
        Entity item = items.at(1).copy();
        item.photos.clear();
        item.floorplans.clear();
        // The lists were emptied just before, so the photos and floor plans in the editor come
        // from this call alone.
        item.preloadPhotoAndFloorplan();
        auto* editor = platform::SceneRegistry::shared().instantiate<EditReportListingViewController>(
            QStringLiteral("Report"), QStringLiteral("EditReportListingViewController"));
        ASSERT_TRUE(editor);
        // The form and the entity are set before the editor is presented, so it has both when it
        // comes up.
        editor->listingEdit = reportform::bundled(QStringLiteral("showing_sheet")).listingEditForm;
        editor->entity = item;
        root->present(editor, true);
        testsupport::settle({ .passes = 4 });
        editor->descriptionTextInputView->setText(
            QStringLiteral("Sun-filled corner two-bedroom with open city views and a windowed kitchen."),
            QStringLiteral("Describe the listing"));
        // Called by hand in place of typing, with a text of its own, shorter than the one set
        // above.
        editor->textInputViewIsEntering(editor->descriptionTextInputView, QStringLiteral("Sun-filled corner."));
        save(QStringLiteral("report-listing-editor"), device);
        editor->editPhotos(EditReportListingViewController::PhotoType::photo);
        editor->selectImage(3, EditReportListingViewController::PhotoType::photo);
        // The grid is reloaded if the editor has one; the picture is saved either way.
        if (editor->selectPhotosView)
            editor->selectPhotosView->reloadData();
        save(QStringLiteral("report-listing-editor-grid"), device);
        // The editor lies over the root, so it has to close before the placeholder pushed on the
        // stack can be seen.
        editor->closeBarItemTouched();
        testsupport::settle({ .passes = 4 });

        CreateCMAViewController* placeholder = Storyboard::Instantiate::Tags::CreateCMAVC();
        ASSERT_TRUE(placeholder);
        navigation->pushViewController(placeholder, false);
        save(QStringLiteral("report-placeholder"), device);
    }
}

} // namespace
