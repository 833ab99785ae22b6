/*
 * Pins the phone branch of the layout metrics: buttons, listing and building tables, search form,
 * chat bubbles and sharing grid, with expected numbers worked out for a 375 x 667 screen. The
 * suite configures the shared device once, so its tests share that device and the registered
 * fonts, and a test that rotates the screen or removes the fonts has to put them back. Functions
 * are expected to follow a rotation, and stored metrics to keep their value.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Views/CircleButton.h"

#include "platform/core/TextMeasure.h"
#include "platform/ui/Device.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace UIConstants;

namespace {

// A 375 x 667 phone without a notch; stored metrics freeze at their first read, so the profile
// is set before any test reads one.
class UIConstantsPhoneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::DeviceProfile profile = platform::DeviceProfile::phone();
        profile.portraitSize = QSizeF(375, 667);
        profile.hasNotch = false;
        platform::Device::configure(profile);
        // The device manager keeps the screen it measured last: an earlier suite of the process may have shown another.
        DeviceManager::sharedInstance().reset();
    }
};

// Carries no more than fieldCount(), which is enough for ManagementAndContacts() to work out a row
// height.
struct Contact
{
    int fields;
    int fieldCount() const { return fields; }
};

// The names are optional so that an absent one can be told from an empty one; the row height
// depends on that difference.
struct Sale
{
    std::optional<QString> buyerName;
    std::optional<QString> sellerName;
};

} // namespace

TEST_F(UIConstantsPhoneTest, TopLevelMetrics)
{
    EXPECT_DOUBLE_EQ(CoachMarkAlpha, 0.8);
    EXPECT_EQ(NoInternetViewHeight, 30);
    EXPECT_EQ(NavigationBarHeight, 44);
    EXPECT_EQ(TiltEffectMaxStrength, 5);
    EXPECT_EQ(CardSectionTableViewHeight, 170);
    EXPECT_EQ(ContactTableViewHeaderHeight, 15);
    EXPECT_EQ(TableViewHeaderHeight, 75);
    EXPECT_EQ(TableViewTeaserTitleHeight, 50);
    EXPECT_DOUBLE_EQ(panelRevealAnimationSpeed, 0.3);
    EXPECT_DOUBLE_EQ(chartAnimationSpeed, 0.4);
    // A function and not a constant, so a caller gets a transition of its own to adjust.
    const LayerTransition fade = StandardFadeTransition();
    EXPECT_EQ(fade.type, platform::TransitionStyle::crossDissolve);
    EXPECT_DOUBLE_EQ(fade.duration, 0.2);
}

TEST_F(UIConstantsPhoneTest, ScreenSizeFollowsRotationButStoredMetricsDoNot)
{
    EXPECT_TRUE(DeviceManager::sharedInstance().iPhone());
    EXPECT_EQ(ListingTable::Header::ImageHeight.value(), 250);
    EXPECT_EQ(ScreenWidth(), 375);
    EXPECT_EQ(ScreenHeight(), 667);
    // ScreenWidth() and ScreenHeight() read the device and change at once; the device manager
    // keeps its old size until the setters below are called.
    platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    EXPECT_EQ(ScreenWidth(), 667);
    EXPECT_EQ(ScreenHeight(), 375);
    // What the app does on rotation.
    DeviceManager::sharedInstance().setScreenWidth(ScreenWidth());
    DeviceManager::sharedInstance().setScreenHeight(ScreenHeight());
    // Two thirds of the 375 width. Worked out afresh in landscape it would be about 444.7, so 250
    // shows that the stored value was kept.
    EXPECT_EQ(ListingTable::Header::ImageHeight.value(), 250); // kept
    EXPECT_EQ(List::RowHeight(), (375.0 - 44) / 2); // follows
    // 100 in from the landscape width: 667 - 100 = 567.
    EXPECT_EQ(PropertyCell::MinX(), 567);
    // Puts both the device and the manager back to portrait, because the suite is set up once and
    // later tests expect 375 x 667.
    platform::Device::current().setOrientation(platform::DeviceOrientation::portrait);
    DeviceManager::sharedInstance().setScreenWidth(ScreenWidth());
    DeviceManager::sharedInstance().setScreenHeight(ScreenHeight());
    EXPECT_EQ(List::RowHeight(), (667.0 - 44) / 2);
}

TEST_F(UIConstantsPhoneTest, FloatingAndSortButtons)
{
    EXPECT_EQ(FloatingButton::Radius, 18);
    EXPECT_EQ(SortButton::DistanceToTop, 23);
    EXPECT_EQ(FloatingButton::Width(), 318.75);
    // The width follows the frame passed in, not the screen: 0.85 × 320 = 272, centred at (320 -
    // 272) / 2 = 24. The height of 36 is twice the radius, and the centre lies at 5 + 18 = 23, the
    // DistanceToTop.
    EXPECT_EQ(SortButton::InitialFrame(QRectF(0, 0, 320, 500)), QRectF(24, 5, 272, 36));
    // Same place and size moved up by 72, two button heights, so its lower edge is at -67 + 36 =
    // -31, out of the frame.
    EXPECT_EQ(SortButton::FinalFrame(QRectF(0, 0, 320, 500)), QRectF(24, -67, 272, 36));
    EXPECT_EQ(SortButton::InitialFrame(QRectF(0, 0, 375, 500)), QRectF(28.125, 5, 318.75, 36));
    EXPECT_EQ(SortButton::FinalFrame(QRectF(0, 0, 375, 500)), QRectF(28.125, -67, 318.75, 36));

    // SetupForFrame() hands back a raw pointer, and the test takes ownership of the button here.
    std::unique_ptr<CircleButton> button(SortButton::SetupForFrame(QRectF(0, 0, 320, 500)));
    EXPECT_EQ(button->frame(), QRectF(24, 5, 272, 36));
    EXPECT_EQ(button->cornerRadius(), 18);
    EXPECT_EQ(button->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(button->iconColor(), QColor(Qt::white));
    // Circle buttons draw their ring unless told not to, so the sort button has its white ring.
    EXPECT_EQ(button->borderWidth(), 1);
    EXPECT_EQ(button->borderColor(), QColor(Qt::white));
    EXPECT_EQ(button->alpha(), 0.7);

    CircleButton bordered(QRectF(0, 0, 36, 36));
    FloatingButton::Setup(&bordered);
    EXPECT_EQ(bordered.borderWidth(), 1);
    EXPECT_EQ(bordered.borderColor(), QColor(Qt::white));
}

TEST_F(UIConstantsPhoneTest, ListingAndBuildingMetrics)
{
    EXPECT_DOUBLE_EQ(ListingTable::RowHeight::Area(375), 208);
    EXPECT_DOUBLE_EQ(BuildingTable::RowHeight::Area(375), 208);
    EXPECT_EQ(ListingTable::RowHeight::Parties(2, true), 400);
    EXPECT_EQ(ListingTable::RowHeight::Parties(1, false), 240);
    EXPECT_EQ(ListingTable::Header::Height.value(), 508);
    EXPECT_EQ(BuildingTable::Header::Height.value(), 538);
    EXPECT_EQ(BuildingTable::Footer::Height.value(), 46);
    // From two fields on the height is 55 + 22 per field: 55 + 44 = 99 and 55 + 66 = 121. Zero and
    // one field both stay at 55, so one field does not add its 22.
    for (const auto& [fields, height] : { std::pair { 0, 55.0 }, { 1, 55.0 }, { 2, 99.0 }, { 3, 121.0 } }) {
        SCOPED_TRACE(fields);
        EXPECT_DOUBLE_EQ(BuildingTable::RowHeight::ManagementAndContacts(Contact { fields }), height);
    }
    // Having both names is a case of its own, not a sum: a buyer alone adds 25 to the bare 50 and
    // a seller alone adds 35, which together would make 110.
    EXPECT_EQ(HistoricalTransactions::RowHeight(Sale { QString(), QStringLiteral("S") }), 100);
    EXPECT_EQ(HistoricalTransactions::RowHeight(Sale { QString(), std::nullopt }), 75); // empty still counts
    EXPECT_EQ(HistoricalTransactions::RowHeight(Sale { std::nullopt, QStringLiteral("S") }), 85);
    EXPECT_EQ(HistoricalTransactions::RowHeight(Sale {}), 50);
    EXPECT_EQ(Stations::MaxIconsPerRow(), 8);
    EXPECT_EQ(MyListings::Cell::Size.value(), QSizeF(375, 375));
    EXPECT_DOUBLE_EQ(MyListings::NewListing::Features::Cell::Width(), 375 / 3.5);
}

TEST_F(UIConstantsPhoneTest, FontsAreAbsentWhenTheFaceIsMissing)
{
    // Stops the test when the face is not there, since the next line dereferences the optional.
    ASSERT_TRUE(PropertyCell::Font::Price());
    EXPECT_EQ(PropertyCell::Font::Price()->pixelSize(), 17);
    EXPECT_EQ(MyListings::Cell::Font::Title()->pixelSize(), 15);
    // Affects the whole process. The font functions look the face up at the call, so they come
    // back empty straight away.
    UIFont::unregisterAllFaces();
    EXPECT_FALSE(PropertyCell::Font::Price());
    EXPECT_FALSE(MyListings::Cell::Font::Title());
    // Needed by later tests: the chat test dereferences a named font without checking it.
    UIFont::registerBundledFaces();
}

TEST_F(UIConstantsPhoneTest, SearchFormMetrics)
{
    using namespace SearchTable::Cell;
    // 82 plus 42 for each row: 82 + 42 = 124, 82 + 84 = 166, and 82 alone at zero rows.
    // PropertyType::Height(3) fits the same rule with 82 + 126 = 208.
    EXPECT_EQ(totalHeightForRows(1), 124);
    EXPECT_EQ(totalHeightForRows(2), 166);
    EXPECT_EQ(totalHeightForRows(0), 82); // no floor at zero rows
    EXPECT_EQ(PropertyType::Height(3), 208);
    EXPECT_EQ(LocationSearch::tagContainerInitialViewHeight.value(), 123);
    EXPECT_EQ(MinMax::minMaxPriceHeight, 72);
    EXPECT_EQ(MinMax::minMaxDateHeight, 72);
    EXPECT_EQ(RangeSlider::height, 157);
    EXPECT_EQ(BrokerageVisibility::height(), 124);
    EXPECT_EQ(Resale::Height.value(), 124);
    EXPECT_EQ(TextSearch::Height(), 192);
    EXPECT_EQ(maxCellSize, QSizeF(150, 32));
    EXPECT_EQ(itemHeight, 32);
}

TEST_F(UIConstantsPhoneTest, ChatAndSharingMetrics)
{
    using namespace Chat::Cell;
    EXPECT_EQ(Bubble::EdgeInset(), 12);
    EXPECT_EQ(BottomConstraintHeight(false), 4);
    // An empty message still takes 21 here, and nothing at all when the first flag is set.
    EXPECT_EQ(Height(QString(), false, false, 375), 21);
    EXPECT_EQ(Height(QString(), true, false, 375), 0);

    const QString text = QStringLiteral("A message long enough to wrap onto a second line inside the bubble.");
    const QFont font = *UIFont::named(QStringLiteral("GloberAdjusted-Book"), 14);
    // Measured instead of written as a number, because it depends on the font. The width of 253.25
    // must match the text width of a bubble on a 375-point screen, or the lines could wrap
    // differently; the huge height leaves wrapping to the width alone.
    const double textHeight
        = platform::TextMeasure::boundingRect(text, font, QSizeF(253.25, 1e9), platform::UsesLineFragmentOrigin)
              .height();
    // 37 is the 21 that an empty message takes plus 16 that comes with the text; with both flags
    // set just the 16 is left.
    EXPECT_DOUBLE_EQ(Height(text, false, false, 375), 37 + textHeight);
    EXPECT_DOUBLE_EQ(Height(text, true, true, 375), 16 + textHeight);

    EXPECT_EQ(SharingView::CollectionView::MaxCellsPerWidth.value(), 8);
    // Worked out from the screen's 667 height, not its width: (667 - 40 - 20 - 70) / 8 = 67.125.
    // The cell height adds 40 to that.
    EXPECT_DOUBLE_EQ(SharingView::CollectionView::Cell::Width.value(), 67.125);
    EXPECT_DOUBLE_EQ(SharingView::CollectionView::Cell::Height.value(), 107.125);
}
