/*
 * Pins the tablet branch of the layout metrics for a 1024 x 768 landscape screen: bar, panes,
 * modals and the values that differ from the phone's. The suite configures and turns the shared
 * device, then resets the device manager, and the tests only read after that. Many numbers are
 * fractions of the screen or of another metric, so they are compared within 1e-9, rectangles
 * through expectRect().
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstants.h"

#include "platform/ui/Device.h"

#include <gtest/gtest.h>

using namespace UIConstants;

namespace {

// A 1024 x 768 tablet in landscape with a 20-point status bar, set before any metric is read.
class UIConstantsTabletTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::DeviceProfile profile = platform::DeviceProfile::tablet();
        profile.portraitSize = QSizeF(768, 1024);
        profile.hasNotch = false;
        platform::Device::configure(profile);
        // The profile is given in portrait, so the turn is what makes the screen 1024 wide. It has
        // to come before the reset, which measures the screen as it then stands.
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
        // The device manager keeps the screen it measured last: an earlier suite of the process may have shown another.
        DeviceManager::sharedInstance().reset();
    }
};

// Stored frames are passed straight in and convert to QRectF; comparing side by side also shows
// which one is off.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

TEST_F(UIConstantsTabletTest, ShellAndPanes)
{
    ASSERT_FALSE(DeviceManager::sharedInstance().iPhone());
    ASSERT_EQ(DeviceManager::sharedInstance().statusBarHeight(), 20);
    // 0.06 of the height below the status bar: 0.06 × (768 - 20) = 44.88. The icon is 0.7 of that,
    // 31.416.
    EXPECT_NEAR(iPad::Bar::Height, 44.88, 1e-9);
    EXPECT_NEAR(iPad::Bar::Icon::Diameter, 31.416, 1e-9);
    expectRect(iPad::Bar::Icon::Frame, QRectF(0, 0, 31.416, 31.416));
    EXPECT_NEAR(iPad::Inspector::Width, 317.44, 1e-9);
    // What the status bar and the bar leave: 768 - 20 - 44.88 = 703.12. Analytics takes half of
    // it, 351.56, and the 1024 - 317.44 = 706.56 beside the inspector.
    EXPECT_NEAR(iPad::Inspector::Height, 703.12, 1e-9);
    EXPECT_NEAR(iPad::Analytics::Width, 706.56, 1e-9);
    EXPECT_NEAR(iPad::Map::Width, 706.56, 1e-9);
    EXPECT_NEAR(iPad::Analytics::Height, 351.56, 1e-9);
    expectRect(iPad::HUD::Frame, QRectF(307.2, 179.2, 409.6, 409.6));
}

TEST_F(UIConstantsTabletTest, Modals)
{
    expectRect(iPad::Modal::Standard::Frame, QRectF(307.2, 192, 409.6, 384));
    // A square of 0.7 × 768 = 537.6, centred: (1024 - 537.6) / 2 = 243.2 and (768 - 537.6) / 2 =
    // 115.2.
    expectRect(iPad::Modal::AddressSearch::Frame, QRectF(243.2, 115.2, 537.6, 537.6));
    expectRect(iPad::Modal::Search::Frame, QRectF(317.44, 115.2, 389.12, 537.6));
    const QRectF keyboard(0, 370, 1024, 398);
    // Too tall for the 370 points above the keyboard, so it shrinks to leave 23.04 at top and
    // bottom: 370 - 46.08 = 323.92. Its x and width stay.
    expectRect(iPad::Modal::KeyboardAdjustedFrame(iPad::Modal::Search::Frame, keyboard),
        QRectF(317.44, 23.04, 389.12, 323.92));
    // A short modal keeps its height and is only re-centred above the keyboard.
    const QRectF datePicker = iPad::Modal::DatePicker::Frame;
    EXPECT_NEAR(datePicker.height(), 307.2, 1e-9);
    // 307.2 fits under the 323.92 limit, so just y changes: (370 - 307.2) / 2 = 31.4.
    expectRect(iPad::Modal::KeyboardAdjustedFrame(datePicker, keyboard),
        QRectF(datePicker.x(), 31.4, datePicker.width(), 307.2));
    expectRect(iPad::Modal::BorderFrame::Outer(QRectF(10, 20, 100, 50)), QRectF());
    expectRect(iPad::Modal::BorderFrame::Middle(QRectF(10, 20, 100, 50)), QRectF());
    // Half a point outside the frame on each side, so the width and height grow by 1; the other
    // two borders give an empty rectangle.
    expectRect(iPad::Modal::BorderFrame::Inner(QRectF(10, 20, 100, 50)), QRectF(9.5, 19.5, 101, 51));
}

TEST_F(UIConstantsTabletTest, DeviceBranches)
{
    // Here 317.44, the inspector's width, takes the place that the screen width has on the phone;
    // the image height and MinX below use it too.
    EXPECT_NEAR(FloatingButton::Width(), 0.85 * 317.44, 1e-9);
    EXPECT_EQ(Stations::MaxIconsPerRow(), 7);
    EXPECT_NEAR(ListingTable::Header::ImageHeight, 2 * 317.44 / 3, 1e-9);
    EXPECT_NEAR(List::RowHeight(), 703.12 / 3, 1e-9);
    EXPECT_NEAR(PropertyCell::MinX(), 217.44, 1e-9);
    EXPECT_NEAR(MyListings::Cell::Width(), 1024 / 3.1, 1e-9);
    EXPECT_NEAR(MyListings::NewListing::Features::Cell::Width(), 0.7 * 1024 / 9, 1e-9);
    EXPECT_EQ(Chat::Cell::Bubble::EdgeInset(), 42);
    EXPECT_EQ(Chat::Cell::BottomConstraintHeight(false), 19);
    EXPECT_EQ(Chat::Cell::BottomConstraintHeight(true), 4);
    // The sharing grid sizes itself from the screen's height: 768 gives 9 cells.
    EXPECT_EQ(SharingView::CollectionView::MaxCellsPerWidth.value(), 9);
    // The same sum as on the phone, with 80 in place of 70 for nine cells instead of eight.
    EXPECT_NEAR(SharingView::CollectionView::Cell::Width, (768.0 - 40 - 20 - 80) / 9, 1e-9);
}
