// The listing header driven through its load operations: the price words, the monthly column, the
// closing-record button, the facts band, the status ribbon and badges, the strip and the tag area.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "support/NetworkTestSupport.h"
#include "support/Settle.h"

#include "platform/net/UrlOpener.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

using platform::Decimal;

namespace {

// The tests tell pictures apart by address alone: they compare the lists of addresses the strip
// holds and never look at a loaded image, so nothing has to answer at these.
const QUrl photoA(QStringLiteral("http://127.0.0.1:9/a.png"));
const QUrl photoB(QStringLiteral("http://127.0.0.1:9/b.png"));
const QUrl photoC(QStringLiteral("http://127.0.0.1:9/c.png"));
const QUrl mainPicture(QStringLiteral("http://127.0.0.1:9/main.png"));

// Builds the smallest listing the tests work from: an active one at 1,250,000 with an id. Each
// call makes a new object, so what one table row sets on it cannot reach the next row. The tests
// rely on the fields left alone here being unset, such as the monthly payment, the closing address
// and the tags.
std::shared_ptr<Property> listing()
{
    auto property = std::make_shared<Property>();
    property->setObjectId(QStringLiteral("4711"));
    property->price = Decimal(1250000);
    property->statusCode = ListingStatusCode::active;
    return property;
}

// The height is read at each call and not kept in a constant of this namespace, which would be
// initialised before SetUp has chosen the phone's profile.
double headerHeight()
{
    return UIConstants::ListingTable::Header::Height.value();
}

QColor hex(const char* text)
{
    // Takes "#RRGGBB", which gives an opaque colour. Colours that let something through are built
    // separately, as in blackAt75.
    return QColor(QString::fromLatin1(text));
}

QColor blackAt75()
{
    QColor colour(Qt::black);
    // An alpha of 0.75 comes out as 191 of 255 in rgba(), the form in which the ribbon test
    // compares colours.
    colour.setAlphaF(0.75f);
    return colour;
}

// Sends a real mouse click to the middle of the widget and then settles, so that the caller checks
// the state after the click has been handled. The widget must be laid out first, because the point
// is taken from its present rect.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    testsupport::settle();
}

// All tags made here share the id 3, so the tests can tell them apart only by name. A context
// string that TagContext does not know becomes Standard without a complaint, so a typing mistake
// in a test would pass unnoticed here.
std::shared_ptr<Tag> tag(const QString& name, const QString& context = QStringLiteral("tag"))
{
    auto made = std::make_shared<Tag>(name);
    made->id = 3;
    made->context = TagContext::fromRawValue(context).value_or(TagContext::Standard);
    return made;
}

// Every test starts signed out, on the phone, with a header at the screen's width and planned height.
class ListingHeader : public networktest::NetworkTestBase
{
protected:
    // The order matters: the profile is chosen before the device manager is reset and before any
    // header is built or its height read, and root must exist before make hands it to the header
    // as its parent. Root is larger than the widest header in these tests, 683 points.
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        root = std::make_unique<platform::View>(QRectF(0, 0, 1024, 1400));
        root->show();
        header = make(390, headerHeight());
    }
    // The header goes before root, since a Qt parent deletes its children: with root gone first,
    // the unique_ptr would delete the header a second time. The animation clock and the address
    // opener are shared by the whole process, so they are put back here whichever test changed
    // them, and even when a test ended early on a failed ASSERT.
    void TearDown() override
    {
        header.reset();
        root.reset();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        platform::UrlOpener::shared().setRecording(false);
        NetworkTestBase::TearDown();
    }

    // Signs in a user of `role` whose brokerage is 77, short name "Thistle & Co".
    void signInWithBrokerage(Role role, std::optional<QString> shortName = QStringLiteral("Thistle & Co"))
    {
        auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), 17 },
            { QStringLiteral("email"), QStringLiteral("ann@example.com") } });
        // The role and the brokerage are what the exclusivity badge depends on. The other fields
        // only make up a user that can be signed in.
        user->setRole(role);
        user->setAuthToken(QStringLiteral("token"));
        auto brokerage = std::make_shared<Brokerage>(QJsonObject { { QStringLiteral("id"), 77 } });
        // May be nullopt, which gives a brokerage without a short name and therefore no words for
        // the badge.
        brokerage->setShortName(shortName);
        user->setBrokerage(brokerage);
        // The user is held by the shared manager and not by the fixture, so it stays signed in
        // until the manager is reset. A test that signs in several users must reset it between
        // them.
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // The whole calling order of the listing screen.
    void load(const std::shared_ptr<Property>& property)
    {
        // Each load call fills its own part of the header. Several tests call only the one or two
        // they need, so the calls must also work on their own.
        header->loadPhotoGallery(property);
        header->loadBasicInformationFields(property);
        header->loadTitleLabels(property);
        header->loadPriceLabels(property);
        header->loadStatusRibbon(property);
        // Frames and scroll offsets are right only after this. Tests that call single load
        // operations and then measure have to lay out themselves.
        header->layoutIfNeeded();
    }

    // A header of that size inside the test's window, as a table would hold it.
    std::unique_ptr<PropertyInfoHeaderView> make(double width, double height)
    {
        // The old header is destroyed before the new one is built, so root never holds two.
        // Pointers to parts of the old header, and the host set on it, are gone after this call
        // and must be fetched or set again.
        header.reset();
        auto made = std::make_unique<PropertyInfoHeaderView>(QRectF(0, 0, width, height), root.get());
        made->show();
        return made;
    }

    // Declared before the header, because members are destroyed in reverse order: the header then
    // still goes before its parent if TearDown has not emptied both.
    std::unique_ptr<platform::View> root;
    std::unique_ptr<PropertyInfoHeaderView> header;
};

} // namespace

// ---- Titles ----

TEST_F(ListingHeader, TitleLinesNameTheNeighbourhoodAndTheTypeWithTheSaleKind)
{
    struct Case
    {
        const char* name;
        std::optional<PropertyType> type;
        bool rental;
        std::optional<bool> sponsorSale;
        // Also the expected first line, in capitals. A missing one is expected to clear the label.
        std::optional<QString> neighborhood;
        QString typeLine;
    };
    // The rental row also carries the sponsor flag, to show that being a rental wins: the line
    // reads CONDO RENTAL and the flag adds nothing. For sales the flag has three states: true adds
    // SPONSOR SALE, false adds RESALE, and unknown adds no brackets at all.
    const QList<Case> cases {
        { "condo sponsor sale", PropertyType::condo, false, true, QStringLiteral("Thistle Heights"),
            QStringLiteral("CONDO (SPONSOR SALE)") },
        { "co-op resale", PropertyType::coop, false, false, QStringLiteral("Upper Moor"), QStringLiteral("CO-OP (RESALE)") },
        { "condo rental: no sale kind", PropertyType::condo, true, true, QStringLiteral("Moor"),
            QStringLiteral("CONDO RENTAL") },
        { "no neighbourhood, the sale kind unknown", PropertyType::condo, false, std::nullopt, std::nullopt,
            QStringLiteral("CONDO") },
        { "no type: the line keeps what it had", std::nullopt, false, true, QStringLiteral("Moor"),
            QStringLiteral("EARLIER") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto property = listing();
        property->propertyTypeValue = c.type;
        property->isRental = c.rental;
        property->isSponsorSale = c.sponsorSale;
        property->neighborhood = c.neighborhood;
        // A planted text shows whether the line was written at all. The row without a type must
        // still find it, while the other rows must have replaced it.
        header->propertyTypeLabel->setText(QStringLiteral("EARLIER"));
        header->loadTitleLabels(property);
        // The two lines treat a missing value differently: without a neighbourhood this label is
        // emptied, whereas the type line without a type is left as it was.
        EXPECT_EQ(header->neighborhoodLabel->text(), c.neighborhood ? c.neighborhood->toUpper() : QString());
        EXPECT_EQ(header->propertyTypeLabel->text(), c.typeLine);
    }
}

// ---- Prices ----

TEST_F(ListingHeader, PriceWordsFollowTheKindAndStatusAndThePricePerFoot)
{
    using Status = ListingStatusCode;
    // Kind and status vary separately, so that the table can cover a rental marked sold and a sale
    // marked rented.
    struct Case
    {
        const char* name;
        bool rental;
        Status status;
        std::optional<Decimal> perFoot;
        QString word;
    };
    // The word asks "closed?" (sold or rented) in the words of the listing's kind, with or without a
    // price per foot: a record whose status names the other side's closing reads as its own side closed,
    // as its badge does.
    const QList<Case> cases {
        { "sold sale with a price per foot", false, Status::sold, Decimal(1250), QStringLiteral("SOLD ($1,250 / FT2)") },
        { "asking sale with a price per foot", false, Status::active, Decimal(1250),
            QStringLiteral("ASKING ($1,250 / FT2)") },
        { "active rental without", true, Status::active, std::nullopt, QStringLiteral("RENT") },
        { "rented rental without", true, Status::rented, std::nullopt, QStringLiteral("RENTED") },
        { "sold sale without", false, Status::sold, std::nullopt, QStringLiteral("SOLD") },
        { "a price per foot of 0 reads $0: the plain word", false, Status::active, Decimal(0), QStringLiteral("ASKING") },
        { "rental marked sold, with", true, Status::sold, Decimal(80), QStringLiteral("RENTED ($80 / FT2)") },
        { "rental marked sold, without", true, Status::sold, std::nullopt, QStringLiteral("RENTED") },
        { "sale marked rented, with", false, Status::rented, Decimal(900), QStringLiteral("SOLD ($900 / FT2)") },
        { "sale marked rented, without", false, Status::rented, std::nullopt, QStringLiteral("SOLD") },
    };
    // The rows share one header, so each load must replace the whole of the previous row's word. A
    // bracket left over from a row with a price per foot would show in the next row without one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto property = listing();
        property->isRental = c.rental;
        property->statusCode = c.status;
        property->listingPricePerSqFt = c.perFoot;
        header->loadPriceLabels(property);
        // A rent is a month's, as on every other screen.
        EXPECT_EQ(header->askingPriceLabel->text(), c.rental ? QStringLiteral("$1,250,000/MO") : QStringLiteral("$1,250,000"));
        // A price per foot of 0 counts as none: the bracket is dropped and the plain ASKING
        // remains, with no "$0 / FT2".
        EXPECT_EQ(header->askingPriceSQFTLabel->text(), c.word);
        // The position of the F, or -1 for a plain word, which has nothing raised to check. In
        // "SOLD ($1,250 / FT2)" it is 15, so the 2 stands at 15 + 2 = 17.
        const qsizetype two = c.word.indexOf(QStringLiteral("FT2"));
        if (two >= 0) {
            // The 2 of FT2 is raised: square feet.
            EXPECT_GT(header->askingPriceSQFTLabel->attributedText().attributesAt(two + 2).baselineOffset.value_or(0), 0);
        }
    }
}

TEST_F(ListingHeader, ThePriceChangeLineShowsOnlyAChange)
{
    auto property = listing();
    // A change of exactly 0 hides the line, just as a missing one does. The same header is used
    // for both halves, so the second load also has to bring a hidden line back.
    property->pricePercentChange = 0;
    header->loadPriceLabels(property);
    EXPECT_TRUE(header->vsPreviousLabel->isHidden());

    property->pricePercentChange = -0.05;
    header->loadPriceLabels(property);
    EXPECT_FALSE(header->vsPreviousLabel->isHidden());
    // The header must show the listing's own string unaltered. The two checks that follow pin its
    // ends, the arrow for a fall and the closing words, so the test does not merely compare the
    // listing with itself.
    EXPECT_EQ(header->vsPreviousLabel->text(), property->pricePercentChangeString().value());
    EXPECT_TRUE(header->vsPreviousLabel->text().startsWith(QStringLiteral("↓ ")));
    EXPECT_TRUE(header->vsPreviousLabel->text().endsWith(QStringLiteral(" VS. PREVIOUS")));
}

// ---- Monthlies ----

TEST_F(ListingHeader, TheMonthlyColumnGoesForRentalsAndPaymentsOfZeroOrLessAndReturnsWithAPayment)
{
    // Four ways to have no monthly column. Each row then goes through the same three readings on
    // one header: without the column, with it, and without it again.
    struct Case
    {
        const char* name;
        bool rental;
        std::optional<Decimal> payment;
    };
    for (const Case& c : { Case { "rental with a payment", true, Decimal(5400) }, Case { "no payment", false, std::nullopt },
             Case { "payment 0", false, Decimal(0) }, Case { "payment below 0", false, Decimal(-20) } }) {
        SCOPED_TRACE(c.name);
        // A new header for each row, because the previous row ends with the column taken away and
        // this one must start from the layout's own state.
        header = make(390, headerHeight());
        auto property = listing();
        property->isRental = c.rental;
        // The rental has a payment that would do for a sale, 5,400, so in that row only the kind
        // of listing can be what removes the column.
        property->monthlyPayment = c.payment;
        header->loadPriceLabels(property);
        header->layoutIfNeeded();
        EXPECT_TRUE(header->monthliesRemoved());
        EXPECT_TRUE(header->monthliesStackView->isHidden());
        // Hiding is not enough: the column must also leave the stack's arranged views, or it could
        // keep its share of the width. The view itself lives on, since the next reading puts the
        // same one back.
        EXPECT_FALSE(header->priceContainerStackView->arrangedSubviews().contains(header->monthliesStackView.data()));
        // The price column has the whole width.
        EXPECT_EQ(header->priceStackView->frame().width(), 390);

        // The same listing read again with a payment (its own answer after a short form of it) brings the
        // column back beside the price, each column taking half the width.
        property->isRental = false;
        // Both causes of removal are lifted together, the rental flag and the missing payment, so
        // that one sequence serves all four rows.
        property->monthlyPayment = Decimal(5400);
        header->loadPriceLabels(property);
        header->layoutIfNeeded();
        EXPECT_FALSE(header->monthliesRemoved());
        EXPECT_FALSE(header->monthliesStackView->isHidden());
        EXPECT_TRUE(header->priceContainerStackView->arrangedSubviews().contains(header->monthliesStackView.data()));
        // The expected text comes from the formatter, so this test checks which figure is shown
        // and leaves the way it is shortened to the formatter.
        EXPECT_EQ(header->monthlyPaymentLabel->text(), ShortCurrencyFormatter().string(5400).value());
        EXPECT_EQ(header->priceStackView->frame().width(), 195);
        EXPECT_EQ(header->monthliesStackView->frame().width(), 195);

        // And a reading without one takes it away again.
        property->monthlyPayment = std::nullopt;
        header->loadPriceLabels(property);
        header->layoutIfNeeded();
        EXPECT_TRUE(header->monthliesRemoved());
        EXPECT_TRUE(header->monthliesStackView->isHidden());
        // The full width again: the price column must not stay at its half after the second
        // removal.
        EXPECT_EQ(header->priceStackView->frame().width(), 390);
    }
}

TEST_F(ListingHeader, TheMonthlyCaptionAndChargesFollowTheVisibleType)
{
    // The two charges are optional on their own, so a row can give one without the other, as the
    // last one does with common charges but no tax.
    struct Case
    {
        const char* name;
        std::optional<PropertyType> type;
        std::optional<Decimal> hoa;
        std::optional<qint64> tax;
        QString caption;
        bool commonShown;
        bool taxesShown;
    };
    // The co-op, condop and townhouse rows are given both charges and still show neither, so the
    // type decides there and not the missing figures. For a condo or an unknown type, each charge
    // shows when its own figure is present.
    const QList<Case> cases {
        { "condo: the layout's caption, both charges", PropertyType::condo, Decimal(1200), 800, QStringLiteral("MONTHLIES"),
            true, true },
        { "condo without charges", PropertyType::condo, std::nullopt, std::nullopt, QStringLiteral("MONTHLIES"), false,
            false },
        { "co-op", PropertyType::coop, Decimal(1200), 800, QStringLiteral("MAINTENANCE"), false, false },
        { "condop counts as co-op", PropertyType::condop, Decimal(1200), 800, QStringLiteral("MAINTENANCE"), false, false },
        { "townhouse", PropertyType::singleFamilyTownhouse, Decimal(1200), 800, QStringLiteral("TAXES"), false, false },
        { "no visible type", std::nullopt, Decimal(1200), std::nullopt, QStringLiteral("MONTHLIES"), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MONTHLIES is the caption the layout starts with. On a header used for an earlier row, a
        // caption such as TAXES could still be standing there and blur what this row shows.
        header = make(390, headerHeight());
        auto property = listing();
        property->propertyTypeValue = c.type;
        // Without a payment the whole column would go, and there would be no caption or charge to
        // look at.
        property->monthlyPayment = Decimal(5400);
        property->hoaFee = c.hoa;
        property->realEstateTax = c.tax;
        header->loadPriceLabels(property);
        EXPECT_FALSE(header->monthliesRemoved());
        EXPECT_EQ(header->monthlyPaymentLabel->text(), ShortCurrencyFormatter().string(5400).value());
        EXPECT_FALSE(header->monthlyPaymentLabel->isHidden());
        EXPECT_EQ(header->monthliesLabel->text(), c.caption);
        EXPECT_EQ(!header->commonChargesLabel->isHidden(), c.commonShown);
        EXPECT_EQ(!header->taxesLabel->isHidden(), c.taxesShown);
        // The text counts only while the label shows. What a hidden label holds is left open.
        if (c.commonShown) {
            EXPECT_EQ(header->commonChargesLabel->text(), QStringLiteral("$1,200 COMMON"));
        }
        if (c.taxesShown) {
            EXPECT_EQ(header->taxesLabel->text(), QStringLiteral("$800 TAXES"));
        }
    }
}

// ---- Closing record ----

TEST_F(ListingHeader, TheClosingRecordButtonFadesInBetweenTheSeparators)
{
    // Under manual the animations move only when advance is called, so the test can look at the
    // header at chosen moments of the fade.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    // A known colour is set first, because the fade clears the separators and has to bring back
    // this very colour, and not a default one, when it ends.
    StackViewSeparator::setSeparatorColor(header->priceContainerStackView, QColor(Qt::lightGray));
    StackViewSeparator::setSeparatorLength(header->priceContainerStackView, 50);
    auto property = listing();
    property->monthlyPayment = Decimal(5400);
    property->closingURL = QStringLiteral("https://records.example.com/doc?id=1");
    header->loadPriceLabels(property);
    // The pointer stays good through the test because the header is not made anew here.
    platform::Button* button = header->acrisClosingButton;
    EXPECT_EQ(button->tintColor(), Constants::Colors::tradewindColor());
    EXPECT_EQ(button->alpha(), 0);
    // The fade as checked from its start: at 0 the button is fully transparent, at 500 the
    // separators are clear, at 900 the button is opaque, and by 1900 the separators have their
    // colour back.
    platform::AnimationClock::advance(500);
    EXPECT_EQ(StackViewSeparator::separatorColor(header->priceContainerStackView)->alpha(), 0);
    platform::AnimationClock::advance(400);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->alpha(), 1);
    platform::AnimationClock::advance(1000);
    EXPECT_EQ(StackViewSeparator::separatorColor(header->priceContainerStackView), QColor(Qt::lightGray));

    // The full listing arrives while the button still fades in: the new fade runs whole, and the
    // earlier one's last step does not cut it short.
    header->reloadPriceContainer(property, true);
    // The second fade starts 700 into the first and is checked at 500 and 900 of its own time,
    // which is 1200 and 1600 of the first one's. It starts from a transparent button again.
    platform::AnimationClock::advance(700);
    header->reloadPriceContainer(property, true);
    EXPECT_EQ(button->alpha(), 0);
    platform::AnimationClock::advance(500);
    EXPECT_EQ(StackViewSeparator::separatorColor(header->priceContainerStackView)->alpha(), 0);
    platform::AnimationClock::advance(400);
    EXPECT_EQ(button->alpha(), 1);
    // The colour restored is still the light grey from the start. Had the second fade noted the
    // separators' colour while the first had them cleared, they would stay clear from here on.
    platform::AnimationClock::advance(1000);
    EXPECT_EQ(StackViewSeparator::separatorColor(header->priceContainerStackView), QColor(Qt::lightGray));

    // An address that goes away mid-fade: the button hides and the separators come back.
    header->reloadPriceContainer(property, true);
    // At 250 the fade is still under way when the address is taken off the listing.
    platform::AnimationClock::advance(250);
    property->closingURL.reset();
    header->reloadPriceContainer(property, true);
    // Long enough for a whole fade of 1900 to run out, so any step left over from the abandoned
    // one has had its turn to bring the button back or leave the separators clear.
    platform::AnimationClock::advance(3000);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(StackViewSeparator::separatorColor(header->priceContainerStackView), QColor(Qt::lightGray));

    // No address, or an empty one: hidden.
    for (const std::optional<QString>& address : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        // Two different states: an optional without a value, and one that holds a string with
        // nothing in it. Both must count as no address.
        property->closingURL = address;
        header->reloadPriceContainer(property, true);
        EXPECT_TRUE(button->isHidden());
    }
}

// A closed sale whose price changed shows all four lines of its price column (the price, SOLD with the price
// per foot, the change, CLOSING RECORD): every one stands whole above the rule of the facts below it, on the
// phone's width and the tablet pane's, where CLOSING RECORD was cut by that rule.
TEST_F(ListingHeader, EveryLineOfTheFullPriceColumnStandsAboveTheRuleBelowIt)
{
    // The fade does not matter here, only where things end up. The flush after loading then leaves
    // nothing running when the lines are measured.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    for (const double width : { 390.0, 512.0, 683.0 }) {
        SCOPED_TRACE(width);
        header = make(width, headerHeight());
        auto property = listing();
        // These values call up the four lines: sold with a price per foot, a change other than 0,
        // and a closing address. The payment adds the monthly column, so the price column has only
        // half the width, its tightest case.
        property->statusCode = ListingStatusCode::sold;
        property->listingPricePerSqFt = Decimal(1420);
        property->pricePercentChange = -0.05;
        property->monthlyPayment = Decimal(5400);
        // The facts keep the band below in place. Its top edge is the rule that the lines are
        // measured against.
        property->beds = 2;
        property->baths = 2;
        property->sqft = 880;
        property->closingURL = QStringLiteral("https://records.example.com/doc?id=7");
        load(property);
        platform::AnimationClock::flush();
        header->layoutIfNeeded();
        // The header's layout gives the price container its frame. The container is then laid out
        // itself, so that the lines inside stand in their final places before they are measured.
        header->priceContainerStackView->layoutIfNeeded();
        // A hidden line would be measured with a frame that means nothing, so the test stops here
        // if a line or the band is missing.
        ASSERT_FALSE(header->acrisClosingButton->isHidden());
        ASSERT_FALSE(header->vsPreviousLabel->isHidden());
        ASSERT_FALSE(header->basicDetailsContainer->isHidden());
        // The band and the lines have different parents, so their own positions cannot be
        // compared. All are mapped to the header's coordinates first.
        const double rule = header->basicDetailsContainer->mapTo(header.get(), QPoint(0, 0)).y();
        for (QWidget* line : std::initializer_list<QWidget*> { header->askingPriceLabel, header->askingPriceSQFTLabel,
                 header->vsPreviousLabel, header->acrisClosingButton }) {
            // QRect::bottom() is the last row inside the rect, hence the 1 added below. A line at
            // 400 that is 30 high has a bottom() of 429, so its edge is 430 and it may just touch
            // a rule at 430.
            const QRect shown(line->mapTo(header.get(), QPoint(0, 0)), line->size());
            EXPECT_LE(shown.bottom() + 1, rule) << line->metaObject()->className() << " at " << shown.y() << "+"
                                                 << shown.height();
            // Standing above the rule could also be had by squeezing a line until its text is cut,
            // so each must keep at least the height it asks for.
            EXPECT_GE(shown.height(), line->sizeHint().height()) << line->metaObject()->className();
        }
    }
}

TEST_F(ListingHeader, TheClosingRecordOpensOnlyWebAddresses)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    // With recording on, the addresses handed to the opener can be counted and read back.
    platform::UrlOpener::shared().setRecording(true);
    // The button's handler finds the listing through this host. The header belongs to the fixture
    // and outlives this local object, and the test detaches it at the end.
    ListingTableViewController host;
    header->enclosingViewController = &host;
    struct Case
    {
        const char* address;
        bool opened;
    };
    // The scheme decides: http and https go to the opener, while other schemes and text without
    // one go nowhere.
    const QList<Case> cases {
        { "https://records.example.com/doc?id=1", true },
        { "http://records.example.com/doc?id=2", true },
        { "file:///etc/passwd", false },
        { "veltmoor://listing/5", false },
        { "javascript:alert(1)", false },
        { "tel:5551234", false },
        { "sms:5551234", false },
        { "not an address at all", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each row, so the count below is that row's own, 0 or 1.
        platform::UrlOpener::shared().clearRecordedUrls();
        auto property = listing();
        property->closingURL = QString::fromUtf8(c.address);
        // The tap reads the host's listing and not the one last loaded into the header, so each
        // row must set it here as well as load it.
        host.property = property;
        header->loadPriceLabels(property);
        platform::AnimationClock::flush();
        // The button shows for any text; what a tap does depends on the address.
        EXPECT_FALSE(header->acrisClosingButton->isHidden());
        // The handler is called directly for the table. One real click follows after it, to show
        // that the button is connected to this handler.
        header->closingButtonTapped();
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().first(), QUrl(QString::fromUtf8(c.address)));
        }
    }

    // Through a real tap, then without a listing, then without a host: nothing more opens.
    platform::UrlOpener::shared().clearRecordedUrls();
    // Only the address on the host's listing changes, with no load after it. The button still
    // shows from the last row, and the tap must open the new address, so the address is read at
    // the moment of the tap.
    host.property->closingURL = QStringLiteral("https://records.example.com/doc?id=3");
    header->layoutIfNeeded();
    tap(header->acrisClosingButton);
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 1);
    // The host remains but has no listing, and after that the header has no host. Both calls must
    // return without opening anything, so the count stays at 1.
    host.property.reset();
    header->closingButtonTapped();
    header->enclosingViewController = nullptr;
    header->closingButtonTapped();
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 1);
}

// ---- Facts band ----

TEST_F(ListingHeader, FactsBandFiguresAndWords)
{
    // The inputs are optional, so that unknown and 0 can be told apart: 0 beds and unknown beds
    // take different ways through the header.
    struct Case
    {
        const char* name;
        std::optional<qint64> beds;
        std::optional<PropertyType> type;
        std::optional<qint64> typeCode;
        std::optional<double> baths;
        std::optional<qint64> sqft;
        std::optional<QString> typeName;
        // Expected: bed group shown, its figure and word or the studio word, bath figure and word, area.
        bool bedGroup;
        // Compared only in rows without the studio word. Where STUDIO shows, the bed figure and
        // word must be hidden instead.
        QString bedFigure, bedWord;
        bool studio;
        QString bathFigure, bathWord;
        bool areaShown;
        QString areaCaption;
    };
    // The bath word goes by the whole part: 1.5 has 1 whole bath and reads 1½ BATH, 2.5 has 2 and
    // reads 2½ BATHS. No baths, as 0 or unknown, gives the figure NA and hides the group. An area
    // of 0 hides its group just as a missing one does.
    const QList<Case> cases {
        { "one bed, one bath", 1, PropertyType::condo, 500, 1.0, 850, QStringLiteral("Condo"), true, QStringLiteral("1"),
            QStringLiteral("BED"), false, QStringLiteral("1"), QStringLiteral("BATH"), true, QStringLiteral("FT2") },
        // The header's own wording: the word follows the whole baths.
        { "three beds, one and a half baths", 3, PropertyType::condo, 500, 1.5, 1200, QStringLiteral("Condo"), true,
            QStringLiteral("3"), QStringLiteral("BEDS"), false, QStringLiteral("1½"), QStringLiteral("BATH"), true,
            QStringLiteral("FT2") },
        { "two and a half baths", 2, PropertyType::condo, 500, 2.5, std::nullopt, std::nullopt, true, QStringLiteral("2"),
            QStringLiteral("BEDS"), false, QStringLiteral("2½"), QStringLiteral("BATHS"), false, QStringLiteral("FT2") },
        { "studio condo, no baths", 0, PropertyType::condo, 500, 0.0, 0, QStringLiteral("Condo"), true, {}, {}, true,
            QStringLiteral("NA"), {}, false, QStringLiteral("FT2") },
        { "co-op: the area is approximate", 2, PropertyType::coop, 550, 1.0, 850, QStringLiteral("Co-op"), true,
            QStringLiteral("2"), QStringLiteral("BEDS"), false, QStringLiteral("1"), QStringLiteral("BATH"), true,
            QStringLiteral("Approx. FT2") },
        { "condop: approximate too", 2, PropertyType::condop, 530, 1.0, 850, QStringLiteral("CONDOP"), true,
            QStringLiteral("2"), QStringLiteral("BEDS"), false, QStringLiteral("1"), QStringLiteral("BATH"), true,
            QStringLiteral("Approx. FT2") },
        // A townhouse without beds: NA BEDS, and the group keeps the layout's visibility (hidden).
        { "townhouse without beds", std::nullopt, PropertyType::singleFamilyTownhouse, 560, 3.0, 2400,
            QStringLiteral("Townhouse"), false, QStringLiteral("NA"), QStringLiteral("BEDS"), false, QStringLiteral("3"),
            QStringLiteral("BATHS"), true, QStringLiteral("FT2") },
        { "nothing known: the studio word, bath NA", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, false, {}, {}, true, QStringLiteral("NA"), {}, false, QStringLiteral("FT2") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The townhouse row depends on this: the header leaves the bed group's visibility alone
        // there, so the row must begin with the layout's own setting and not with what an earlier
        // row left.
        header = make(390, headerHeight());
        auto property = listing();
        property->beds = c.beds;
        property->propertyTypeValue = c.type;
        property->propertyTypeCode = c.typeCode;
        property->baths = c.baths;
        property->sqft = c.sqft;
        property->propertyType = c.typeName;
        // Days on market alone keep the band. Without them the last row, where nothing is known,
        // would lose the band, and the height checked at the end would be 88 less.
        property->setDaysOnMarket(12);
        header->loadBasicInformationFields(property);
        EXPECT_EQ(!header->bedPropertiesView->isHidden(), c.bedGroup);
        EXPECT_EQ(!header->studioLabel->isHidden(), c.studio);
        // The studio word can be visible by its own flag while the group around it is hidden, as
        // in the last row, which is why the two are checked separately.
        if (c.studio) {
            EXPECT_EQ(header->studioLabel->text(), QStringLiteral("STUDIO"));
            EXPECT_TRUE(header->bedroomsLabel->isHidden());
            EXPECT_TRUE(header->bedStringLabel->isHidden());
        } else {
            EXPECT_EQ(header->bedroomsLabel->text(), c.bedFigure);
            EXPECT_EQ(header->bedStringLabel->text(), c.bedWord);
        }
        EXPECT_EQ(header->bathroomsLabel->text(), c.bathFigure);
        // An empty word in the table stands for a hidden bath group. The figure is checked in
        // either case, since NA is written even when nobody sees it.
        if (!c.bathWord.isEmpty()) {
            EXPECT_EQ(header->bathStringLabel->text(), c.bathWord);
            EXPECT_FALSE(header->bathPropertiesView->isHidden());
        } else {
            EXPECT_TRUE(header->bathPropertiesView->isHidden());
        }
        EXPECT_EQ(!header->sqftPropertiesView->isHidden(), c.areaShown);
        if (c.areaShown) {
            // Rows that show an area all give one, so reading the optional is sound here.
            EXPECT_EQ(header->sqftLabel->text(), SimpleDecimalFormatter().string(double(*c.sqft)).value());
        }
        // The caption is set even when the area is not shown, with its 2 raised.
        EXPECT_EQ(header->sqftStringLabel->text(), c.areaCaption);
        // The raised 2 is the last character of both captions: index 2 in "FT2" and index 10 in
        // "Approx. FT2".
        EXPECT_GT(header->sqftStringLabel->attributedText().attributesAt(c.areaCaption.size() - 1).baselineOffset.value_or(0), 0);
        EXPECT_FALSE(header->daysOnMarketContainer->isHidden());
        EXPECT_EQ(header->daysOnMarketCountLabel->text(), QStringLiteral("12"));
        EXPECT_FALSE(header->basicDetailsRemoved());
        EXPECT_EQ(header->frame().height(), headerHeight());
    }
}

TEST_F(ListingHeader, WithNothingToShowTheFactsBandGoesAndTheHeaderIs88PointsShorter)
{
    auto property = listing();
    // A townhouse without beds gives the band nothing to show, and neither baths nor area is set.
    // With 0 days on market no part of it is left.
    property->propertyTypeValue = PropertyType::singleFamilyTownhouse;
    property->propertyTypeCode = 560;
    property->setDaysOnMarket(0);
    load(property);
    EXPECT_TRUE(header->basicDetailsRemoved());
    EXPECT_TRUE(header->basicDetailsContainer->isHidden());
    // From 518 the header goes to 430, which is where the price area ends: 260 for the strip, 70
    // for the title and 100 for the prices.
    EXPECT_EQ(header->frame(), QRectF(0, 0, 390, headerHeight() - 88));
    // Called again, the header does not shrink twice.
    header->loadBasicInformationFields(property);
    // Still 430 and not 342: the second call has to notice that the band has already gone before
    // it takes 88 off.
    EXPECT_EQ(header->frame().height(), headerHeight() - 88);
    // The price area is still whole, just above the header's new foot.
    EXPECT_EQ(header->priceContainerStackView->frame().bottom(), header->frame().height());

    // Days on market alone keep the band.
    header = make(390, headerHeight());
    // The same listing as before with only the days changed, so they alone account for the band
    // staying. A new header is needed to start from the full height.
    property->setDaysOnMarket(3);
    header->loadBasicInformationFields(property);
    EXPECT_FALSE(header->basicDetailsRemoved());
    EXPECT_EQ(header->frame().height(), headerHeight());
}

// ---- Status ribbon and badges ----

TEST_F(ListingHeader, TheStatusRibbonTable)
{
    using Status = ListingStatusCode;
    // A text of nullopt means that the status wears no ribbon. The colours of such a row are left
    // invalid and are not compared.
    struct Case
    {
        Status status;
        std::optional<QString> text;
        QColor textColour;
        QColor background;
    };
    const QColor white(Qt::white);
    // Three statuses share one ribbon: unknown, expired and permanently off market all read POM in
    // the same colours. Temporarily off market has the same text colour but its own word and
    // background.
    const QList<Case> cases {
        { Status::unknown, QStringLiteral("POM"), hex("#263545"), hex("#E6E9EB") },
        { Status::lead, QStringLiteral("LEAD"), white, blackAt75() },
        { Status::future, QStringLiteral("FUTURE"), white, blackAt75() },
        { Status::active, std::nullopt, {}, {} },
        { Status::acceptedOffer, std::nullopt, {}, {} },
        { Status::underContract, QStringLiteral("CONTRACT"), white, hex("#FFBF00") },
        { Status::expired, QStringLiteral("POM"), hex("#263545"), hex("#E6E9EB") },
        { Status::rented, QStringLiteral("RENTED"), white, hex("#1D364D") },
        { Status::sold, QStringLiteral("SOLD"), white, hex("#1D364D") },
        { Status::permanentlyOffMarket, QStringLiteral("POM"), hex("#263545"), hex("#E6E9EB") },
        { Status::temporarilyOffMarket, QStringLiteral("TOM"), hex("#263545"), hex("#CDD1D9") },
        { Status::adminOrphanedActive, std::nullopt, {}, {} },
        { Status::adminOrphanedSold, std::nullopt, {}, {} },
        { Status::adminOrphanedWithdrawn, std::nullopt, {}, {} },
        { Status::listhubDeleted, std::nullopt, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.rawValue());
        auto property = listing();
        property->statusCode = c.status;
        property->isRental = c.status == Status::rented; // each closing on its own side
        // One header serves all rows, so the ribbon has to come back after rows that hide it, with
        // its text and both colours replaced.
        header->loadStatusRibbon(property);
        header->layoutIfNeeded();
        PaddingLabel* ribbon = header->statusLabel;
        EXPECT_EQ(ribbon->isHidden(), !c.text);
        if (!c.text)
            continue;
        EXPECT_EQ(ribbon->text(), *c.text);
        // Compared through rgba(), which holds eight bits for each channel. Comparing QColor
        // objects directly would also weigh how the colour is stored, and two equal-looking
        // colours could differ.
        EXPECT_EQ(ribbon->textColor().rgba(), c.textColour.rgba());
        EXPECT_EQ(ribbon->backgroundColor().rgba(), c.background.rgba());
        EXPECT_EQ(ribbon->font(), UIFont::semiBoldFont(11));
        EXPECT_EQ(ribbon->frame().x(), 10);
        // The inset of 10 and the height of 28 do not depend on the word. Only the width does.
        EXPECT_EQ(ribbon->frame().height(), 28);
        // Fitted to its text with 8 points on each side.
        EXPECT_NEAR(ribbon->frame().width(), ribbon->sizeThatFits(QSizeF(1000, 1000)).width() + 16, 1);
    }
}

// A record whose code names the other side's closing (a sale coded rented, as a feed may send) wears its
// own side's ribbon, as the word beside its price says: a sold sale never reads RENTED.
TEST_F(ListingHeader, AClosedListingsRibbonNamesItsOwnSide)
{
    using Status = ListingStatusCode;
    // All four pairings of kind and closing status. In each, the kind alone picks the word and the
    // status only says that the listing is closed.
    const struct {
        bool rental;
        Status status;
        const char* ribbon;
        const char* word;
    } cases[] = {
        { false, Status::rented, "SOLD", "SOLD" },
        { false, Status::sold, "SOLD", "SOLD" },
        { true, Status::sold, "RENTED", "RENTED" },
        { true, Status::rented, "RENTED", "RENTED" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status.rawValue()) + (c.rental ? " rental" : " sale"));
        auto property = listing();
        property->isRental = c.rental;
        property->statusCode = c.status;
        // Without a price per foot the label holds the plain word, so it can be compared with the
        // ribbon's word as it stands.
        property->listingPricePerSqFt.reset();
        header->loadStatusRibbon(property);
        header->loadPriceLabels(property);
        EXPECT_EQ(header->statusLabel->text(), QString::fromLatin1(c.ribbon));
        EXPECT_EQ(header->askingPriceSQFTLabel->text(), QString::fromLatin1(c.word));
    }
}

TEST_F(ListingHeader, TheOpenHouseBadgeStandsAboveTheRibbonAndGivesWayToIt)
{
    using Status = ListingStatusCode;
    struct Case
    {
        const char* name;
        std::optional<QString> openHouse;
        Status status;
        // Tops within the header. With the badge at 10, its height of 28 and a gap of 10 put the
        // ribbon at 10 + 28 + 10 = 48. With the ribbon at 10, the badge is pushed out above the
        // edge, to 10 - 10 - 28 = -28.
        double badgeTop, ribbonTop;
    };
    const QList<Case> cases {
        { "open house, sold: ribbon below the badge", QStringLiteral("Sun 12/20 1:00 pm"), Status::sold, 10, 48 },
        { "open house, active: badge at the top", QStringLiteral("Sun 12/20 1:00 pm"), Status::active, 10, 48 },
        { "no open house, sold: the ribbon moves up", std::nullopt, Status::sold, -28, 10 },
        { "no open house, unknown: the ribbon stays below", std::nullopt, Status::unknown, 10, 48 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto property = listing();
        property->nextOpenHouse = c.openHouse;
        property->statusCode = c.status;
        // Both calls are needed: between them they set the badge, the ribbon and the two
        // priorities that decide which of the two stands at the top.
        header->loadPhotoGallery(property);
        header->loadStatusRibbon(property);
        header->layoutIfNeeded();
        PaddingLabel* badge = header->openhouseLabel;
        EXPECT_EQ(badge->isHidden(), !c.openHouse);
        // Badge and ribbon are tied together and both want the top, so the higher priority wins.
        // An open house gives 1000 against 750, and the badge has it. Without one, 500 loses to
        // 750 and the ribbon moves up. With an unknown status the ribbon has only 250, so the
        // hidden badge's 500 keeps the place.
        EXPECT_EQ(header->openhouseTopPriority, c.openHouse ? 1000 : 500);
        EXPECT_EQ(header->statusTopPriority, c.status == Status::unknown ? 250 : 750);
        EXPECT_EQ(badge->frame().y(), c.badgeTop);
        // Hidden parts are still laid out: the active row wears no ribbon, yet its place below the
        // badge is checked like the others.
        EXPECT_EQ(header->statusLabel->frame().y(), c.ribbonTop);
        EXPECT_EQ(badge->frame().x(), 10);
        if (c.openHouse) {
            // The header puts "OH: " in front and writes the listing's text in capitals.
            EXPECT_EQ(badge->text(), QStringLiteral("OH: SUN 12/20 1:00 PM"));
            EXPECT_EQ(badge->textColor(), UIColor::openHouseTextColor());
            EXPECT_EQ(badge->backgroundColor(), UIColor::openHouseBgColor());
            EXPECT_EQ(badge->frame().height(), 28);
        }
    }
}

TEST_F(ListingHeader, TheExclusivityBadgeIsForABrokerOfTheListingsBrokerage)
{
    // A badge needs every condition at once: a signed-in broker, a listing of that broker's own
    // brokerage, and a short name to print. Each row without a badge breaks just one of them.
    struct Case
    {
        const char* name;
        // No value means that nobody is signed in, which is not the same as a user with another
        // role.
        std::optional<Role> role;
        std::optional<qint64> listingBrokerage;
        std::optional<QString> shortName;
        // A missing flag counts as false and reads EXCLUSIVE. Only true gives CO-EXCLUSIVE.
        std::optional<bool> coexclusive;
        std::optional<QString> badge;
    };
    const QList<Case> cases {
        { "broker, same brokerage, co-exclusive missing", Role::Broker, 77, QStringLiteral("Thistle & Co"), std::nullopt,
            QStringLiteral("Thistle & Co EXCLUSIVE") },
        { "broker, co-exclusive", Role::Broker, 77, QStringLiteral("Thistle & Co"), true,
            QStringLiteral("Thistle & Co CO-EXCLUSIVE") },
        { "broker, not co-exclusive", Role::Broker, 77, QStringLiteral("Thistle & Co"), false,
            QStringLiteral("Thistle & Co EXCLUSIVE") },
        { "client", Role::Client, 77, QStringLiteral("Thistle & Co"), std::nullopt, std::nullopt },
        { "signed out", std::nullopt, 77, QStringLiteral("Thistle & Co"), std::nullopt, std::nullopt },
        { "another brokerage", Role::Broker, 78, QStringLiteral("Thistle & Co"), std::nullopt, std::nullopt },
        { "listing without a brokerage", Role::Broker, std::nullopt, QStringLiteral("Thistle & Co"), std::nullopt,
            std::nullopt },
        { "brokerage without a short name", Role::Broker, 77, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs out the user of the row before. Without this, the signed-out row would still run
        // with the client left by its predecessor.
        UserManager::resetSharedForTesting();
        if (c.role)
            signInWithBrokerage(*c.role, c.shortName);
        auto property = listing();
        property->brokerageID = c.listingBrokerage;
        property->coexclusive = c.coexclusive;
        header->loadPhotoGallery(property);
        header->layoutIfNeeded();
        EXPECT_EQ(header->exclusiveLabel->isHidden(), !c.badge);
        if (!c.badge)
            continue;
        EXPECT_EQ(header->exclusiveLabel->text(), *c.badge);
        EXPECT_EQ(header->exclusiveLabel->frame().height(), 28);
        EXPECT_EQ(header->exclusiveLabel->backgroundColor(), UIColor::openHouseBgColor());
        // Over the photo's top right corner, clear of the badges on the left.
        const QRectF inHeader = header->exclusiveLabel->frame().translated(header->exclusiveContainer->frame().topLeft());
        EXPECT_EQ(inHeader.right(), 380);
        // The label's own frame is relative to its container, so the container's origin was added
        // above. The right edge at 380 leaves 10 of the 390 points free, the same as at the top.
        EXPECT_EQ(inHeader.top(), 10);
    }
}

// ---- Photo strip ----

TEST_F(ListingHeader, TheStripHoldsThePicturesWrappedOrTheMainPictureOrNothing)
{
    // The pages are the list the strip is expected to hold, with the wrapping copies included, and
    // the offset is where it rests after loading.
    struct Case
    {
        const char* name;
        QList<QUrl> pictures;
        std::optional<QUrl> main;
        QList<QUrl> pages;
        double offset;
    };
    // From two pictures on, the strip has a copy of the last one in front and a copy of the first
    // at the end, so that paging can run round. Two pictures make 2 + 2 = 4 pages, and the offset
    // of 390, one page in, stands on the real first picture. The main picture is used only when
    // there are fewer than two, and a single page needs no copies.
    const QList<Case> cases {
        { "nothing: the strip hidden, the placeholder shown", {}, std::nullopt, {}, 0 },
        { "only a main picture", {}, mainPicture, { mainPicture }, 0 },
        { "one picture and a main picture: the main one", { photoA }, mainPicture, { mainPicture }, 0 },
        { "one picture, no main picture: that picture", { photoA }, std::nullopt, { photoA }, 0 },
        { "two pictures: wrapped, on the first", { photoA, photoB }, mainPicture, { photoB, photoA, photoB, photoA }, 390 },
        { "three pictures", { photoA, photoB, photoC }, std::nullopt, { photoC, photoA, photoB, photoC, photoA }, 390 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto property = listing();
        property->imageList = c.pictures;
        property->mainImgURL = c.main;
        header->loadPhotoGallery(property);
        header->layoutIfNeeded();
        EXPECT_EQ(header->collectionViewDataSource.pictures, c.pages);
        // The strip and the placeholder exclude each other: exactly one of them shows in each row.
        EXPECT_EQ(header->collectionView->isHidden(), c.pages.isEmpty());
        EXPECT_EQ(header->noImageImageView->isHidden(), !c.pages.isEmpty());
        EXPECT_EQ(header->collectionView->contentOffset().x(), c.offset);
        // Loading pictures never shows this button by itself. It takes a separate call to
        // loadFloorPlansButton.
        EXPECT_TRUE(header->floorplansButton->isHidden());
    }
}

TEST_F(ListingHeader, TheStripIsTwoThirdsOfTheWidthHighWithPagesOfItsOwnSize)
{
    auto property = listing();
    property->imageList = { photoA, photoB, photoC };
    // Beds keep the facts band, whose frame is checked below. Without any facts it would be
    // removed and the header shortened.
    property->beds = 2;
    load(property);
    EXPECT_EQ(header->collectionView->frame(), QRectF(0, 0, 390, 260));
    EXPECT_EQ(header->sizeForItem(header->collectionView, nullptr, platform::IndexPath(0, 2)), QSizeF(390, 260));
    // The parts below follow in their planned heights: title 70, prices 100, facts 88.
    EXPECT_EQ(header->priceContainerStackView->frame(), QRectF(0, 330, 390, 100));
    EXPECT_EQ(header->basicDetailsContainer->frame(), QRectF(0, 430, 390, 88));
    // The four parts fill the planned height exactly: 260 + 70 + 100 + 88 = 518.
    EXPECT_EQ(header->frame().height(), 518);
}

TEST_F(ListingHeader, AnOffsetWithinHalfAPointOfACopyWraps)
{
    // Made at the tablet pane's width (a fraction of a point); the strip pages at the width it is given.
    const double paneWidth = 317.44;
    // The height is put together like the planned one: 88 for the facts, two thirds of the width
    // for the strip, and 170 for the title and the prices.
    header = make(paneWidth, 88 + 2 * paneWidth / 3 + 170);
    auto property = listing();
    property->imageList = { photoA, photoB, photoC };
    header->loadPhotoGallery(property);
    header->layoutIfNeeded();
    // The offsets below are built from the width the strip really has, which may differ from the
    // one asked for by up to half a point. Multiples of the wrong width would drift by more with
    // every page.
    const double width = header->collectionView->bounds().width();
    EXPECT_NEAR(width, paneWidth, 0.5);
    EXPECT_EQ(header->collectionView->contentOffset().x(), width);
    struct Case
    {
        const char* name;
        double offset;
        double after;
    };
    // Three pictures make five pages: the copy of the last at 0, the real ones at 1 to 3 and the
    // copy of the first at 4. If the width is 317, the last copy lies at 1268: 1267.6 is within
    // half a point and jumps to 317, while 1267.4 is not and stays.
    const QList<Case> cases {
        { "just short of the copy of the first", 4 * width - 0.4, width },
        { "just past the copy of the last", 0.3, 3 * width },
        { "half a page: nothing jumps", 0.5 * width, 0.5 * width },
        { "more than half a point off a copy: nothing jumps", 4 * width - 0.6, 4 * width - 0.6 },
        { "a real page stays", 2 * width, 2 * width },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header->collectionView->setContentOffset(QPointF(c.offset, 0));
        // Nothing really scrolls in this test, so the end of a scroll is reported by hand once the
        // offset has been set.
        header->stripDidComeToRest();
        EXPECT_DOUBLE_EQ(header->collectionView->contentOffset().x(), c.after);
    }
}

TEST_F(ListingHeader, TheFloorPlansButtonJumpsToTheFirstFloorPlanAndIgnoresAnIndexPastTheStrip)
{
    auto property = listing();
    property->imageList = { photoA, photoB, photoC };
    header->loadPhotoGallery(property);
    header->loadFloorPlansButton();
    header->layoutIfNeeded();
    EXPECT_FALSE(header->floorplansButton->isHidden());
    // The index before anyone sets one. It is also the place of the wrapped copy in front, which
    // the third row of the table deals with.
    EXPECT_EQ(header->firstFloorplan, 0);
    struct Case
    {
        const char* name;
        int index;
        double offset;
    };
    // The index counts pages of the strip. Since page 0 is the copy of the last picture, page 3 is
    // the third picture. The strip has pages 0 to 4, so 5 is the first index past its end.
    const QList<Case> cases {
        { "the third picture", 3, 3 * 390 },
        { "the second picture", 2, 2 * 390 },
        // Never set: 0, the copy of the last picture, shows the real last picture.
        { "the default 0", 0, 3 * 390 },
        { "past the strip: nothing moves", 5, 390 },
        { "far past", 99, 390 },
        { "below 0", -1, 390 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from page 1, at 390. A row where nothing may move therefore expects
        // 390, and a jump from one row cannot pass for that of the next.
        header->scrollToPage(1);
        header->setFloorplanIndex(c.index);
        // The setter keeps any value, even -1 or 99. The range is looked at only when the button
        // is tapped.
        EXPECT_EQ(header->firstFloorplan, c.index);
        tap(header->floorplansButton);
        EXPECT_EQ(header->collectionView->contentOffset().x(), c.offset);
    }

    // A strip without pictures: the button does nothing harmful.
    auto bare = listing();
    header->loadPhotoGallery(bare);
    // Loading pictures hides the button again, although it was showing for the previous listing.
    EXPECT_TRUE(header->floorplansButton->isHidden());
    header->setFloorplanIndex(2);
    // The hidden button cannot be relied on to take a click, so its handler is called directly,
    // with an index that no page of the empty strip matches.
    header->floorplanButtonTapped();
    EXPECT_EQ(header->collectionView->contentOffset().x(), 0);
}

// ---- Tags ----

TEST_F(ListingHeader, TheTagAreaShowsTheListingsTagsAndHandsRemovalsToTheHost)
{
    // Nothing answers at this address, so the removal sent further down cannot be confirmed by a
    // server.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    auto property = listing();
    property->beds = 2;
    property->imageList = { photoA, photoB };
    property->setTags({ tag(QStringLiteral("Favourites")), tag(QStringLiteral("Open now"), QStringLiteral("system")) });
    // Held by a unique_ptr, unlike the hosts in other tests, so that it can be destroyed while the
    // header still refers to it.
    auto host = std::make_unique<ListingTableViewController>();
    host->property = property;
    header->enclosingViewController = host.get();
    load(property);
    // Loading the listing does not open the tag area. Its tags show only after
    // configureTagBubblesContainer is called with a host.
    EXPECT_EQ(header->tagsContainer->frame().height(), 0);

    // Without a host nothing is built.
    header->configureTagBubblesContainer(nullptr);
    EXPECT_FALSE(header->tagBubblesContainer);

    header->configureTagBubblesContainer(host.get());
    TagBubbleContainer* bubbles = header->tagBubblesContainer;
    ASSERT_TRUE(bubbles);
    EXPECT_EQ(bubbles->parentWidget(), header->tagsContainer.data());
    // The area comes at the foot and the photo gives up the room: the header keeps its size.
    EXPECT_EQ(header->frame().height(), headerHeight());
    // The area is 30 for its title and 34 for one row of bubbles, 64 in all, and starts at 518 -
    // 64 = 454.
    EXPECT_EQ(header->tagsContainer->frame(), QRectF(0, headerHeight() - 64, 390, 64));
    // The strip alone pays for the room, going from 260 to 196. Its pages keep their width, so the
    // offset of the first photo stays the same.
    EXPECT_EQ(header->collectionView->frame().height(), 260 - 64);
    EXPECT_EQ(header->collectionView->contentOffset().x(), 390); // still on the first photo
    // One row of bubbles, 34 points high, under the title.
    EXPECT_EQ(bubbles->frame(), QRectF(0, 30, 390, 34));
    // An empty container keeps its height, which leaves room for the invitation shown when a
    // listing has no tags.
    EXPECT_FALSE(bubbles->collapsingWhenEmpty());
    EXPECT_TRUE(bubbles->overflowLabel());
    // Bubbles are identified by the tag's name, in the listing's order, and the tag with the
    // system context is among them.
    EXPECT_EQ(bubbles->identifiers(), (QStringList { QStringLiteral("Favourites"), QStringLiteral("Open now") }));
    // The bubble container's notice of a new height, even one as large as 300, must not resize the
    // header.
    header->willChangeContainerHeightTo(300);
    EXPECT_EQ(header->frame().height(), headerHeight());

    // A removed bubble is the host's to send: the listing keeps the tag until the server agrees
    // (here nothing answers), and once the host is gone nothing happens.
    header->removedTagWith(QStringLiteral("Favourites"));
    EXPECT_EQ(property->tags().size(), 2);
    host.reset();
    // The header still has the destroyed host set, so this shows that it notices the host has gone
    // and does not call into it.
    header->removedTagWith(QStringLiteral("Open now"));
    EXPECT_EQ(property->tags().size(), 2);
}

TEST_F(ListingHeader, WithoutTagsTheAreaInvitesToAddSome)
{
    ListingTableViewController host;
    host.property = listing();
    // No load operation ran before this. The tags, here none, are read from the host's listing, so
    // the area can be set up by itself.
    header->configureTagBubblesContainer(&host);
    TagBubbleContainer* bubbles = header->tagBubblesContainer;
    ASSERT_TRUE(bubbles);
    EXPECT_TRUE(bubbles->identifiers().isEmpty());
    ASSERT_TRUE(bubbles->noTagsLabel());
    EXPECT_EQ(bubbles->noTagsLabel()->text(), QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
    EXPECT_FALSE(bubbles->noTagsLabel()->isHidden());
}

TEST_F(ListingHeader, GivenMoreHeightThanPlannedThePhotoTakesIt)
{
    // As on a tablet pane wider than planned: no gap opens under the facts band.
    header = make(423, headerHeight());
    auto property = listing();
    property->beds = 2;
    property->imageList = { photoA, photoB };
    load(property);
    // Two thirds of 423 would be 282, but the header is only 518 high. The title, prices and facts
    // keep their 258 and the strip takes what is left, 518 - 258 = 260.
    EXPECT_EQ(header->collectionView->frame(), QRectF(0, 0, 423, 260));
    EXPECT_EQ(header->basicDetailsContainer->frame().bottom(), headerHeight());
    // One page is as wide as the header really is, so the first photo lies at 423 and not at the
    // planned 390.
    EXPECT_EQ(header->collectionView->contentOffset().x(), 423);
}

// ---- Bad input ----

TEST_F(ListingHeader, NoListingChangesNothingAndAnEmptyListingShowsTheFallbacks)
{
    // A planted text that only a load could replace. It must outlive every load operation called
    // without a listing.
    header->askingPriceLabel->setText(QStringLiteral("kept"));
    load(nullptr);
    header->reloadPriceContainer(nullptr, true);
    EXPECT_EQ(header->askingPriceLabel->text(), QStringLiteral("kept"));
    // No listing is not the same as a listing without facts: here the band stays, while the empty
    // listing below loses it.
    EXPECT_FALSE(header->basicDetailsRemoved());

    auto empty = std::make_shared<Property>();
    // The one field that is given: an active listing wears no ribbon and its price reads ASKING,
    // which makes both checks below definite.
    empty->statusCode = ListingStatusCode::active;
    load(empty);
    // The missing price is written as $0, and this also shows that the planted text has been
    // replaced.
    EXPECT_EQ(header->askingPriceLabel->text(), QStringLiteral("$0"));
    EXPECT_EQ(header->askingPriceSQFTLabel->text(), QStringLiteral("ASKING"));
    EXPECT_TRUE(header->vsPreviousLabel->isHidden());
    EXPECT_TRUE(header->acrisClosingButton->isHidden());
    EXPECT_TRUE(header->monthliesRemoved());
    EXPECT_EQ(header->neighborhoodLabel->text(), QString());
    // The words of the facts band are written even though the band itself is removed, as the last
    // check shows.
    EXPECT_EQ(header->bathroomsLabel->text(), QStringLiteral("NA"));
    EXPECT_EQ(header->studioLabel->text(), QStringLiteral("STUDIO"));
    EXPECT_TRUE(header->statusLabel->isHidden());
    EXPECT_TRUE(header->openhouseLabel->isHidden());
    EXPECT_TRUE(header->exclusiveLabel->isHidden());
    EXPECT_TRUE(header->collectionView->isHidden());
    EXPECT_FALSE(header->noImageImageView->isHidden());
    // Being visible is not enough for the placeholder: it must also have a picture to draw.
    EXPECT_FALSE(header->noImageImageView->image().isNull());
    EXPECT_TRUE(header->basicDetailsRemoved());
}
