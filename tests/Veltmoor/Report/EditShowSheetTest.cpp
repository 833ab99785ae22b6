// The show-sheet editor over a listing loaded from the stand-in: its bar, header and rows, what
// Done hands back (every changed listing field in its kind, the form with its photo choices),
// a value that does not read, Close leaving everything as it was, and the tablet's way out.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Report/EditShowSheetViewController.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/TableViewSectionHeaderView.h"
#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"

#include "support/Settle.h"

#include <QJsonArray>

namespace {

using wizardtest::ModalShell;

// Each test gets its own listing, uploaded to the test server and read back through APIClient into
// entity. Tests present the sheet over root and learn what Done handed back from formsHandedBack
// and handedFields, which the closures set in open() fill.
class EditShowSheetTest : public wizardtest::WizardTest
{
protected:
    static constexpr int listingId = 55;

    // A failing ASSERT in SetUp makes GoogleTest skip the test body, so the tests can rely on an
    // entity with four photos and one floor plan.
    void SetUp() override
    {
        WizardTest::SetUp();
        // The fixture listing under another number, its floor plan told apart from the photos by
        // its file name, every image in memory.
        QJsonObject listing = QJsonDocument::fromJson(detailtest::fixtureBytes("listing.json")).object();
        listing.insert("id", listingId);
        listing.insert("slug", QStringLiteral("396-thistle-row-11h-%1").arg(listingId));
        QJsonArray images;
        QJsonArray photosOnly;
        // The four photo addresses go into both arrays and the floor plan below into images alone.
        // The original and large lists therefore hold five addresses and the list without floor
        // plans four.
        for (int n = 1; n <= 4; ++n) {
            const QString url = server.rootURL() + QStringLiteral("/photos/listing/%1/%2.png").arg(listingId).arg(n);
            images.append(url);
            photosOnly.append(url);
        }
        images.append(server.rootURL() + QStringLiteral("/photos/floorplan/%1/9.png").arg(listingId));
        listing.insert("image_list_original", images);
        listing.insert("image_list_large", images);
        listing.insert("image_list_without_floorplans", photosOnly);
        // The cache is keyed by the same addresses the listing carries. Red rises by 30 per image,
        // from 90 for the first to 210 for the fifth, so the pictures can be told apart.
        for (int i = 0; i < images.size(); ++i)
            reportform::cachePicture(images[i].toString(), QColor(90 + 30 * i, 110, 150), i + 1);
        const QByteArray body = "[" + QJsonDocument(listing).toJson(QJsonDocument::Compact) + "]";
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), body).status, 200);

        // The reply arrives in a callback, so result stays empty until then. Waiting on
        // has_value() first keeps a reply that did not come apart from one that came back as a
        // failure.
        std::optional<APIResponse<std::shared_ptr<Property>>> result;
        APIClient::sharedClient().propertyDetails(QString::number(listingId), [&](auto r) { result = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 10000));
        ASSERT_TRUE(result->isSuccess());
        entity = Entity(result->value());
        entity.preloadPhotoAndFloorplan();
        ASSERT_EQ(entity.photos.size(), 4);
        ASSERT_EQ(entity.floorplans.size(), 1);
    }
    void TearDown() override
    {
        // The manager is a shared instance, and the tablet test gives it the address of a
        // ModalShell on its own stack. Clearing the container keeps that pointer from reaching the
        // base TearDown or the next test.
        NavigationManager::sharedInstance().setContainer(nullptr);
        WizardTest::TearDown();
    }

    // The bundled show sheet with a price, a size and the agent's notes after it.
    static Form sheetWithFields()
    {
        // The bundled form is copied, so the added rows stay out of the definition. Their keys
        // begin with "listing.", while the object Done hands back names the field alone:
        // listing.listing_price arrives as listing_price.
        Form form = *reportform::bundled(QStringLiteral("cma_sale")).listingEditForm;
        form.elements.append(reportform::element(R"({"element_class": "text", "ui_type": "single-line",
            "title": "Asking Price", "key": "listing.listing_price", "format": {"type": "money", "prefix": "$"},
            "min": 0, "max": 500000000})"));
        form.elements.append(reportform::element(R"({"element_class": "text", "ui_type": "full-line",
            "title": "Square Feet", "key": "listing.sqft", "format": {"type": "string"}, "max": 20})"));
        return form;
    }

    // The editor opened as the wizard opens it, presented over the stack's first screen.
    EditShowSheetViewController* open(const Form& form)
    {
        // A test that needs a certain device calls showStackOn() before open(), and this check
        // keeps its stack. It also lets a second open() in one test present over the same root.
        if (!fixture)
            showStack();
        sheet = platform::SceneRegistry::shared().instantiate<EditShowSheetViewController>(
            QStringLiteral("Report"), QStringLiteral("EditShowSheetViewController"));
        // ASSERT cannot be used in a function that returns a value. The failure is recorded here
        // and the null sheet is left for the caller's ASSERT_TRUE(sheet) to stop the test.
        EXPECT_TRUE(sheet);
        if (!sheet)
            return nullptr;
        sheet->listingEdit = form;
        sheet->entity = entity;
        // The edited form goes into the fixture's own entity, so after Done a test can read both
        // listingEdit() and the photo choices there.
        sheet->updateFormClosure = [this](const std::optional<Form>& edited) {
            ++formsHandedBack;
            entity.setListingEdit(edited);
        };
        sheet->updateProperty = [this](const QJsonObject& changes) { handedFields.append(changes); };
        root->present(sheet, true);
        testsupport::settle();
        return sheet;
    }
    // Finds the first element whose title matches exactly, or gives -1. Callers index the elements
    // with the result directly, so the title must be one the form holds.
    int row(const QString& title) const
    {
        for (int i = 0; i < sheet->elements.size(); ++i)
            if (sheet->elements[i].title == title)
                return i;
        return -1;
    }
    // Edits a copy of the element and passes it to updateElement(), which stands in for typing
    // into the row. The change reaches the sheet's form but not the listing.
    void setText(const QString& title, const QString& text)
    {
        Element element = sheet->elements.at(row(title));
        element.text = text;
        sheet->updateElement(element);
    }

    Entity entity;
    EditShowSheetViewController* sheet = nullptr;
    int formsHandedBack = 0;
    // Holds one object per updateProperty call, so its size tells how often Done handed fields
    // back and an empty list means it did not.
    QList<QJsonObject> handedFields;
};

TEST_F(EditShowSheetTest, TheSheetShowsTheListingUnderItsAddress)
{
    open(sheetWithFields());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nvgItem->title(), "Show Sheet");
    ASSERT_TRUE(sheet->doneBarButton);
    EXPECT_EQ(sheet->doneBarButton->title(), "Done");
    EXPECT_EQ(sheet->doneBarButton->titleTextAttributes(platform::ControlState::normal).foregroundColor,
        UIColor::tradewindLight());
    platform::TableView* table = sheet->tableView();
    EXPECT_DOUBLE_EQ(table->rectForHeader(0).height(), 44);
    auto* header = dynamic_cast<TableViewSectionHeaderView*>(table->headerView(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label->text(), "396 Thistle Row #11H");
    EXPECT_EQ(header->backgroundColor(), QColor(252, 252, 253));
    EXPECT_GE(table->frame().top(), sheet->nvgBar->frame().bottom());

    // Filled from the listing: its text, and copies of its photos and floor plans.
    ASSERT_EQ(sheet->elements.size(), 6);
    // The element's text is the bare digits; the "$" of the money format is not part of it.
    EXPECT_EQ(sheet->elements[row("Asking Price")].text, "2787000");
    const Element photos = sheet->elements[row("Photo")];
    ASSERT_EQ(photos.photos.size(), 4);
    // Whether a photo is chosen is a flag on the photo object itself. If the sheet shared the
    // listing's pointers, a tap in the grid would change the listing before Done, and Close could
    // not leave it untouched.
    EXPECT_NE(photos.photos[0], entity.photos[0]);
    EXPECT_EQ(photos.photos[0]->urlString, entity.photos[0]->urlString);
    EXPECT_EQ(sheet->elements[row("Floorplan")].photos.size(), 1);
}

TEST_F(EditShowSheetTest, DoneHandsBackEveryChangedFieldInItsKindAndTheForm)
{
    open(sheetWithFields());
    ASSERT_TRUE(sheet);
    setText("Asking Price", "1500");
    setText("Description", "Corner unit, renovated.");
    sheet->presentPhotosEditDrawerView(platform::IndexPath(0, row("Photo")));
    testsupport::settle();
    ASSERT_TRUE(sheet->photosEditView);
    // Indexes count from zero, so this chooses the second photo, the one checked in
    // entity.photos[1] after Done.
    sheet->photosEditView->selectClosure(1);
    sheet->photosEditView->closeButtonClosure(nullptr);
    testsupport::settle();

    sheet->doneBarItemTouched();
    testsupport::settle();
    ASSERT_EQ(handedFields.size(), 1);
    const QJsonObject fields = handedFields.first();
    // QJsonObject returns its keys sorted, so description comes first although the price was set
    // first. The exact list also shows that the untouched Square Feet field is left out.
    EXPECT_EQ(fields.keys(), (QStringList { "description", "listing_price" }));
    EXPECT_TRUE(fields.value("listing_price").isDouble());
    EXPECT_EQ(fields.value("listing_price").toDouble(), 1500);
    EXPECT_EQ(fields.value("description").toString(), "Corner unit, renovated.");
    EXPECT_EQ(formsHandedBack, 1);
    ASSERT_TRUE(entity.listingEdit());
    EXPECT_TRUE(entity.listingEdit()->isModified);
    // The listing takes the form's photo choices.
    EXPECT_TRUE(entity.photos[1]->isSelected);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(EditShowSheetTest, AValueThatDoesNotReadKeepsTheSheetOpenUntilCorrected)
{
    open(sheetWithFields());
    ASSERT_TRUE(sheet);
    setText("Square Feet", "large");
    sheet->doneBarItemTouched();
    testsupport::settle();
    // One value that does not read holds back the whole result: neither closure runs, so the
    // listing does not get the fields without the form.
    EXPECT_TRUE(handedFields.isEmpty());
    EXPECT_EQ(formsHandedBack, 0);
    auto* alert = qobject_cast<AlertController*>(sheet->presentedViewController());
    ASSERT_TRUE(alert);
    // Comparing in upper case checks that the alert names the field, whatever capitals its title
    // uses.
    EXPECT_TRUE(alert->alertTitle().value_or(QString()).toUpper().contains("SQUARE FEET"));
    screentest::runAction(alert, "OK");
    testsupport::settle();
    // OK takes down the alert alone. The sheet has to be still presented for the value to be
    // corrected in it.
    EXPECT_EQ(root->presentedViewController(), sheet);

    setText("Square Feet", "900");
    sheet->doneBarItemTouched();
    testsupport::settle();
    ASSERT_EQ(handedFields.size(), 1);
    // toInt() gives 0 for a JSON string, so 900 shows that the size went out as a number even
    // though the element's format type is "string".
    EXPECT_EQ(handedFields.first().value("sqft").toInt(), 900);
    EXPECT_EQ(formsHandedBack, 1);
}

TEST_F(EditShowSheetTest, CloseLeavesTheListingAndItsPhotosAsTheyWere)
{
    open(sheetWithFields());
    ASSERT_TRUE(sheet);
    setText("Asking Price", "1500");
    sheet->presentPhotosEditDrawerView(platform::IndexPath(0, row("Photo")));
    testsupport::settle();
    sheet->photosEditView->selectClosure(0);
    // Proves that the tap did mark the sheet's copy; without this the later check that the
    // listing's photo is unchosen would pass even if the tap had done nothing.
    EXPECT_TRUE(sheet->elements[row("Photo")].photos[0]->isSelected);
    sheet->closeBarItemTouched();
    testsupport::settle();
    EXPECT_TRUE(handedFields.isEmpty());
    EXPECT_EQ(formsHandedBack, 0);
    EXPECT_FALSE(entity.photos[0]->isSelected);
    EXPECT_FALSE(entity.listingEdit());
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // Opened again, the sheet shows the listing's photos unchosen.
    open(sheetWithFields());
    EXPECT_TRUE(sheet->elements[row("Photo")].selectedPhotos().isEmpty());
}

TEST_F(EditShowSheetTest, WithoutAnItemTheSheetIsEmptyAndDoneHandsBackNothing)
{
    entity = Entity();
    showStack();
    sheet = platform::SceneRegistry::shared().instantiate<EditShowSheetViewController>(
        QStringLiteral("Report"), QStringLiteral("EditShowSheetViewController"));
    ASSERT_TRUE(sheet);
    sheet->listingEdit = sheetWithFields();
    // The outer optional tells whether the closure ran, the inner one whether it was given a form.
    // Done is expected to call it with no form, which a single optional could not tell from no
    // call.
    std::optional<std::optional<Form>> handed;
    sheet->updateFormClosure = [&](const std::optional<Form>& form) { handed = form; };
    root->present(sheet, false);
    testsupport::settle();
    EXPECT_TRUE(sheet->elements.isEmpty());
    auto* header = dynamic_cast<TableViewSectionHeaderView*>(sheet->tableView()->headerView(0));
    // A missing header and one with empty text are both accepted; the null test comes first so
    // that a missing header is not dereferenced.
    EXPECT_TRUE(!header || header->label->text().isEmpty());
    sheet->doneBarItemTouched();
    testsupport::settle();
    ASSERT_TRUE(handed);
    EXPECT_FALSE(*handed);
}

TEST_F(EditShowSheetTest, OnTheTabletDoneAndCloseTellTheShellTheModalIsGone)
{
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    showStackOn(platform::DeviceProfile::tablet());

    open(sheetWithFields());
    ASSERT_TRUE(sheet);
    // There is no settle() before the checks here or after Done, so the shell has to be told, and
    // the closures run, before the touch handler returns.
    sheet->closeBarItemTouched();
    EXPECT_EQ(shell.overlaysHidden, 1);
    EXPECT_EQ(formsHandedBack, 0);
    // The same sheet is used on after Close, so the shell's count carries over: 1 from Close, then
    // 2 once Done is touched.
    setText("Asking Price", "1600");
    sheet->doneBarItemTouched();
    EXPECT_EQ(shell.overlaysHidden, 2);
    EXPECT_EQ(formsHandedBack, 1);
    ASSERT_EQ(handedFields.size(), 1);
    EXPECT_EQ(handedFields.first().value("listing_price").toDouble(), 1600);
}

TEST_F(EditShowSheetTest, GalleryShowSheet)
{
    for (const auto& [device, profile] :
        { std::pair { "phone", platform::DeviceProfile::phone() }, std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        sheet = nullptr;
        // Called on each pass because open() keeps an existing stack and would otherwise present
        // the second sheet on the phone.
        showStackOn(profile);
        fixture->screen->show();
        Form form = *reportform::bundled(QStringLiteral("cma_sale")).listingEditForm;
        open(form);
        ASSERT_TRUE(sheet);
        Element description = sheet->elements.at(row("Description"));
        description.text = QStringLiteral("Sun-filled corner two-bedroom with open city views, a windowed kitchen "
                                          "and a washer and dryer in the unit.");
        sheet->updateElement(description);
        Element photo = sheet->elements.at(row("Photo"));
        // The element is a copy but its photos are pointers, so this marks the sheet's own photo
        // objects; updateElement() then passes the element back.
        photo.photos[0]->isSelected = true;
        photo.photos[2]->isSelected = true;
        sheet->updateElement(photo);
        sheet->tableView()->reloadData();
        testsupport::saveToGallery(fixture->screen.get(), QStringLiteral("report-show-sheet-%1.png").arg(device));
    }
}

} // namespace
