// The calculator cell made for an analytics pane, in a test host that owns the figures, and the two
// analytics screens reserved for a listing and a building.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"
#include "Veltmoor/Calculator/MortgageCalculatorMonthlyCollectionViewCell.h"
#include "Veltmoor/Calculator/PropertyAnalyticsCalculatorCell.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/charts/PieChartView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Row = PropertyCalculatorController::MortgageRow;

// Owns the calculator's figures as an analytics pane would: a listing at 1,000,000 at the defaults.
struct Host : PropertyCalculatorController
{
    Host()
    {
        propertySalePrice = 1'000'000;
        propertyOfferPriceMinValue = 300'000;
        propertyOfferPriceMaxValue = 1'500'000;
        propertyDownPayment = 200'000;
    }
};

class EmbeddedCalculator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
        fixture->screen->show(); // clicks reach shown views only
        root = new platform::ViewController;
        fixture->show(root);
    }
    void TearDown() override
    {
        fixture.reset();
        DeviceManager::sharedInstance().reset();
    }
    PropertyAnalyticsCalculatorCell* place(PropertyCalculatorController* owner, const QSizeF& size = { 800, 400 })
    {
        auto* cell = new PropertyAnalyticsCalculatorCell(root->view());
        cell->delegate = owner;
        cell->setFrame(QRectF(QPointF(0, 0), size));
        cell->show();
        cell->sliderTableView->reloadData();
        cell->chartCollectionView->reloadData();
        testsupport::settle();
        return cell;
    }
    static CalculatorSliderTableViewCell* row(PropertyAnalyticsCalculatorCell* cell, Row which)
    {
        return dynamic_cast<CalculatorSliderTableViewCell*>(cell->sliderTableView->cellForRow({ 0, int(which) }));
    }
    static MortgageCalculatorMonthlyCollectionViewCell* page(PropertyAnalyticsCalculatorCell* cell, int item)
    {
        return dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(cell->chartCollectionView->cellForItem({ 0, item }));
    }

    std::unique_ptr<uitest::ScreenFixture> fixture;
    platform::ViewController* root = nullptr;
};

} // namespace

TEST_F(EmbeddedCalculator, ShowsTheHostsFiguresAndWritesEveryMoveBack)
{
    Host host;
    PropertyAnalyticsCalculatorCell* cell = place(&host);
    const QStringList subtitles = { "$1,000,000", "20% ($200,000)", "30 years", "4.75%" };
    // The rows are taller than a quarter of this cell: the last one is scrolled to.
    for (int i = 0; i < 4; ++i) {
        cell->sliderTableView->scrollToRow({ 0, i }, platform::TableView::ScrollPosition::none, false);
        testsupport::settle();
        ASSERT_TRUE(row(cell, Row(i))) << i;
        EXPECT_EQ(row(cell, Row(i))->cellSubtitleLabel->text(), subtitles.at(i));
        // A quarter of the analytics height, whatever the cell's.
        EXPECT_EQ(cell->heightForRow(cell->sliderTableView, { 0, i }), UIConstants::iPad::Analytics::Height.value() / 4);
    }
    cell->sliderTableView->setContentOffset(QPointF(0, 0));
    testsupport::settle();
    // Pages of half the cell; the phone's page layout on the tablet too.
    EXPECT_EQ(cell->sizeForItem(cell->chartCollectionView, nullptr, { 0, 0 }), QSizeF(400, 400));
    MortgageCalculatorMonthlyCollectionViewCell* monthly = page(cell, 0);
    ASSERT_TRUE(monthly);
    EXPECT_FALSE(monthly->tabletLayout());
    EXPECT_EQ(monthly->mortgageAmountLabel->text(), "$800,000");
    EXPECT_EQ(monthly->monthlyMortgageLabel->text(), "$4,173");
    EXPECT_EQ(host.mortgageAmount, 800'000.0f);
    testsupport::settle();
    // The indicator names the page in view, not one that was laid out before the cell had its size.
    EXPECT_EQ(cell->pageControl->currentPage(), 0);
    ASSERT_TRUE(cell->grab().save(testsupport::galleryFolder() + QStringLiteral("calculator-embedded-tablet.png")));

    // A move through the window writes the new values into the host before the page is redrawn, unanimated.
    const int animations = monthly->chartView->lastAnimation().count;
    platform::Slider* price = row(cell, Row::salePrice)->cellSlider;
    uitest::drag(price, price->thumbRect().center(), QPointF(price->trackRect().right() + 20, price->thumbRect().center().y()));
    testsupport::settle();
    EXPECT_EQ(host.propertySalePrice, 1'500'000.0f);
    EXPECT_EQ(host.propertyDownPayment, 300'000.0f);
    EXPECT_EQ(host.mortgageAmount, 1'200'000.0f);
    EXPECT_EQ(row(cell, Row::downPayment)->cellSubtitleLabel->text(), "20% ($300,000)");
    EXPECT_EQ(monthly->mortgageAmountLabel->text(), "$1,200,000");
    EXPECT_EQ(monthly->chartView->lastAnimation().count, animations);
    // The bounds, the fee and the tax stay the host's.
    EXPECT_EQ(host.propertyOfferPriceMaxValue, 1'500'000.0f);

    // The second page scrolled in: drawn with animation, the indicator on it as it appears, the chart overall.
    cell->chartCollectionView->setContentOffset(QPointF(400, 0));
    testsupport::settle();
    MortgageCalculatorMonthlyCollectionViewCell* lifetime = page(cell, 1);
    ASSERT_TRUE(lifetime);
    EXPECT_EQ(cell->pageControl->currentPage(), 1);
    EXPECT_EQ(cell->currentVisibleChart, PropertyAnalyticsCalculatorCell::VisibleChart::overall);
    EXPECT_GE(lifetime->chartView->lastAnimation().count, 1);
    EXPECT_EQ(lifetime->mortgagePaymentTitleLabel->text(), "PRINCIPAL");
}

// A click on the second dot brings the lifetime page, as a drag does.
TEST_F(EmbeddedCalculator, AClickOnADotTurnsThePages)
{
    Host host;
    PropertyAnalyticsCalculatorCell* cell = place(&host);
    const double width = cell->chartCollectionView->bounds().width();
    ASSERT_GT(width, 0);
    uitest::click(cell->pageControl, cell->pageControl->dotRect(1).center());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return cell->chartCollectionView->contentOffset().x() == width;
    })) << "offset " << cell->chartCollectionView->contentOffset().x();
    ASSERT_TRUE(page(cell, 1));
    EXPECT_EQ(cell->pageControl->currentPage(), 1);
    EXPECT_EQ(page(cell, 1)->mortgagePaymentTitleLabel->text(), "PRINCIPAL");
}

TEST_F(EmbeddedCalculator, WithoutAHostItShowsEmptyRowsAndPagesAndIgnoresSliders)
{
    PropertyAnalyticsCalculatorCell* cell = place(nullptr);
    EXPECT_FALSE(row(cell, Row::salePrice));
    EXPECT_FALSE(page(cell, 0));
    ASSERT_TRUE(cell->sliderTableView->cellForRow({ 0, 0 }));
    ASSERT_TRUE(cell->chartCollectionView->cellForItem({ 0, 0 }));
    // A slider row put in by hand moves without effect.
    Host host;
    cell->delegate = &host;
    cell->sliderTableView->reloadData();
    testsupport::settle();
    ASSERT_TRUE(row(cell, Row::term));
    cell->delegate = nullptr;
    row(cell, Row::term)->cellSlider->setValue(0.3f);
    cell->handleSliderValueChanged(row(cell, Row::term)->cellSlider);
    cell->updateCalculatorModelValues();
    EXPECT_EQ(host.propertyTerm, 30);
}

TEST_F(EmbeddedCalculator, TheAnalyticsScreensHaveTwoBlankPagesAndNothing)
{
    PropertyAnalyticsViewController* screen = Storyboard::Instantiate::PropertyAnalyticsVC();
    ASSERT_TRUE(screen);
    root->addChild(screen);
    screen->view()->setParent(root->view());
    screen->view()->setFrame(QRectF(0, 0, 1000, 500));
    screen->view()->show();
    screen->didMove(root);
    testsupport::settle();
    ASSERT_TRUE(screen->collectionView);
    EXPECT_EQ(screen->collectionView->numberOfItems(0), 2);
    EXPECT_EQ(screen->sizeForItem(screen->collectionView, nullptr, { 0, 0 }), QSizeF(900, 450));
    for (platform::CollectionViewCell* page : screen->collectionView->visibleCells())
        EXPECT_TRUE(page->contentView()->children().isEmpty());

    // A scene of another class under the name gives nothing.
    platform::SceneRegistry::shared().registerScene(QStringLiteral("Property"),
        Constants::ViewControllerIdentifiers::PropertyAnalyticsViewController,
        [] { return new platform::ViewController; });
    EXPECT_FALSE(Storyboard::Instantiate::PropertyAnalyticsVC());
    platform::SceneRegistry::shared().clear();

    BuildingAnalyticsViewController building;
    EXPECT_TRUE(building.view());
}
