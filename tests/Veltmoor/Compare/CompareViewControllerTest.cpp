// The quick compare: its columns on the phone and the tablet, the column's rows, the paging layout,
// removing a column by a swipe through the window, the empty state, opening a listing, closing, the
// badge, and the way to it from the account panel after two listings were added from their detail
// screens against the stand-in.
#include "Veltmoor/Compare/CompareViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "platform/ui/Label.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Compare/CompareCell.h"
#include "Veltmoor/Compare/CompareCollectionViewControllerLayout.h"
#include "Veltmoor/Compare/CompareIcon.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareToggle.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/FileLocations.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeGestureRecognizer.h"

#include "support/DetailScreenTestBase.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include "support/ScreenStands.h"

namespace {

using platform::IndexPath;

// A tablet shell that records what the compare screen asks of it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        properties.append({ property, NavigationManager::sharedInstance().currentState().singleEntityView });
    }
    void updateInterfaceForDefaultState(InterfaceState&, bool, bool) override { ++defaultStates; }

    QList<std::pair<std::shared_ptr<Property>, bool>> properties;
    int defaultStates = 0;
};

// The shell's history as the tablet has it when the compare screen is open over a listing: home, then
// one state more, so going home has somewhere to go.
void stackOneStateOverHome(RecordingShell& shell)
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    navigation.setContainer(&shell);
    navigation.setupDefaultState();
    navigation.willNavigateToProperty(std::make_shared<Property>(QJsonObject { { "id", "60" } }), true);
    shell.properties.clear();
}

// Chooses the alert's button of that (upper-cased) title as a tap on it does: the alert closes,
// then the button's handler runs.
void choose(AlertController* alert, const QString& title)
{
    ASSERT_TRUE(alert);
    for (const auto& action : alert->actions()) {
        if (action->title().value_or(QString()).toUpper() == title) {
            alert->platform::ViewController::dismiss(false, [action] {
                if (action->handler())
                    action->handler()(*action);
            });
            testsupport::settle({ .events = false, .passes = 4 });
            return;
        }
    }
    FAIL() << "no action " << title.toStdString();
}

std::shared_ptr<Property> listing(const QString& id, const std::function<void(Property&)>& set = {})
{
    auto p = std::make_shared<Property>(QJsonObject { { "id", id } });
    p->address = QStringLiteral("%1 West 21st Street").arg(id);
    p->neighborhood = QStringLiteral("Chelsea");
    p->price = platform::Decimal(1250000);
    p->monthlyPayment = platform::Decimal(4800);
    p->beds = 2;
    p->baths = 2;
    p->sqft = 1100;
    p->propertyTypeCode = 100;
    p->propertyType = QStringLiteral("Condo");
    if (set)
        set(*p);
    return p;
}

class CompareScreen : public detailtest::DetailScreenTestBase
{
protected:
    void SetUp() override
    {
        DetailScreenTestBase::SetUp();
        platform::FileLocations::setRoot(documents.path());
        platform::PreferenceStore::resetStandard();
        testsupport::markFirstTimeToursShown();
        CompareManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        NavigationManager::sharedInstance().cleanup();
        CompareManager::resetSharedForTesting();
        platform::FileLocations::setRoot({});
        DetailScreenTestBase::TearDown();
    }

    // Puts the listings on the list, the first one added last (so it shows first), and reads the
    // list anew as a launch would.
    static void fill(const QList<std::shared_ptr<Property>>& listings)
    {
        for (auto it = listings.crbegin(); it != listings.crend(); ++it) {
            (*it)->toCompare = true;
            ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(*it));
        }
        CompareManager::resetSharedForTesting();
    }
    // The compare screen on the storyboard's navigation stack, presented over an empty screen.
    CompareViewController* open(bool tablet = false)
    {
        navigation.reset();
        fixture.reset();
        const platform::DeviceProfile profile
            = tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        useDevice(profile);
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
        fixture->screen->show();
        platform::NavigationController* stack = Storyboard::Instantiate::Compare::NavigationVC();
        EXPECT_TRUE(stack);
        if (!stack)
            return nullptr;
        root->present(stack, false);
        testsupport::settle();
        return qobject_cast<CompareViewController*>(stack->viewControllers().value(0));
    }
    static QList<CompareCell*> columns(CompareViewController* screen)
    {
        QList<CompareCell*> out;
        for (platform::CollectionViewCell* cell : screen->collectionView()->visibleCells()) {
            if (auto* column = qobject_cast<CompareCell*>(cell); column && column->isVisible())
                out << column;
        }
        std::sort(
            out.begin(), out.end(), [](CompareCell* a, CompareCell* b) { return a->frame().x() < b->frame().x(); });
        return out;
    }
    static CompareCell* column(CompareViewController* screen, int item)
    {
        return qobject_cast<CompareCell*>(screen->collectionView()->cellForItem(IndexPath(0, item)));
    }
    static AlertController* shownAlert(CompareViewController* screen)
    {
        return qobject_cast<AlertController*>(screen->presentedViewController());
    }
    // A quick stroke up the column, through the window.
    static void swipeUp(CompareCell* cell)
    {
        const QPointF centre = QRectF(cell->rect()).center();
        uitest::drag(cell, centre + QPointF(0, 100), centre - QPointF(0, 60), 6, 12);
        testsupport::settle();
    }
    static bool emptyShown(CompareViewController* screen)
    {
        return screen->emptyScreen && screen->emptyScreen->isVisible();
    }
    void save(CompareViewController* screen, const QString& name)
    {
        testsupport::saveToGallery(
            screen->viewWindow() ? static_cast<QWidget*>(fixture->screen.get()) : screen->view(), name);
    }
    static QString device(bool tablet) { return tablet ? QStringLiteral("tablet") : QStringLiteral("phone"); }

    testsupport::TempDir documents;
};

// Three listings of different statuses, one without a monthly payment: one column each, newest first,
// two per width on the phone and six on the tablet, the last divider flush.
TEST_F(CompareScreen, ColumnsFillTheWidthNewestFirst)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(device(tablet).toStdString());
        CompareManager::sharedManager().purgeCompareCacheFromDisk();
        fill({ listing("31", [](Property& p) { p.statusCode = ListingStatusCode::active; }),
            listing("32",
                [](Property& p) {
                    p.statusCode = ListingStatusCode::underContract;
                    p.monthlyPayment.reset();
                }),
            listing("33", [](Property& p) { p.statusCode = ListingStatusCode::sold; }) });
        CompareViewController* screen = open(tablet);
        ASSERT_TRUE(screen);
        EXPECT_EQ(OnboardingProcessManager::sharedManager().compareViewController.data(), screen);
        EXPECT_TRUE(OnboardingProcessManager::sharedManager().readyScreens().contains(screen));
        ASSERT_EQ(screen->properties.size(), 3);
        EXPECT_EQ(screen->collectionView()->numberOfItems(0), 3);
        // Two fill the phone's width (the third waits beside them), six the tablet's.
        QList<CompareCell*> shown = columns(screen);
        ASSERT_EQ(shown.size(), tablet ? 3 : 2);
        const QRectF collection = screen->collectionView()->bounds();
        for (int i = 0; i < shown.size(); ++i) {
            // On whole pixels.
            EXPECT_NEAR(shown[i]->frame().width(), collection.width() / (tablet ? 6 : 2), 1);
            EXPECT_NEAR(shown[i]->frame().height(), collection.height(), 1);
            EXPECT_EQ(shown[i]->addressLabel->text(), QStringLiteral("%1 WEST 21ST STREET").arg(31 + i));
        }
        EXPECT_FALSE(shown[0]->selvoPriceContainerView->isHidden());
        EXPECT_TRUE(shown[1]->selvoPriceContainerView->isHidden());
        EXPECT_EQ(shown[0]->rightDividerTrailingContraint->constant(), -1);
        EXPECT_EQ(shown[1]->rightDividerTrailingContraint->constant(), -1);
        CompareCell* last = qobject_cast<CompareCell*>(screen->cellForItem(screen->collectionView(), IndexPath(0, 2)));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->rightDividerTrailingContraint->constant(), 0);
        EXPECT_FALSE(emptyShown(screen));
        save(screen, QStringLiteral("compare-%1.png").arg(device(tablet)));
        if (tablet) {
            // The prompt over the tablet's columns (the phone's comes with the removal below).
            swipeUp(columns(screen).first());
            AlertController* prompt = shownAlert(screen);
            ASSERT_TRUE(prompt);
            EXPECT_EQ(screentest::upperTitle(prompt), "REMOVE PROPERTY?");
            save(screen, "compare-remove-prompt-tablet.png");
            choose(prompt, "CANCEL");
            EXPECT_EQ(screen->properties.size(), 3);
        }
        // A reused column carries exactly one swipe recogniser, however often it is configured.
        for (int round = 0; round < 3; ++round)
            screen->collectionView()->reloadData();
        for (CompareCell* cell : columns(screen)) {
            const QList<platform::GestureRecognizer*> recognizers = cell->gestureRecognizers();
            ASSERT_EQ(recognizers.size(), 1);
            auto* swipe = qobject_cast<platform::SwipeGestureRecognizer*>(recognizers.first());
            ASSERT_TRUE(swipe);
            EXPECT_EQ(swipe->direction(), int(platform::SwipeGestureRecognizer::up));
        }
        // An item the list no longer has gets an empty plain cell.
        EXPECT_EQ(screen->cellForItem(screen->collectionView(), IndexPath(0, 3)), nullptr);
    }
}

// The column's rows, including a column reused for a listing that lacks what the one before had.
TEST_F(CompareScreen, TheColumnsRows)
{
    const QColor black = CompareCell::valueColor();
    const QColor gray = CompareCell::naColor();
    const QImage check = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Checkmark).value();
    const QImage cross = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::X).value();
    struct Case
    {
        const char* name;
        std::function<void(Property&)> set;
        std::function<void(CompareCell&)> check;
    };
    const QList<Case> cases {
        { "no area: NA in gray; 1234 with a separator", [](Property& p) { p.sqft.reset(); },
            [&](CompareCell& c) {
                EXPECT_EQ(c.sqFtLabel->text(), "NA");
                EXPECT_EQ(c.sqFtLabel->textColor(), gray);
            } },
        { "area 1234", [](Property& p) { p.sqft = 1234; },
            [&](CompareCell& c) {
                EXPECT_EQ(c.sqFtLabel->text(), "1,234");
                EXPECT_EQ(c.sqFtLabel->textColor(), black);
            } },
        { "baths 2.5", [](Property& p) { p.baths = 2.5; },
            [](CompareCell& c) { EXPECT_EQ(c.bathroomsLabel->text(), "2½"); } },
        { "baths 1.75", [](Property& p) { p.baths = 1.75; },
            [](CompareCell& c) { EXPECT_EQ(c.bathroomsLabel->text(), "1¾"); } },
        { "baths 1.25", [](Property& p) { p.baths = 1.25; },
            [](CompareCell& c) { EXPECT_EQ(c.bathroomsLabel->text(), "1¼"); } },
        { "baths 2.0", [](Property& p) { p.baths = 2.0; },
            [](CompareCell& c) { EXPECT_EQ(c.bathroomsLabel->text(), "2"); } },
        { "baths 0", [](Property& p) { p.baths = 0; },
            [&](CompareCell& c) {
                EXPECT_EQ(c.bathroomsLabel->text(), "NA");
                EXPECT_EQ(c.bathroomsLabel->textColor(), gray);
            } },
        { "no baths, no beds: NA, never the previous column's text",
            [](Property& p) {
                p.baths.reset();
                p.beds.reset();
            },
            [&](CompareCell& c) {
                EXPECT_EQ(c.bathroomsLabel->text(), "NA");
                EXPECT_EQ(c.bedroomsLabel->text(), "NA");
                EXPECT_EQ(c.bedroomsLabel->textColor(), gray);
            } },
        { "0 beds of type 100: Studio in black", [](Property& p) { p.beds = 0; },
            [&](CompareCell& c) {
                EXPECT_EQ(c.bedroomsLabel->text(), "Studio");
                EXPECT_EQ(c.bedroomsLabel->textColor(), black);
            } },
        { "0 beds of a townhouse 580: NA",
            [](Property& p) {
                p.beds = 0;
                p.propertyTypeCode = 580;
            },
            [&](CompareCell& c) {
                EXPECT_EQ(c.bedroomsLabel->text(), "NA");
                EXPECT_EQ(c.bedroomsLabel->textColor(), gray);
            } },
        { "0 beds of a townhouse 560: NA",
            [](Property& p) {
                p.beds = 0;
                p.propertyTypeCode = 560;
            },
            [](CompareCell& c) { EXPECT_EQ(c.bedroomsLabel->text(), "NA"); } },
        { "0 beds without a type code: NA",
            [](Property& p) {
                p.beds = 0;
                p.propertyTypeCode.reset();
            },
            [](CompareCell& c) { EXPECT_EQ(c.bedroomsLabel->text(), "NA"); } },
        { "3 beds", [](Property& p) { p.beds = 3; },
            [&](CompareCell& c) {
                EXPECT_EQ(c.bedroomsLabel->text(), "3");
                EXPECT_EQ(c.bedroomsLabel->textColor(), black);
            } },
        { "monthly 0 or below hides its row", [](Property& p) { p.monthlyPayment = platform::Decimal(0); },
            [](CompareCell& c) { EXPECT_TRUE(c.selvoPriceContainerView->isHidden()); } },
        { "monthly below 0", [](Property& p) { p.monthlyPayment = platform::Decimal(-5); },
            [](CompareCell& c) { EXPECT_TRUE(c.selvoPriceContainerView->isHidden()); } },
        { "monthly 2,500 shows short", [](Property& p) { p.monthlyPayment = platform::Decimal(2500); },
            [](CompareCell& c) {
                EXPECT_FALSE(c.selvoPriceContainerView->isHidden());
                EXPECT_EQ(c.monthlyPriceLabel->text(), "$2,500");
            } },
        { "short asking prices", [](Property& p) { p.price = platform::Decimal(1250000); },
            [](CompareCell& c) { EXPECT_EQ(c.askingPriceLabel->text(), "$1.25M"); } },
        { "no price", [](Property& p) { p.price = platform::Decimal(0); },
            [](CompareCell& c) { EXPECT_EQ(c.askingPriceLabel->text(), "NA"); } },
        { "pets unknown: cross; all four amenities: checks",
            [](Property& p) {
                p.buildingDoorman = p.buildingElevator = p.buildingGym = true;
                p.buildingPets.reset();
            },
            [&](CompareCell& c) {
                EXPECT_EQ(c.petsImageView->image(), cross);
                EXPECT_EQ(c.doormanImageView->image(), check);
                EXPECT_EQ(c.elevatorImageView->image(), check);
                EXPECT_EQ(c.gymImageView->image(), check);
            } },
        { "all four",
            [](Property& p) {
                p.buildingDoorman = p.buildingElevator = p.buildingGym = true;
                p.buildingPets = true;
            },
            [&](CompareCell& c) { EXPECT_EQ(c.petsImageView->image(), check); } },
        { "active: no ribbon", [](Property& p) { p.statusCode = ListingStatusCode::active; },
            [](CompareCell& c) {
                EXPECT_TRUE(c.ribbonImageView->image().isNull());
                EXPECT_EQ(c.ribbonImageView->accessibilityIdentifier(), "");
            } },
        { "accepted offer: no ribbon", [](Property& p) { p.statusCode = ListingStatusCode::acceptedOffer; },
            [](CompareCell& c) { EXPECT_TRUE(c.ribbonImageView->image().isNull()); } },
        { "expired: the POM ribbon", [](Property& p) { p.statusCode = ListingStatusCode::expired; },
            [](CompareCell& c) {
                EXPECT_EQ(c.ribbonImageView->image(), UIImage::fromStatus(UIImage::StatusBanner::POM).value());
                EXPECT_EQ(c.ribbonImageView->accessibilityIdentifier(), "POMBanner");
            } },
        { "under contract", [](Property& p) { p.statusCode = ListingStatusCode::underContract; },
            [](CompareCell& c) { EXPECT_EQ(c.ribbonImageView->accessibilityIdentifier(), "InContractBanner"); } },
        { "sold", [](Property& p) { p.statusCode = ListingStatusCode::sold; },
            [](CompareCell& c) { EXPECT_EQ(c.ribbonImageView->accessibilityIdentifier(), "SoldBanner"); } },
        { "no neighborhood, no address, no photo, no type",
            [](Property& p) {
                p.neighborhood.reset();
                p.address.reset();
                p.mainImgURL.reset();
                p.propertyType.reset();
            },
            [](CompareCell& c) {
                EXPECT_EQ(c.nhLabel->text(), "");
                EXPECT_EQ(UILabelExtension::superscriptedText(c.addressLabel).value_or(QString()), "");
                EXPECT_EQ(c.typeLabel->text(), "");
                EXPECT_FALSE(c.propertyImageView->image().isNull()); // the placeholder
            } },
    };
    CompareCell cell;
    cell.resize(195, 700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The column showed a full listing before: nothing of it may stay.
        cell.displayContentFromProperty(*listing("1", [](Property& p) {
            p.monthlyPayment = platform::Decimal(9999);
            p.buildingDoorman = p.buildingElevator = p.buildingGym = true;
            p.buildingPets = true;
            p.statusCode = ListingStatusCode::sold;
        }));
        cell.displayContentFromProperty(*listing("2", c.set));
        c.check(cell);
    }

    // The columns' states side by side, for a look.
    fill({ listing("41",
               [](Property& p) {
                   p.sqft.reset();
                   p.baths.reset();
                   p.statusCode = ListingStatusCode::expired;
               }),
        listing("42",
            [](Property& p) {
                p.beds = 0;
                p.baths = 1.5;
                p.statusCode = ListingStatusCode::underContract;
                p.buildingDoorman = true;
            }),
        listing("43",
            [](Property& p) {
                p.beds = 0;
                p.propertyTypeCode = 580;
                p.propertyType = "Townhouse";
                p.baths = 2.75;
                p.statusCode = ListingStatusCode::sold;
                p.buildingGym = true;
                p.buildingPets = true;
            }),
        listing("44",
            [](Property& p) {
                p.monthlyPayment.reset();
                p.statusCode = ListingStatusCode::rented;
                p.buildingElevator = true;
            }),
        listing("45",
            [](Property& p) {
                p.statusCode = ListingStatusCode::temporarilyOffMarket;
                p.address.reset();
                p.neighborhood.reset();
            }),
        listing("46", [](Property& p) {
            p.statusCode = ListingStatusCode::lead;
            p.baths = 1.25;
            p.buildingDoorman = p.buildingElevator = p.buildingGym = true;
            p.buildingPets = true;
        }) });
    for (bool tablet : { false, true }) {
        CompareViewController* screen = open(tablet);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->properties.size(), 6);
        save(screen, QStringLiteral("compare-columns-%1.png").arg(device(tablet)));
    }
}

// The layout's resting offsets (a page is half the width) and the deleted column's way out.
TEST(CompareLayout, RestingOffsetsAndTheDisappearingColumn)
{
    struct Case
    {
        double offset, velocity, rest;
    };
    // A page of 160 points (a collection 320 wide).
    const QList<Case> cases {
        { 200, 0.5, 320 }, // a flick right from a quarter page on: the next page
        { 200, 0.2, 160 }, // slow: the nearest page
        { 240, 0.5, 320 }, // from half a page on: the nearest page, the same next one
        { 200, -0.5, 160 }, // a flick left: the boundary at or left of the offset
        { 320, 0.5, 320 }, // exactly on a boundary: stays
        { 240, 0, 320 }, // no velocity: nearest, halves to the right
        { 230, 0.3, 160 }, // at most 0.3 is no flick
        { 100, -0.4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.offset).arg(c.velocity).toStdString());
        EXPECT_DOUBLE_EQ(CompareCollectionViewControllerLayout::restingX(c.offset, c.velocity, 160, 0.3), c.rest);
    }

    uitest::ScreenFixture fixture;
    auto layoutOwned = std::make_unique<CompareCollectionViewControllerLayout>();
    CompareCollectionViewControllerLayout* layout = layoutOwned.get();
    struct Source : platform::CollectionViewDataSource, platform::CollectionViewDelegate
    {
        int count = 4;
        int numberOfItems(platform::CollectionView*, int) override { return count; }
        platform::CollectionViewCell* cellForItem(platform::CollectionView* v, const IndexPath& p) override
        {
            return v->dequeueReusableCell("c", p);
        }
        std::optional<QSizeF> sizeForItem(
            platform::CollectionView* v, platform::CollectionViewLayout*, const IndexPath&) override
        {
            return QSizeF(v->bounds().width() / 2, v->bounds().height());
        }
    } source;
    platform::CollectionView view(std::move(layoutOwned));
    view.registerCellClass<platform::CollectionViewCell>("c");
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setMinimumLineSpacing(0);
    view.setDataSource(&source);
    view.setDelegate(&source);
    view.setFrame(QRectF(0, 0, 320, 500));
    view.show();
    view.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(layout->pageWidth(), 160);
    EXPECT_DOUBLE_EQ(layout->flickVelocity(), 0.3);
    view.setContentOffset(QPointF(200, 0));
    EXPECT_EQ(layout->targetContentOffset(QPointF(999, 7), QPointF(0.5, 3)), QPointF(320, 7));

    // Two heights up, fully transparent: its bottom one height above its old top.
    const auto gone = layout->finalLayoutAttributesForDisappearingItem(IndexPath(0, 1));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->frame, QRectF(160, -1000, 160, 500));
    EXPECT_EQ(gone->alpha, 0);
    EXPECT_FALSE(layout->finalLayoutAttributesForDisappearingItem(IndexPath(0, 9)));

    // The collection runs it: the deleted cell slides there, then leaves.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    view.setContentOffset(QPointF(0, 0));
    view.layoutIfNeeded();
    platform::CollectionViewCell* second = view.cellForItem(IndexPath(0, 1));
    ASSERT_TRUE(second);
    source.count = 3;
    view.deleteItems({ IndexPath(0, 1) });
    platform::AnimationClock::advance(platform::CollectionViewDisappearingItems::disappearingItemSeconds * 500);
    // On its way: still shown, bound for the layout's final attributes.
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(platform::isAnimating(second, platform::AnimatableProperty::frame));
    EXPECT_TRUE(platform::isAnimating(second, platform::AnimatableProperty::alpha));
    EXPECT_EQ(second->frame(), QRectF(160, -1000, 160, 500));
    EXPECT_EQ(second->alpha(), 0);
    EXPECT_NE(view.cellForItem(IndexPath(0, 1)), second);
    platform::AnimationClock::advance(platform::CollectionViewDisappearingItems::disappearingItemSeconds * 1000);
    uitest::ScreenFixture::settle();
    EXPECT_FALSE(second->isVisible());
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

// A swipe up through the window asks; CANCEL keeps the column, REMOVE takes it off the list, its
// file and the screen, and the last one leaves the empty state.
TEST_F(CompareScreen, ASwipeUpRemovesAColumnAfterAsking)
{
    auto first = listing("51");
    auto second = listing("52");
    fill({ first, second });
    int notices = 0;
    const platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ToCompareCountChanged, [&](const platform::Notification&) { ++notices; });
    CompareViewController* screen = open();
    ASSERT_TRUE(screen);
    CompareCell* cell = column(screen, 0);
    ASSERT_TRUE(cell);
    swipeUp(cell);
    AlertController* alert = shownAlert(screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(screentest::upperTitle(alert), "REMOVE PROPERTY?");
    EXPECT_EQ(screentest::actionTitles(alert), (QStringList { "CANCEL", "REMOVE" }));
    save(screen, "compare-remove-prompt-phone.png");
    choose(alert, "CANCEL");
    testsupport::settle();
    EXPECT_EQ(screen->properties.size(), 2);
    EXPECT_TRUE(QFile::exists(CompareManager::filePath("51")));

    swipeUp(column(screen, 0));
    choose(shownAlert(screen), "REMOVE");
    testsupport::settle();
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(screen->properties.size(), 1);
    EXPECT_EQ(screen->properties.first()->objectId(), "52");
    EXPECT_TRUE(screen->properties.first()->toCompare);
    EXPECT_FALSE(QFile::exists(CompareManager::filePath("51")));
    EXPECT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 1);
    const QList<CompareCell*> left = columns(screen);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->addressLabel->text(), "52 WEST 21ST STREET");
    EXPECT_FALSE(emptyShown(screen));

    // A removal the list refuses (the file cannot be deleted) keeps the column and says so.
    ASSERT_TRUE(QFile::remove(CompareManager::filePath("52")));
    ASSERT_TRUE(QDir().mkpath(CompareManager::filePath("52") + "/in-the-way"));
    swipeUp(column(screen, 0));
    choose(shownAlert(screen), "REMOVE");
    testsupport::settle();
    alert = shownAlert(screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(screentest::upperTitle(alert), "COULD NOT REMOVE FROM QUICK COMPARE");
    EXPECT_EQ(alert->message().value_or(QString()).toUpper(), "PLEASE TRY AGAIN.");
    EXPECT_EQ(screen->properties.size(), 1);
    EXPECT_TRUE(screen->properties.first()->toCompare);
    EXPECT_EQ(columns(screen).size(), 1);
    choose(alert, "OK");
    QDir(CompareManager::filePath("52")).removeRecursively();

    // The last column: the empty state.
    swipeUp(column(screen, 0));
    choose(shownAlert(screen), "REMOVE");
    testsupport::settle();
    EXPECT_TRUE(screen->properties.isEmpty());
    EXPECT_TRUE(emptyShown(screen));
    EXPECT_EQ(notices, 2);
    // The screen still hears changes made elsewhere afterwards.
    ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(listing("53")));
    testsupport::settle();
    EXPECT_EQ(screen->properties.size(), 1);
    EXPECT_FALSE(emptyShown(screen));

    // A confirmation for a column that has gone meanwhile changes nothing.
    CompareCell* stale = column(screen, 0);
    ASSERT_TRUE(stale);
    swipeUp(stale);
    alert = shownAlert(screen);
    ASSERT_TRUE(alert);
    screen->toCompareCountChaged(); // a reload takes the cell away under the prompt
    CompareManager::sharedManager().setItemsInComparison({});
    screen->toCompareCountChaged();
    testsupport::settle();
    choose(alert, "REMOVE");
    testsupport::settle();
    EXPECT_TRUE(QFile::exists(CompareManager::filePath("53")));
}

// The empty state, a change made elsewhere, START SEARCHING and closing on both devices.
TEST_F(CompareScreen, TheEmptyStateAndClosing)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(device(tablet).toStdString());
        CompareManager::sharedManager().purgeCompareCacheFromDisk();
        RecordingShell shell;
        stackOneStateOverHome(shell);
        CompareViewController* screen = open(tablet);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(emptyShown(screen));
        EXPECT_EQ(screen->emptyScreen->titleLabel->text(), "Compare homes side-by-side");
        // The button takes its title a moment after the panel shows.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->emptyScreen->button->title(platform::ControlState::normal) == "START SEARCHING";
        }));
        EXPECT_GE(screen->emptyScreen->frame().top(), screen->collectionView()->frame().top());
        save(screen, QStringLiteral("compare-empty-%1.png").arg(device(tablet)));
        // Added elsewhere while shown.
        ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(listing("61")));
        testsupport::settle();
        EXPECT_FALSE(emptyShown(screen));
        EXPECT_EQ(columns(screen).size(), 1);
        CompareManager::sharedManager().removeItemFromItemsInComparison(listing("61"));
        testsupport::settle();
        ASSERT_TRUE(emptyShown(screen));
        // START SEARCHING closes the screen: a fade and no slide on the phone; the shell's default
        // state on the tablet (and, opened over a panel, the screen goes too).
        platform::Button* button = screen->emptyScreen->button;
        ASSERT_TRUE(button);
        uitest::click(button);
        testsupport::settle();
        EXPECT_EQ(shell.defaultStates, tablet ? 1 : 0);
        EXPECT_FALSE(root->presentedViewController());
        NavigationManager::sharedInstance().cleanup();
    }
}

// A tap on a column opens its listing: pushed on the phone, through the shell on the tablet.
TEST_F(CompareScreen, ATapOpensTheListing)
{
    fill({ listing("71"), listing("72") });
    CompareViewController* screen = open();
    ASSERT_TRUE(screen);
    uitest::click(column(screen, 1));
    testsupport::settle();
    auto* detail = qobject_cast<ListingTableViewController*>(screen->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property->objectId(), "72");

    RecordingShell shell;
    stackOneStateOverHome(shell);
    screen = open(true);
    ASSERT_TRUE(screen);
    uitest::click(column(screen, 0));
    testsupport::settle();
    ASSERT_EQ(shell.properties.size(), 1);
    EXPECT_EQ(shell.properties.first().first->objectId(), "71");
    EXPECT_TRUE(shell.properties.first().second);
    // The close button on the tablet: the shell's default state.
    screen->dismiss();
    EXPECT_EQ(shell.defaultStates, 1);
    NavigationManager::sharedInstance().cleanup();
}

// The badge: its label slides out of the icon's right edge wherever the icon sits, and back after
// the lift or a cancelled touch.
TEST_F(CompareScreen, TheBadgePopsBesideTheIcon)
{
    for (bool tablet : { false, true }) {
        fixture.reset();
        fixture = std::make_unique<uitest::ScreenFixture>(
            tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        auto* host = new platform::ViewController;
        fixture->show(host);
        fixture->screen->show();
        host->view()->setBackgroundColor(Qt::white);
        auto* icon = new CompareIcon(host->view());
        icon->setImage(UIImage::named("compare").value_or(QImage()));
        icon->setBackgroundColor(QColor(230, 230, 230));
        icon->setFrame(QRectF(120, 200, 40, 40));
        icon->tooltip = QStringLiteral("Quick compare");
        icon->setupViews();
        icon->show();
        EXPECT_EQ(icon->popLabel->frame(), QRectF());

        QTest::mousePress(uitest::windowHandleOf(icon), Qt::LeftButton, {}, uitest::windowPoint(icon, QPointF(20, 20)));
        testsupport::settle();
        // Worked out in the icon's own coordinates: out of its right edge, centred on it.
        const QRectF popped = icon->determinePopFrame();
        EXPECT_DOUBLE_EQ(popped.x(), 40);
        EXPECT_DOUBLE_EQ(popped.y(), 5);
        EXPECT_DOUBLE_EQ(popped.height(), 30);
        EXPECT_GT(popped.width(), icon->popMargin);
        // And so it shows on screen, beside the icon wherever the icon sits.
        EXPECT_EQ(icon->popLabel->mapTo(host->view(), QPoint(0, 0)), QPoint(160, 205));
        EXPECT_NEAR(icon->popLabel->frame().width(), popped.width(), 1); // on whole pixels
        EXPECT_TRUE(icon->popLabel->isVisible());
        testsupport::saveToGallery(fixture->screen.get(), QStringLiteral("compare-badge-%1.png").arg(device(tablet)));

        QTest::mouseRelease(
            uitest::windowHandleOf(icon), Qt::LeftButton, {}, uitest::windowPoint(icon, QPointF(20, 20)));
        testsupport::settle();
        EXPECT_NEAR(icon->popLabel->frame().width(), popped.width(), 1); // still out for half a second
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return icon->popLabel->frame().width() == 0;
        }));
        EXPECT_EQ(icon->determineUnpopFrame(), QRectF(40, 5, 0, 30));
        EXPECT_EQ(icon->popLabel->mapTo(host->view(), QPoint(0, 0)), QPoint(160, 205));

        // A cancelled touch slides it back as well.
        icon->touchesBegan();
        testsupport::settle();
        EXPECT_GT(icon->popLabel->frame().width(), 0);
        icon->touchesCancelled();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return icon->popLabel->frame().width() == 0;
        }));
        // An empty tooltip pops the margin alone.
        icon->tooltip.clear();
        icon->setupViews();
        icon->pop();
        testsupport::settle();
        EXPECT_DOUBLE_EQ(icon->popLabel->frame().width(), icon->popMargin);
        EXPECT_EQ(host->view()->findChildren<platform::Label*>().size(), 1);
    }
}

// The road on the phone against the stand-in: two listings added from their detail screens, the
// account panel's QUICK COMPARE, a column tapped and back, a column removed. Refused writes are told.
TEST_F(CompareScreen, TheRoadFromTwoDetailScreensThroughTheAccountPanel)
{
    QJsonObject second = QJsonDocument::fromJson(detailtest::fixtureBytes("listing.json")).object();
    const QString firstId = second.value("id").toVariant().toString();
    second.insert("id", 990001);
    second.insert("address", "12 Second Avenue");
    second.insert("slug", "12-second-avenue-990001");
    ASSERT_EQ(
        server.request("POST", "/__admin/listings", "[" + QJsonDocument(second).toJson(QJsonDocument::Compact) + "]")
            .status,
        200);

    showStack();
    fixture->screen->show();
    for (const QJsonObject& json :
        { QJsonDocument::fromJson(detailtest::fixtureBytes("listing.json")).object(), second }) {
        auto property = std::make_shared<Property>(json);
        auto* detail = Storyboard::Instantiate::PropertyInfoTableVC(root, property);
        ASSERT_TRUE(detail);
        navigation->pushViewController(detail, false);
        testsupport::settle();
        detail->configureCompareIcon();
        testsupport::settle();
        platform::BarButtonItem* item = detail->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(item->customView()->isVisible());
        uitest::click(item->customView());
        testsupport::settle();
        EXPECT_TRUE(property->toCompare);
        navigation->popViewController(false);
        testsupport::settle();
    }
    ASSERT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 2);

    // The panel's row opens the screen over it.
    auto* account = new AccountViewController;
    navigation->pushViewController(account, false);
    testsupport::settle();
    ASSERT_TRUE(account->compareActionView.data());
    EXPECT_EQ(account->compareActionView->titleLabel->text(), "QUICK COMPARE");
    // The panel springs in from the trailing edge; the row is clicked where it comes to rest.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return account->isShown() && account->wrapperView->x() + account->wrapperView->width() <= account->view()->width();
    }));
    testsupport::saveToGallery(fixture->screen.get(), "compare-from-account-phone.png");
    uitest::click(account->compareActionView.data());
    // Its columns are clicked through the window: they take the click once the stack has slid in.
    auto* screen = qobject_cast<CompareViewController*>(testsupport::waitForStandingScreen([&]() -> platform::ViewController* {
        auto* shown = qobject_cast<platform::NavigationController*>(account->presentedViewController());
        return shown ? shown->topViewController() : nullptr;
    }));
    ASSERT_TRUE(screen);
    auto* stack = screen->navigationController();
    ASSERT_TRUE(stack);
    ASSERT_EQ(screen->properties.size(), 2);
    EXPECT_EQ(screen->properties.first()->objectId(), "990001");

    uitest::click(column(screen, 1));
    testsupport::settle();
    auto* detail = qobject_cast<ListingTableViewController*>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property->objectId(), firstId);
    stack->popViewController(false);
    testsupport::settle();

    swipeUp(column(screen, 0));
    choose(shownAlert(screen), "REMOVE");
    testsupport::settle();
    EXPECT_EQ(screen->properties.size(), 1);
    EXPECT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 1);

    // The close button fades back to the panel.
    platform::BarButtonItem* close = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close);
    close->trigger();
    testsupport::settle();
    EXPECT_FALSE(account->presentedViewController());

    // A write the list refuses: the detail's toggle says so and leaves the flag as the list is.
    QFile blocker(QDir(CompareManager::directory()).filePath("990001"));
    ASSERT_TRUE(QDir().mkpath(blocker.fileName() + "/in-the-way"));
    auto again = std::make_shared<Property>(second);
    EXPECT_FALSE(CompareToggle::toggle(again, account));
    EXPECT_FALSE(again->toCompare);
    auto* refused = qobject_cast<AlertController*>(account->presentedViewController());
    ASSERT_TRUE(refused);
    EXPECT_EQ(screentest::upperTitle(refused), "COULD NOT ADD TO QUICK COMPARE");
    EXPECT_EQ(refused->message().value_or(QString()).toUpper(), "PLEASE TRY AGAIN.");
}

} // namespace
