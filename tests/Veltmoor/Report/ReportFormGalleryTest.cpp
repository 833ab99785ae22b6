// Pictures of the report form for a look by eye, phone and tablet: every element kind of the
// bundled definitions in one form, a refused e-mail address, the date and time pickers, the
// drawer text editor and the drawer photo grid.
#include "ReportFormTestSupport.h"

#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/Label.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include "support/Gallery.h"
#include "support/Settle.h"

using namespace reportform;

namespace {

// One pass of a gallery test: the name goes into the failure trace and the picture's file name,
// which keeps the phone's picture from overwriting the tablet's.
struct Device
{
    const char* name;
    platform::DeviceProfile profile;
};

QList<Device> devices()
{
    return { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
}

class ReportFormGalleryTest : public FormScreenTest
{
protected:
    void save(const QString& name)
    {
        testsupport::saveToGallery(fixture->screen.get(), name);
    }
    // Returns a copy, so a test can fill in the element without changing the definition it came
    // from. A title that is not found records a failure and gives an empty element, and the test
    // runs on.
    static Element named(const Form& form, const QString& title)
    {
        for (const Element& element : form.elements)
            if (element.title == title)
                return element;
        ADD_FAILURE() << "no element " << title.toStdString();
        return Element();
    }
};

TEST_F(ReportFormGalleryTest, EveryElementKindInOneForm)
{
    const ReportConfiguration sale = bundled(QStringLiteral("cma_sale"));
    const ReportConfiguration rental = bundled(QStringLiteral("cma_rental"));
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        Element include = named(*sale.additionalOptionsForm, "Include Price History");
        include.boolState = BoolState::yes;
        // "Price Basis" is in both the sale and the rental form. Taking one from each shows the
        // row expanded and collapsed in the same picture.
        Element openRadio = named(*sale.additionalOptionsForm, "Price Basis");
        openRadio.isExpanded = true;
        Element closedRadio = named(*rental.additionalOptionsForm, "Price Basis");
        closedRadio.setSelectedIndex(1);
        Element charts = named(*sale.additionalOptionsForm, "Charts");
        charts.setSelectedIndex(0);
        charts.setSelectedIndex(2);
        Element area = named(*sale.additionalOptionsForm, "Comparable Area");
        area.setSelectedIndex(0);
        area.setSubSelection(true, 0);
        area.setSubSelection(true, 2);
        Element date = named(*sale.additionalOptionsForm, "Valuation Date");
        date.text = QStringLiteral("03/15/2025");
        Element time = named(*sale.additionalOptionsForm, "Presentation Time");
        time.text = QStringLiteral("3:30 PM");
        Element adjustment = named(*sale.additionalOptionsForm, "Adjustment");
        adjustment.text = QStringLiteral("2.5");
        Element address = named(*sale.subjectPropertyForm, "Address");
        Element price = named(*sale.subjectPropertyForm, "Asking Price");
        price.text = QStringLiteral("1,250,000");
        Element recipients = named(*sale.generateReportForm, "Send To");
        recipients.tags = { QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com") };
        Element subject = named(*sale.generateReportForm, "Subject");
        subject.text = QStringLiteral("Your market report");
        Element notes = named(*sale.listingEditForm, "Agent Notes");
        // The sentence has 52 characters with its closing space, so ten copies make 520, enough to
        // show how a long text is laid out in the row.
        notes.text = QString(QStringLiteral("Seller is motivated; two offers expected by Friday. ")).repeated(10);
        Element photo = named(*sale.listingEditForm, "Photo");
        photo.photos = photos(4, {}, QStringLiteral("gallery"));
        photo.photos[0]->isSelected = true;
        photo.photos[3]->isSelected = true;

        // Tall enough for the whole form in one picture.
        platform::DeviceProfile tall = device.profile;
        // Only the height of the copied profile changes. The width stays the device's own, so the
        // rows are laid out as they would be on it.
        tall.portraitSize.setHeight(2700);
        show({ include, openRadio, closedRadio, charts, area, date, time, price, adjustment, address, recipients,
                 subject, notes, photo },
            tall);
        // This speaks for the form as a whole: with these values the rows do not all pass, but the
        // check does not say which one fails.
        EXPECT_FALSE(screen->areElementsValid());
        save(QStringLiteral("report-form-rows-%1.png").arg(device.name));
        // Takes this device's screen down before the next pass. GoogleTest calls TearDown once
        // more after the body and does not run SetUp between passes, so TearDown has to bear
        // repeated calls and show() has to build what a pass needs.
        TearDown();
    }
}

TEST_F(ReportFormGalleryTest, ARefusedAddress)
{
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        Element recipients = named(*bundled(QStringLiteral("cma_sale")).generateReportForm, "Send To");
        show({ recipients }, device.profile);
        auto* row = cell<TextInputTableViewCell>(0);
        ASSERT_TRUE(row);
        // The first address is accepted and becomes a bubble; the second has no dot in its domain
        // and is refused. The typing field is fetched anew for each, since accepting an address
        // changes the tag list that owns it.
        for (const QString& address : { QStringLiteral("ann@example.com"), QStringLiteral("bob@example") }) {
            platform::TextField* field = row->textInputView->tagContainerView()->searchTextField();
            ASSERT_TRUE(field);
            uitest::click(field);
            uitest::type(field, address);
            uitest::key(field, Qt::Key_Return);
            testsupport::settle();
        }
        // The refused address must not join the tags, and its message must be showing, before the
        // picture is taken.
        EXPECT_EQ(at(0).tags, QStringList { "ann@example.com" });
        EXPECT_FALSE(row->textInputView->invalidMessageLabel->isHiddenView());
        save(QStringLiteral("report-form-invalid-email-%1.png").arg(device.name));
        TearDown();
    }
}

TEST_F(ReportFormGalleryTest, TheDateAndTimePickers)
{
    const Form options = *bundled(QStringLiteral("cma_sale")).additionalOptionsForm;
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        Element date = named(options, "Valuation Date");
        date.text = QStringLiteral("03/15/2025");
        Element time = named(options, "Presentation Time");
        time.text = QStringLiteral("3:30 PM");
        show({ date, time }, device.profile);
        for (int row = 0; row < 2; ++row) {
            auto* field = cell<TextFieldTableViewCell>(row);
            ASSERT_TRUE(field);
            // The point is measured from the row's right edge, so the click lands on the same part
            // of the field at either device's width.
            uitest::click(field, QPointF(field->width() - 60, 26));
            testsupport::settle();
            save(QStringLiteral("report-form-%1-picker-%2.png").arg(row == 0 ? "date" : "time", device.name));
            // The picker may be presented over the form or pushed onto the navigation stack, so
            // each way has its own way back. The checks that follow make sure the form is on top
            // again before the next row is clicked.
            if (screen->presentedViewController())
                screen->dismiss(false);
            else
                navigation->popViewController(false);
            testsupport::settle();
            EXPECT_EQ(screen->presentedViewController(), nullptr);
            EXPECT_EQ(navigation->topViewController(), screen);
        }
        TearDown();
    }
}

TEST_F(ReportFormGalleryTest, TheDrawerEditors)
{
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        Element message = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Message",
            "max": 240, "placeholder": "Write a message"})");
        message.text = QStringLiteral("Great light!");
        Element photo = named(*bundled(QStringLiteral("cma_sale")).listingEditForm, "Photo");
        photo.placeholder = QStringLiteral("Choose up to 10 photos");
        // The photo at index 4 has no image in memory, so the grid draws the placeholder for it.
        // It is also among those chosen below, which puts a chosen placeholder in the picture.
        photo.photos = photos(6, { 4 }, QStringLiteral("grid"));
        show({ message, photo }, device.profile);

        screen->editText(platform::IndexPath(0, 0));
        testsupport::settle();
        save(QStringLiteral("report-text-editor-%1.png").arg(device.name));
        // The drawer is closed first because presentPhotosEditDrawerView() also serves to close an
        // open drawer, and the grid might then not appear.
        screen->drawerView()->setPosition(platform::DrawerPosition::closed, false);
        testsupport::settle();

        screen->presentPhotosEditDrawerView(platform::IndexPath(0, 1));
        testsupport::settle();
        ASSERT_TRUE(screen->photosEditView);
        // Tapped in the order 2, 0, 4, but the numbers follow the grid: index 0 shows 1, index 2
        // shows 2 and index 4 shows 3.
        screen->photosEditView->selectClosure(2);
        screen->photosEditView->selectClosure(0);
        screen->photosEditView->selectClosure(4);
        save(QStringLiteral("report-photo-selector-%1.png").arg(device.name));
        TearDown();
    }
}

} // namespace
