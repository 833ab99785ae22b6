/*
 * Builds building records from one JSON file with chosen keys replaced, and opens the screen on
 * them in two ways. openById and openPrefetched push it on a navigation stack, while make only
 * loads and lays out its view and keeps the screen in made. A pointer from make is therefore good
 * until the next make or reset. The request counters read what a loopback peer recorded, and
 * savePages walks a loaded screen for the gallery.
 */
#pragma once

// The building screen's tests share one fixture: the stand-in server seeded with the detail
// fixtures, a phone by default, and ways to open the screen as the app does.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/BuildingInfoCellTableViewCell.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/BuildingTableViewHeader.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"

#include "support/DetailScreenTestBase.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/StackView.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using Section = BuildingTableViewController::Section;
using Subsection = BuildingTableViewController::Subsection;
using Status = platform::Reachability::Status;

namespace buildingtest {

using detailtest::fixtureBytes;

// Building 5 of the fixtures: a name, a section and type, three facts, all four blocks, photos, a
// location, recorded sales and active and past listings.
inline QJsonObject buildingJson()
{
    // Read afresh on each call, so a test may change its copy. Bytes that do not parse give an
    // empty object, not an error.
    return QJsonDocument::fromJson(fixtureBytes(QStringLiteral("building.json"))).object();
}

// json is taken by value, so the caller's record stays as it was. Whole top-level values are
// replaced, and a key changed to QJsonValue() stays in the record as null.
inline QJsonObject with(QJsonObject json, const QJsonObject& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Closings have no count key of their own here: their block is emptied through the list of
// recorded sales.
inline const QJsonObject noBlocks { { "active_sales_count", 0 }, { "in_contract_sales_count", 0 }, { "active_rentals", 0 },
    { "historicals", QJsonArray() } };
inline const QJsonObject noFacts { { "year_built", QJsonValue() }, { "num_units", QJsonValue() },
    { "num_stories", QJsonValue() } };

// On a key found in both, b wins; noBlocks and noFacts share none.
inline QJsonObject merged(const QJsonObject& a, const QJsonObject& b)
{
    return with(a, b);
}

// Identifiers run from 1 in the order given; date and unit are the same for each sale, so only the
// two prices can change a result.
inline QJsonArray sales(const QList<std::pair<double, double>>& pricesAndPerFoot)
{
    QJsonArray list;
    int id = 1;
    for (const auto& [price, perFoot] : pricesAndPerFoot)
        list.append(QJsonObject { { "id", id++ }, { "sale_price", price }, { "sale_price_per_sqft", perFoot },
            { "sale_date", "2025-01-01" }, { "apartment_number", "1A" } });
    return list;
}

// A destroyed label nulls its QPointer and a removed one has no parent; either counts. A label
// that is only hidden does not.
inline bool gone(const QPointer<platform::Label>& label)
{
    return !label || !label->superview();
}

// Not the opposite of gone: a hidden label still in its parent fails both.
inline bool shown(const QPointer<platform::Label>& label)
{
    return label && label->superview() && !label->isHiddenView();
}

class BuildingDetail : public detailtest::DetailScreenTestBase
{
protected:
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        made.reset();
        // The HUD is shared by the whole process, so one left up by a test that ended during a
        // load would still be there for the next.
        ZarHUD::sharedHUD().hide(false);
        DetailScreenTestBase::TearDown();
    }
    // Pushes the building's screen on a phone stack, by identifier (as the search by address opens it).
    BuildingTableViewController* openById(int id = 5)
    {
        showStack();
        BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVC(root, id);
        if (!screen)
            return nullptr;
        navigation->pushViewController(screen, true);
        testsupport::settle();
        return screen;
    }
    BuildingTableViewController* openPrefetched(const std::shared_ptr<Building>& building)
    {
        showStack();
        BuildingTableViewController* screen
            = Storyboard::Instantiate::BuildingInfoTableVCWithPrefetchedBuilding(root, building);
        if (!screen)
            return nullptr;
        navigation->pushViewController(screen, true);
        testsupport::settle();
        return screen;
    }
    // A screen handed the building, its view loaded at the phone's size, not shown.
    BuildingTableViewController* make(const QJsonObject& json)
    {
        // The new screen is built before reset destroys the old one, so two exist for a moment.
        made.reset(Storyboard::Instantiate::BuildingInfoTableVCWithPrefetchedBuilding(
            nullptr, std::make_shared<Building>(json)));
        if (!made)
            return nullptr;
        // The tablet shows the screen in its inspector pane.
        QSizeF size = platform::Device::current().screenSize();
        if (!platform::Device::current().isPhone())
            size.setWidth(UIConstants::iPad::Inspector::Width.value());
        // The frame is set before the layout, so the header is measured at its final width.
        made->view()->setFrame(QRectF(QPointF(0, 0), size));
        made->view()->layoutIfNeeded();
        // Views dropped with deleteLater are destroyed here; without this, gone and the isNull
        // checks could still find them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return made.get();
    }
    // Not for a prefetched building: nothing is loaded there, isWaitingForAPIResponse stays true
    // and this would wait in vain.
    static bool settled(BuildingTableViewController* screen)
    {
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return !screen->isWaitingForAPIResponse && !ZarHUD::sharedHUD().isVisible();
        });
    }
    // Repeated requests count each time, which lets a test tell one reload from two.
    static int buildingRequests(const testsupport::LoopbackHttpServer& peer)
    {
        int count = 0;
        for (const auto& request : peer.requests)
            count += request.target.startsWith("/building/") ? 1 : 0;
        return count;
    }
    static int chartRequests(const testsupport::LoopbackHttpServer& peer)
    {
        int count = 0;
        for (const auto& request : peer.requests)
            count += request.target.startsWith("/report/building_graph") ? 1 : 0;
        return count;
    }

    std::unique_ptr<BuildingTableViewController> made;
};


// As it opens, then every collapsible section open and a screen at a time to the end.
inline void savePages(BuildingTableViewController* screen, QWidget* shown, const QString& prefix, const QString& device)
{
    int page = 1;
    // The number moves on inside the call, so each call names a new picture:
    // building-detail-01-phone.png, then building-detail-02-phone.png.
    auto name
        = [&] { return QStringLiteral("%1-%2-%3.png").arg(prefix).arg(page++, 2, 10, QLatin1Char('0')).arg(device); };
    testsupport::saveToGallery(shown, name());
    for (int section = 0; section < BuildingTableViewController::sectionCount(); ++section) {
        if (screen->collapsedSections.contains(section))
            screen->unCollapse(section);
    }
    platform::TableView* table = screen->tableView;
    // Opening sections changes the content's height, so the layout has to run before end is worked
    // out.
    table->layoutIfNeeded();
    const double height = table->frame().height();
    const double end = std::max(0.0, table->contentSize().height() - height);
    // With a height of 800 and content of 2000, end is 1200: pictures are taken at 800 and, held
    // back from 1600, at 1200, where the loop stops. Content that fits gives no further picture,
    // and page < 30 allows 29 in all.
    for (double offset = height; offset <= end + height - 1 && page < 30; offset += height) {
        table->setContentOffset(QPointF(0, std::min(offset, end)));
        table->layoutIfNeeded();
        testsupport::saveToGallery(shown, name());
        if (offset >= end)
            break;
    }
}


} // namespace buildingtest
