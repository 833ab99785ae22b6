// The market-report screen against the seeded stand-in: the demo report loaded and re-run, failed
// charts kept, stale answers dropped, the creation flow and its catalogue panel, the six-chart limit and
// the gallery of the screen's states.
#include "MarketReportScreenTest.h"

#include "Veltmoor/App/OnboardingProcessManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportPieChartTableViewCell.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/Animation.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartClassCollectionViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartClassSubtypeCollectionViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartFailedTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "platform/ui/NavigationController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/PostedWork.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include "support/ScreenStands.h"
#include "support/Settle.h"

using namespace reporttest;

namespace {

// The data-set button of that title among those on show.
MarketReportChartClassCollectionViewCell* dataSetButton(MarketReportsMainViewController* screen, const QString& title)
{
    for (platform::CollectionViewCell* cell : screen->chartClassSelectionCollectionView->visibleCells()) {
        auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(cell);
        if (button && button->chartClassButtonLabel->text() == title)
            return button;
    }
    return nullptr;
}

QStringList panelRows(ChartTypeSelectorTableViewController* panel)
{
    QStringList rows;
    platform::TableView* table = panel->tableView();
    for (int section = 0; section < panel->numberOfSections(table); ++section) {
        for (int row = 0; row < panel->numberOfRows(table, section); ++row)
            rows << panel->templateAt(platform::IndexPath(section, row))->name;
    }
    return rows;
}

// Every tile of the grid stands in a column of the rows above it, the last row's too (two to a row on the
// tablet, one on the phone), and with the grid scrolled to its end no tile lies under the floating buttons.
void expectGridInColumns(MarketReportsMainViewController* screen, bool tablet)
{
    platform::CollectionView* grid = screen->chartsCollection;
    grid->layoutIfNeeded();
    QList<QRectF> tiles;
    for (platform::CollectionViewCell* cell : grid->visibleCells())
        tiles << cell->frame();
    ASSERT_FALSE(tiles.isEmpty());
    QSet<int> lefts;
    for (const QRectF& tile : tiles)
        lefts.insert(qRound(tile.left()));
    EXPECT_EQ(lefts.size(), tablet ? 2 : 1) << "tile lefts: " << QStringList([&] {
        QStringList out;
        for (const QRectF& tile : tiles)
            out << QString::number(tile.left());
        return out;
    }()).join(", ").toStdString();

    // At the end of the grid the last tiles stand clear of the floating buttons.
    const double end = std::max(0.0, grid->contentSize().height() - grid->bounds().height());
    grid->setContentOffset(QPointF(0, end), false);
    grid->layoutIfNeeded();
    for (platform::CollectionViewCell* cell : grid->visibleCells()) {
        const QRectF tile(cell->mapTo(screen->view(), QPoint(0, 0)), cell->size());
        const QRectF shown = tile.intersected(QRectF(grid->mapTo(screen->view(), QPoint(0, 0)), grid->size()));
        for (platform::View* button : { static_cast<platform::View*>(screen->addChartFloatingButton.data()),
                 static_cast<platform::View*>(screen->pdfFloatingButton.data()) }) {
            if (!button || button->isHiddenView() || button->alpha() == 0)
                continue;
            EXPECT_FALSE(shown.intersects(button->frame()))
                << button->accessibilityIdentifier().toStdString() << " covers the tile at " << tile.top();
        }
    }
    grid->setContentOffset(QPointF(0, 0), false);
}

TEST_F(MarketReportScreen, TheDemoReportShowsItsSixChartsOnPhoneAndTablet)
{
    for (const QString& who : { agentEmail, clientEmail }) {
        SCOPED_TRACE(who.toStdString());
        token = signInDemo(who, demoPassword);
        const auto search = savedSearch();
        ASSERT_TRUE(search && search->visualReportID());
        for (const bool tablet : { false, true }) {
            show(tablet);
            // The add button is on show as soon as the screen is, while its report loads.
            EXPECT_FALSE(screen->addChartFloatingButton->isHidden());
            EXPECT_EQ(screen->addChartFloatingButton->alpha(), 1.0);
            load(search, 6);
            QSet<int> kinds;
            for (int index = 0; index < screen->chartCount(); ++index) {
                const ChartCellEntry& entry = screen->chartsCollectionDataSourceArray.at(index);
                EXPECT_EQ(entry.model->elementIndex, index);
                EXPECT_FALSE(std::dynamic_pointer_cast<FailedChartModel>(entry.model));
                kinds.insert(entry.model->kind().rawValue());
            }
            EXPECT_EQ(kinds.size(), 6);
            EXPECT_EQ(screen->currentChartsAsElements().size(), 6);
            // The grid draws each chart in a chart tile, and the add button is on show.
            for (platform::CollectionViewCell* cell : screen->chartsCollection->visibleCells())
                EXPECT_TRUE(dynamic_cast<MarketReportChartBaseTableViewCell*>(cell));
            EXPECT_FALSE(screen->addChartFloatingButton->isHidden());
            EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::inactive);
            if (who == agentEmail) {
                expectGridInColumns(screen, tablet);
                shoot(QStringLiteral("market-report-grid"));
            }
            // A ring's total and its caption are drawn whole, inside the hole (the tablet read "$72...." under a
            // caption the ring clipped): no text cut, each label's corners within the ring's hole.
            for (platform::CollectionViewCell* cell : screen->chartsCollection->visibleCells()) {
                auto* pie = dynamic_cast<MarketReportPieChartTableViewCell*>(cell);
                if (!pie || !pie->chartTypeValueLabel || pie->chartTypeValueLabel->text().isEmpty())
                    continue;
                const QRectF value = pie->chartTypeValueLabel->frame();
                const QRectF title = pie->chartTypeTitleLabel->frame();
                EXPECT_FALSE(pie->chartTypeValueLabel->isTruncated()) << pie->chartTypeValueLabel->text().toStdString();
                EXPECT_FALSE(pie->chartTypeTitleLabel->isTruncated()) << pie->chartTypeTitleLabel->text().toStdString();
                // The hole's middle and radius, as the value label's own box implies them (it stands 0.3 of the
                // hole above the middle, 0.35 of it high).
                const double hole = value.height() / 0.35;
                const QPointF middle(value.center().x(), value.top() + 0.3 * hole);
                for (const QRectF& box : { value, title })
                    for (const QPointF& corner : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() })
                        EXPECT_LE(QLineF(middle, corner).length(), hole / 2 + 0.5);
            }
            // On both devices the round buttons cover no chart: the tiles (the phone's one column, the tablet's
            // two) end above their row, wherever the grid rests.
            screen->view()->layoutIfNeeded();
            for (CircleButton* button : { screen->addChartFloatingButton.data(), screen->pdfFloatingButton.data() })
                EXPECT_LE(screen->chartsCollection->frame().bottom(), button->frame().top())
                    << button->accessibilityIdentifier().toStdString();
        }
    }
}

// The phone's charts tab starts its search's report loading as it flips in: the screen, first shown
// while the charts are on their way, waits for them, and never offers the data sets of an empty report
// over the grid in the meantime (nor after).
// The PDF button mails the report: its picture is its own ("iconUndo", a PDF going out by mail), never the
// undo arrow the boundary editor shows, which told the user the button took something back.
TEST_F(MarketReportScreen, ThePdfButtonShowsAPictureOfItsOwnNotTheUndoArrow)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        const QImage pdf = screen->pdfFloatingButton->image(platform::ControlState::normal);
        ASSERT_FALSE(pdf.isNull());
        EXPECT_EQ(pdf, UIImage::named(QStringLiteral("iconUndo")).value_or(QImage()));
        const QImage undo = UIImage::named(QStringLiteral("boundaryUndo")).value_or(QImage());
        ASSERT_FALSE(undo.isNull());
        EXPECT_NE(pdf.convertToFormat(QImage::Format_ARGB32), undo.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(MarketReportScreen, AReportStillLoadingWhenTheScreenFirstShowsOffersNoDataSets)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto search = savedSearch();
    ASSERT_TRUE(search && search->visualReportID());
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // The charts' answers are held until the screen has been looked at.
        server->setFault("/api/report/fetch", QJsonObject { { "delay_ms", 600000 } });
        show(tablet, [&] {
            SearchModelManager::sharedManager().setCurrentSearch(search);
            SearchModelManager::sharedManager().shouldLoadMarketReports = true;
            screen->checkForChartUpdates(search);
        });
        EXPECT_TRUE(screen->chartClassSelectionView->isHidden());
        EXPECT_FALSE(screen->chartClassButtonsVisible);
        server->setFault("/api/report/fetch", QJsonObject {});
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->chartCount() == 6; }, 20000)) << screen->chartCount();
        testsupport::settle();
        EXPECT_TRUE(screen->chartClassSelectionView->isHidden());
        EXPECT_FALSE(screen->chartClassButtonsVisible);
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::inactive);
    }
}

TEST_F(MarketReportScreen, AnEmptyReportOffersTheDataSetsTheUserMayChart)
{
    struct Case
    {
        QString who;
        QStringList titles;
    };
    for (const Case& c : { Case { agentEmail, { "REBNY LISTINGS", "ACRIS CLOSINGS", "NYC TOWNHOUSES", "MANAGEMENT" } },
             Case { clientEmail, { "REBNY LISTINGS", "ACRIS CLOSINGS", "NYC TOWNHOUSES" } } }) {
        SCOPED_TRACE(c.who.toStdString());
        token = signInDemo(c.who, demoPassword);
        const auto search = savedSearch(QStringLiteral("Rentals under $5,000"));
        ASSERT_FALSE(search->visualReportID());
        for (const bool tablet : { false, true }) {
            show(tablet);
            load(search, 0);
            EXPECT_FALSE(screen->chartClassSelectionView->isHidden());
            EXPECT_TRUE(screen->chartClassButtonsVisible);
            QStringList shown;
            for (const QString& title : c.titles) {
                if (dataSetButton(screen, title))
                    shown << title;
            }
            EXPECT_EQ(shown, c.titles);
            EXPECT_TRUE(screen->addChartFloatingButton->isHidden());
            if (c.who == agentEmail) {
                shoot(QStringLiteral("market-report-empty"));
                shoot(QStringLiteral("market-report-datasets"), screen->chartClassSelectionView);
            }
        }
    }
}

TEST_F(MarketReportScreen, AChartWhoseFetchFailsStaysAsItsTileAndInTheSave)
{
    // The client may not chart the management data: that chart's fetch is refused, the other draws.
    token = signInDemo(clientEmail, demoPassword);
    const auto search = reportOf({ 1, 36 });
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(search, 2);
        const auto failed = std::dynamic_pointer_cast<FailedChartModel>(screen->chartsCollectionDataSourceArray.at(1).model);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->chartSelectionElement()->chart, QStringLiteral("Agents"));
        EXPECT_EQ(screen->failedChartCount(), 1);
        auto* tile = dynamic_cast<MarketReportChartFailedTableViewCell*>(screen->chartsCollectionDataSourceArray.at(1).cell.data());
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->failureLabel->text(), MarketReportChartFailedTableViewCell::failureText);
        // One alert names how many failed and offers to try again.
        ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
        EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("1 CHART COULD NOT LOAD"));
        EXPECT_TRUE(screentest::actionTitles(alert()).contains(QStringLiteral("RETRY")));
        shoot(QStringLiteral("market-report-chart-failed"));
        // A save stores both charts, in their places.
        const QList<ChartSelectionElement> saved = screen->currentChartsAsElements();
        ASSERT_EQ(saved.size(), 2);
        EXPECT_EQ(saved.at(0).chart, QStringLiteral("MustHave"));
        EXPECT_EQ(saved.at(1).chart, QStringLiteral("Agents"));
    }
}

TEST_F(MarketReportScreen, AnAnswerForAnEarlierSearchIsDropped)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto report = savedSearch();
    const auto without = savedSearch(QStringLiteral("Rentals under $5,000"));
    show();
    server->holdAnswers(QStringLiteral("/api/report/fetch"));
    SearchModelManager::sharedManager().shouldLoadMarketReports = true;
    screen->checkForChartUpdates(report);
    // The tiles are listed and their charts asked for: six fetches on their way.
    const APIClient::RequestGroupHandle first = screen->chartsRequest;
    ASSERT_TRUE(first);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->requests().size() > 1; }));
    // The user picks another search before the charts of the first have come: what the first load
    // still waits for is cancelled, not only its answers ignored.
    SearchModelManager::sharedManager().shouldLoadMarketReports = true;
    screen->checkForChartUpdates(without);
    EXPECT_TRUE(first->isCancelled());
    for (const APIClient::RequestHandle& request : first->requests())
        EXPECT_TRUE(request->isCancelled() || request->isFinished()) << request->url().toString().toStdString();
    EXPECT_TRUE(first->requests().last()->isCancelled());
    server->liftFault(QStringLiteral("/api/report/fetch"));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(screen->chartCount(), 0);
    EXPECT_EQ(screen->currentChartsAsElements().size(), 0);
}

TEST_F(MarketReportScreen, AChartIsMadeByDataSetKindAndTemplate)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // The search as the server has it: the phone's chart was never saved.
        const auto search = savedSearch(QStringLiteral("Rentals under $5,000"));
        OnboardingProcessManager::sharedManager().reset();
        show(tablet);
        load(search, 0);
        ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));

        // The data set, tapped through the window: the placeholder tops the grid, the ribbon and the panel
        // show the first kind that has templates.
        auto* button = dataSetButton(screen, QStringLiteral("REBNY LISTINGS"));
        ASSERT_TRUE(button);
        uitest::click(button->chartClassButtonLabel);
        testsupport::settle();
        EXPECT_TRUE(screen->placeholderCellVisible);
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::chartSelection);
        EXPECT_EQ(screen->ribbonTopConstraint, 0);
        EXPECT_GT(screen->chartTypeSelectorPanelHeightConstraint, 0);
        ChartTypeSelectorTableViewController* panel = screen->chartSelectorPanelController;
        EXPECT_EQ(panel->headerTitleLabel->text(), ChartKind(ChartKind::breakdown).longDescription().toUpper() + " CHARTS");
        ASSERT_FALSE(panelRows(panel).isEmpty());
        // The ribbon's kind titles keep clear of the screen's edges.
        screen->ribbonMenuCollectionView->layoutIfNeeded();
        const double width = screen->view()->width();
        for (platform::CollectionViewCell* cell : screen->ribbonMenuCollectionView->visibleCells()) {
            auto* kind = dynamic_cast<MarketReportChartClassSubtypeCollectionViewCell*>(cell);
            ASSERT_TRUE(kind);
            const QRectF title(kind->label->mapTo(screen->view(), QPoint(0, 0)), kind->label->size());
            SCOPED_TRACE(kind->label->text().toStdString());
            EXPECT_GE(title.left(), 6.0);
            EXPECT_LE(title.right(), width - 6.0);
        }
        // Every kind names itself, the chosen one too (its dot under its title, never in its place).
        testsupport::settle();
        for (platform::CollectionViewCell* cell : screen->ribbonMenuCollectionView->visibleCells()) {
            auto* kind = dynamic_cast<MarketReportChartClassSubtypeCollectionViewCell*>(cell);
            ASSERT_TRUE(kind);
            EXPECT_TRUE(kind->label->isVisibleTo(screen->view()) && kind->label->alpha() == 1.0 && !kind->label->text().isEmpty())
                << kind->label->text().toStdString();
        }
        shoot(QStringLiteral("market-report-ribbon-panel"));

        // A template row: the placeholder holds its place until the chart comes, then the chart takes it.
        panel->tableView()->layoutIfNeeded();
        platform::TableViewCell* row = panel->tableView()->cellForRow(platform::IndexPath(0, 0));
        ASSERT_TRUE(row);
        uitest::click(row);
        testsupport::settle({ .postedSoFar = true });
        EXPECT_TRUE(dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(screen->chartsCollectionDataSourceArray.at(0).cell.data())
            || screen->chartsCollectionDataSourceArray.at(0).model->kind() == ChartKind::placeholder);
        shoot(QStringLiteral("market-report-placeholder"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->placeholderCellVisible && screen->chartCount() == 1; }, 10000));
        testsupport::settle();
        EXPECT_NE(screen->chartsCollectionDataSourceArray.at(0).model->kind(), ChartKind::placeholder);
        EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model->elementIndex, 0);
        EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model->chartListingType, ChartListingType::currentListing);
        EXPECT_TRUE(search->isModified());
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::inactive);
        EXPECT_EQ(OnboardingProcessManager::sharedManager().chartsCreated(), 1);
        EXPECT_EQ(screen->currentChartsAsElements().size(), 1);

        // The same kind again: the template on the report is greyed and takes no tap.
        screen->updateChartFlowState();
        testsupport::settle();
        screen->chartClassSelected(ChartListingType::currentListing);
        testsupport::settle();
        panel->tableView()->layoutIfNeeded();
        platform::TableViewCell* made = panel->tableView()->cellForRow(platform::IndexPath(0, 0));
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->isUserInteractionEnabled());
        // Clicked through the window, it is not chosen: the same chart is not asked for a second time.
        uitest::click(made);
        testsupport::settle();
        EXPECT_FALSE(made->isSelected());
        EXPECT_TRUE(panel->tableView()->indexPathsForSelectedRows().isEmpty());
        // Back twice: the data sets, then the grid as it was.
        screen->updateChartFlowState();
        testsupport::settle();
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::chartClassSelection);
        screen->updateChartFlowState();
        testsupport::settle();
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::inactive);
        EXPECT_EQ(screen->chartCount(), 1);
        EXPECT_FALSE(screen->placeholderCellVisible);
    }
}

TEST_F(MarketReportScreen, ACreationCancelledByALoadPutsNoChartInTheNewGrid)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto empty = savedSearch(QStringLiteral("Rentals under $5,000"));
    const auto other = reportOf({ 12 }, QStringLiteral("Drawn around the park"));
    show();
    load(empty, 0);
    ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
    screen->chartClassSelected(ChartListingType::currentListing);
    testsupport::settle();
    server->setFault(QStringLiteral("/api/report/fetch"), QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    std::optional<bool> made;
    const auto element = panelRows(screen->chartSelectorPanelController).isEmpty()
        ? nullptr
        : screen->chartSelectorPanelController->templateAt(platform::IndexPath(0, 0));
    ASSERT_TRUE(element);
    screen->createChartWith(ChartSelection(element), std::nullopt, [&](bool ok) { made = ok; });
    // A new search loads while the chart is still on its way: at once, as a call to the stand-in first
    // would run the event loop, and on a loaded machine the chart's answer could come in meanwhile.
    // Both answers are let go once the new search's load is out.
    load(other, 1, [&] { server->clearFaults(); });
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn()); // the chart's answer too
    testsupport::settle();
    EXPECT_FALSE(made.has_value());
    ASSERT_EQ(screen->chartCount(), 1);
    EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model->kind(), ChartKind::median);
}

TEST_F(MarketReportScreen, AConnectionLostMidCreationKeepsThePlaceholderUntilTheChartComes)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto search = savedSearch(QStringLiteral("Rentals under $5,000"));
    show();
    load(search, 0);
    ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
    screen->chartClassSelected(ChartListingType::currentListing);
    testsupport::settle();
    ASSERT_TRUE(screen->placeholderCellVisible);
    const auto element = panelRows(screen->chartSelectorPanelController).isEmpty()
        ? nullptr
        : screen->chartSelectorPanelController->templateAt(platform::IndexPath(0, 0));
    ASSERT_TRUE(element);
    // The connection drops while the chart is on its way: the placeholder stays, nothing is lost.
    server->setFault(QStringLiteral("/api/report/fetch"), QJsonObject { { "drop", true } });
    std::optional<bool> first;
    screen->createChartWith(ChartSelection(element), std::nullopt, [&](bool ok) { first = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.has_value(); }, 10000));
    testsupport::settle();
    EXPECT_FALSE(*first);
    EXPECT_TRUE(screen->placeholderCellVisible);
    ASSERT_EQ(screen->chartsCollectionDataSourceArray.size(), 1);
    EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model->kind(), ChartKind::placeholder);
    EXPECT_EQ(screen->currentChartsAsElements().size(), 0);
    // Back again, the same template makes the chart in the placeholder's place.
    server->clearFaults();
    std::optional<bool> again;
    screen->createChartWith(ChartSelection(element), std::nullopt, [&](bool ok) { again = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return again.has_value(); }, 10000));
    testsupport::settle();
    EXPECT_TRUE(*again);
    EXPECT_FALSE(screen->placeholderCellVisible);
    ASSERT_EQ(screen->chartCount(), 1);
    EXPECT_NE(screen->chartsCollectionDataSourceArray.at(0).model->kind(), ChartKind::placeholder);
    EXPECT_EQ(screen->currentChartsAsElements().size(), 1);
}

TEST_F(MarketReportScreen, ALoadThatFailsOfflineRunsOnceWhenTheConnectionReturns)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto search = savedSearch();
    show();
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    testsupport::settle();
    const QString tiles = QStringLiteral("/api/visual_reports/%1/tiles").arg(*search->visualReportID());
    server->setFault(tiles, QJsonObject { { "status", 500 } });
    SearchModelManager::sharedManager().setCurrentSearch(search);
    SearchModelManager::sharedManager().shouldLoadMarketReports = true;
    screen->checkForChartUpdates(search);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bool(screen->connectionReestablishedHandler); }, 10000));
    // Offline, no alert: the load waits for the connection.
    EXPECT_FALSE(alert());
    EXPECT_EQ(screen->chartCount(), 0);
    server->clearFaults();
    const quint64 before = screen->generation();
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->chartCount() == 6 && !screen->placeholderCellVisible; }, 20000));
    EXPECT_EQ(screen->generation(), before + 1);
    // A later change of the connection loads nothing more.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    testsupport::settle();
    EXPECT_EQ(screen->generation(), before + 1);
    EXPECT_EQ(screen->chartCount(), 6);
}

// The report's load refused with a reason says that reason under UNABLE TO LOAD, on both devices; only a
// load that got no answer asks the user to check the connection. RETRY, clicked through the window once the
// service answers again, loads the charts.
TEST_F(MarketReportScreen, AFailedLoadSaysTheServicesReasonAndRetryLoadsTheCharts)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        for (const testsupport::FailureCase& failure :
            testsupport::refusalAndNoAnswer(403, testsupport::kLoadLostConnection)) {
            SCOPED_TRACE(std::string(tablet ? "tablet " : "phone ") + failure.name);
            const auto search = savedSearch();
            show(tablet);
            const QString tiles = QStringLiteral("/api/visual_reports/%1/tiles").arg(*search->visualReportID());
            server->setFault(tiles, failure.fault);
            SearchModelManager::sharedManager().setCurrentSearch(search);
            SearchModelManager::sharedManager().shouldLoadMarketReports = true;
            screen->checkForChartUpdates(search);
            ASSERT_TRUE(testsupport::waitUntil([&] { return alert() && testsupport::stands(alert()); }, 15000));
            EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("UNABLE TO LOAD"));
            EXPECT_EQ(alert()->message().value_or(QString()).toStdString(), failure.message.toStdString());
            EXPECT_EQ(screen->chartCount(), 0);
            server->clearFaults();
            screentest::clickAlertButton(alert(), QStringLiteral("RETRY"));
            EXPECT_TRUE(testsupport::waitUntil(
                [&] { return screen->chartCount() == 6 && !screen->placeholderCellVisible; }, 20000));
        }
    }
}

// The "+" on a report with charts: the data-set buttons come in over the grid, its placeholder at the top. On
// both devices they stand on a backdrop that hides the tiles fully: what the window draws is the same with the
// grid taken away (the tablet showed half-faded tiles, "CREATING YOUR CHART…" through the first button).
TEST_F(MarketReportScreen, TheAddButtonsDataSetsStandOnABackdropThatHidesTheCharts)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // A search of its own: a new report on the demo search would be the one the later tests load.
        const auto search = reportOf({ 12 }, QStringLiteral("Drawn around the park"));
        show(tablet);
        load(search, 1);
        ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
        uitest::click(screen->addChartFloatingButton);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            // The buttons in and the white layer faded in to its end (its 0.4 s delay gone by).
            return screen->chartClassButtonsVisible && screen->dimView && screen->dimView->alpha() > 0
                && !platform::isMoving(screen->dimView) && !screen->chartCreationChangingState;
        }, 10000));
        ASSERT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::chartClassSelection);
        ASSERT_TRUE(screen->placeholderCellVisible);
        ASSERT_TRUE(dataSetButton(screen, QStringLiteral("REBNY LISTINGS")));
        testsupport::settle();
        // The placeholder's title lies under the buttons' holder, in the window.
        bool placeholderDrawn = false;
        for (platform::CollectionViewCell* cell : screen->chartsCollection->visibleCells()) {
            if (auto* placeholder = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(cell)) {
                placeholderDrawn = placeholder->isVisibleTo(fixture->window)
                    && placeholder->cellTitleLabel->text() == MarketReportChartPlaceholderTableViewCell::nibTitle;
            }
        }
        EXPECT_TRUE(placeholderDrawn);
        shoot(QStringLiteral("market-report-add-data-sets"));
        const QImage withGrid = fixture->window->grab().toImage();
        screen->chartsCollection->setHidden(true);
        const QImage withoutGrid = fixture->window->grab().toImage();
        screen->chartsCollection->setHidden(false);
        ASSERT_EQ(withGrid.size(), withoutGrid.size());
        int differing = 0;
        for (int y = 0; y < withGrid.height(); ++y)
            for (int x = 0; x < withGrid.width(); ++x)
                differing += withGrid.pixel(x, y) != withoutGrid.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the grid drawn through the backdrop";
        // Back: the grid as it was, undimmed.
        uitest::click(screen->addChartFloatingButton);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->currentChartCreationStage == MarketReportsMainViewController::ChartCreationStage::inactive
                && !screen->dimView && !screen->placeholderCellVisible;
        }, 10000));
        EXPECT_EQ(screen->chartCount(), 1);
    }
}

TEST_F(MarketReportScreen, TheSeventhChartIsRefused)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(savedSearch(), 6);
        uitest::click(screen->addChartFloatingButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
        EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("MAXIMUM 6 CHARTS ALLOWED"));
        EXPECT_EQ(screen->chartCount(), 6);
        EXPECT_FALSE(screen->placeholderCellVisible);
        EXPECT_EQ(screen->currentChartCreationStage, MarketReportsMainViewController::ChartCreationStage::inactive);
        shoot(QStringLiteral("market-report-limit"));
    }
}

TEST_F(MarketReportScreen, TownhouseTemplatesShowUnderTheirSections)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(savedSearch(QStringLiteral("Rentals under $5,000")), 0);
        ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
        ChartTypeSelectorTableViewController* panel = screen->chartSelectorPanelController;
        // Townhouse places come from the stock only (section 2, with no section before it): its one row shows.
        panel->setTableViewContentTo(ChartKind::location, ChartListingType::townHouses);
        EXPECT_EQ(panelRows(panel).size(), 1);
        EXPECT_EQ(panel->heightForHeader(panel->tableView(), 0), 0);
        // Widths over all three record sets: three sections under their headers, in order.
        uitest::click(dataSetButton(screen, QStringLiteral("NYC TOWNHOUSES"))->chartClassButtonLabel);
        testsupport::settle();
        screen->didSelectChartClassSubtype(ChartKind::distribution);
        testsupport::settle();
        platform::TableView* table = panel->tableView();
        ASSERT_EQ(panel->numberOfSections(table), 3);
        QStringList headers;
        for (int section = 0; section < 3; ++section) {
            EXPECT_EQ(panel->heightForHeader(table, section), 60);
            platform::View* header = panel->viewForHeader(table, section);
            headers << header->findChild<platform::Label*>()->text();
            delete header;
            EXPECT_EQ(panel->numberOfRows(table, section), 1);
        }
        EXPECT_EQ(headers, QStringList({ "REBNY TOWNHOUSE LISTINGS", "ACRIS TOWNHOUSE CLOSINGS", "TOTAL TOWNHOUSE STOCK" }));
        shoot(QStringLiteral("market-report-townhouse-sections"));
    }
}

TEST_F(MarketReportScreen, ATownhouseTemplateWithoutThePrivilegeAsksForIt)
{
    token = signInDemo(clientEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(savedSearch(QStringLiteral("Rentals under $5,000")), 0);
        ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
        uitest::click(dataSetButton(screen, QStringLiteral("NYC TOWNHOUSES"))->chartClassButtonLabel);
        testsupport::settle();
        ChartTypeSelectorTableViewController* panel = screen->chartSelectorPanelController;
        panel->tableView()->layoutIfNeeded();
        platform::TableViewCell* row = panel->tableView()->cellForRow(platform::IndexPath(0, 0));
        ASSERT_TRUE(row);
        uitest::click(row);
        AlertController* prompt = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            prompt = qobject_cast<AlertController*>(panel->presentedViewController());
            if (!prompt && panel->parentViewController())
                prompt = qobject_cast<AlertController*>(screen->presentedViewController());
            return prompt != nullptr;
        }));
        EXPECT_TRUE(screentest::actionTitles(prompt).contains(QStringLiteral("I WANT THIS!")));
        EXPECT_FALSE(row->isSelected());
        EXPECT_TRUE(screen->placeholderCellVisible);
        EXPECT_EQ(screen->chartCount(), 1);
        shoot(QStringLiteral("market-report-privilege-prompt"));
    }
}

// A template chosen once the current search is gone (a log-out, a reset) makes no chart: its row stops
// turning and the user is told, as a chart the stand-in refuses is, on both devices.
TEST_F(MarketReportScreen, ATemplateChosenWithoutACurrentSearchStopsItsRowAndSaysSo)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(savedSearch(QStringLiteral("Rentals under $5,000")), 0);
        ASSERT_TRUE(testsupport::waitUntil([] { return ChartSelections::selectionItemsByKind().has_value(); }));
        screen->chartClassSelected(ChartListingType::currentListing);
        testsupport::settle();
        ChartTypeSelectorTableViewController* panel = screen->chartSelectorPanelController;
        panel->tableView()->layoutIfNeeded();
        platform::TableViewCell* row = panel->tableView()->cellForRow(platform::IndexPath(0, 0));
        ASSERT_TRUE(row);
        SearchModelManager::sharedManager().clearCurrentSearch();
        uitest::click(row);
        AlertController* told = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            told = qobject_cast<AlertController*>(panel->presentedViewController());
            if (!told)
                told = qobject_cast<AlertController*>(screen->presentedViewController());
            return told != nullptr;
        }));
        EXPECT_EQ(screentest::upperTitle(told), QStringLiteral("SOMETHING WENT WRONG!"));
        EXPECT_FALSE(row->isSelected());
        EXPECT_TRUE(screen->placeholderCellVisible);
        EXPECT_EQ(screen->chartCount(), 1);
        // A direct call answers too, with no chart made.
        std::optional<bool> made;
        screen->createChartWith(ChartSelection(panel->templateAt(platform::IndexPath(0, 0))), std::nullopt,
            [&](bool ok) { made = ok; });
        ASSERT_TRUE(made.has_value());
        EXPECT_FALSE(*made);
    }
}

// A closings chart of years whose range reaches a year the market holds no closing of yet (the year after its
// last closing: a new year's first days): its header's years are those of its bars, as the bars read them.
// The header read the range chosen, "'23  — '27", over bars of '23 to '26.
TEST_F(MarketReportScreen, AClosingsChartsYearsAreThoseOfItsBars)
{
    token = signInDemo(agentEmail, demoPassword);
    // The market's last year with a closing, from its buildings' records of sales.
    int lastYear = 0;
    for (int id = 1; id <= 40; ++id)
        for (const QJsonValue& sale : server->request("GET", QStringLiteral("/building/%1?slug=0").arg(id))
                                          .json()
                                          .value("historicals")
                                          .toArray())
            lastYear = std::max(lastYear, QDate::fromString(sale.toObject().value("sale_date").toString().left(10), Qt::ISODate).year());
    ASSERT_GT(lastYear, 2000);
    const QString start = QStringLiteral("%1-01-01T00:00:00.000-0500").arg(lastYear - 3);
    const QString end = QStringLiteral("%1-12-31T23:59:59.999-0500").arg(lastYear + 1);
    const auto yy = [](int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); };
    // Median sale price by year, drawn as bars of the years with closings.
    const auto search = reportOf({ 28 }, QStringLiteral("Drawn around the park"),
        QJsonObject { { "date_start", start }, { "date_end", end } });
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(search, 1);
        auto* cell = qobject_cast<MarketReportChartBaseTableViewCell*>(screen->chartsCollectionDataSourceArray.at(0).cell.data());
        ASSERT_TRUE(cell && cell->headerView);
        ASSERT_FALSE(cell->headerView->timeRangeButton->isHiddenView());
        QStringList marks;
        for (const platform::Label* label : cell->findChildren<platform::Label*>())
            if (label->isVisibleTo(cell) && QRegularExpression(QStringLiteral("^'?\\d{2,4}$")).match(label->text()).hasMatch())
                marks << label->text();
        ASSERT_FALSE(marks.isEmpty());
        // The last bar is the market's last year, short of the range's end.
        EXPECT_EQ(marks.last(), u'\'' + yy(lastYear));
        EXPECT_EQ(cell->headerView->timeRangeButton->title(platform::ControlState::normal).toStdString(),
            (marks.first() + QStringLiteral("  \u2014 ") + marks.last()).toStdString())
            << "the bars read " << marks.join(u' ').toStdString();
        shoot(QStringLiteral("market-report-closing-years"));
    }
}

TEST_F(MarketReportScreen, TheGridDrawsEveryKindOfChart)
{
    token = signInDemo(agentEmail, demoPassword);
    // Pies, distributions, places and medians; features, a beta, stacked bars and both presentations of
    // trends; the management data, townhouses and closings.
    const QList<std::pair<QString, QList<qint64>>> grids {
        { QStringLiteral("market-report-kinds-1"), { 1, 4, 7, 9, 11, 12 } },
        { QStringLiteral("market-report-kinds-2"), { 14, 16, 22, 24, 28, 29 } },
        { QStringLiteral("market-report-kinds-3"), { 36, 38, 34, 35, 17, 21 } },
    };
    for (const auto& [name, templates] : grids) {
        SCOPED_TRACE(name.toStdString());
        const auto search = reportOf(templates, QStringLiteral("Drawn around the park"));
        for (const bool tablet : { false, true }) {
            show(tablet);
            load(search, 6);
            EXPECT_EQ(screen->failedChartCount(), 0);
            for (int index = 0; index < 6; ++index)
                EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(index).model->chartSelectionElement()->chart,
                    ChartSelectionElement(QJsonDocument::fromJson(server->request("GET", "/api/chart_selections").body)
                                              .array()
                                              .at(int(templates.at(index)) - 1)
                                              .toObject())
                        .chart);
            shoot(name);
        }
    }
}

} // namespace

// A whole chart of the grid tapped: its pieces, then the list of the first, in the report's own stack.
TEST_F(MarketReportScreen, AChartOfTheGridOpensThePiecesAndTheirList)
{
    token = signInDemo(agentEmail, demoPassword);
    const auto search = savedSearch();
    ASSERT_TRUE(search);
    show(false);
    load(search, 6);
    MarketReportChartBaseTableViewCell* pie = nullptr;
    for (platform::CollectionViewCell* cell : screen->chartsCollection->visibleCells()) {
        if (!pie && dynamic_cast<MarketReportTwoPiecePieChartTableViewCell*>(cell))
            pie = dynamic_cast<MarketReportChartBaseTableViewCell*>(cell);
    }
    ASSERT_TRUE(pie);
    uitest::click(pie, QPointF(12, 12));
    // Its rows are clicked through the window: they take the click once the stack has slid in.
    auto* selector = qobject_cast<MarketReportResultDetailItemSelectorViewController*>(
        testsupport::waitForStandingScreen([&]() -> platform::ViewController* {
            auto* shown = dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
            return shown ? qobject_cast<MarketReportResultDetailItemSelectorViewController*>(shown->topViewController()) : nullptr;
        }));
    ASSERT_TRUE(selector);
    platform::NavigationController* stack = selector->navigationController();
    ASSERT_TRUE(stack);
    ASSERT_GT(selector->numberOfRows(selector->tableView, 0), 0);
    testsupport::settle();
    uitest::click(selector->tableView->cellForRow(platform::IndexPath(0, 0)));
    MarketReportResultDetailListViewController* list = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        list = dynamic_cast<MarketReportResultDetailListViewController*>(stack->topViewController());
        return list && list->tableViewDataSource() && !list->isLoading;
    }, 20000));
    // Pictured once its push has ended, not halfway in.
    ASSERT_TRUE(testsupport::waitUntilStands(list));
    EXPECT_TRUE(list->sortButtonLabel->text().endsWith(QStringLiteral(" LISTINGS BY ADDRESS")))
        << list->sortButtonLabel->text().toStdString();
    EXPECT_EQ(list->navBarLabel->text(), selector->tableViewDataSourceArray.first().chartPieceTitle);
    shoot(QStringLiteral("detail-list-from-reports"));
    screen->dismiss(false);
    testsupport::settle();
}

// The chart-class header's fades and springs on the animation clock: the fade 0.3 s after the delay, the moves
// 0.075 s later (away 1.2 s, back 0.6 s), each completion once, the fade-in's with the move's finished flag.
TEST_F(MarketReportScreen, TheEntranceAnimationsKeepTheirTimes)
{
    show();
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    platform::View* icon = screen->chartCreationIconContainer;
    ASSERT_TRUE(icon);
    QPointer<MarketReportsMainViewController> page(screen);
    const MarketReportsMainViewController::PositionConstraint constraint = [page](double constant) {
        if (page)
            page->chartCreationIconContainerHeightConstraint = constant, page->view()->setNeedsLayout();
    };
    enum class Op { fadeOut, away, back, backOpaque, backWithoutConstraint };
    struct Row
    {
        const char* what;
        Op op;
        double delay;
        double doneAfterMs; // from the call
        double alpha; // where the view's alpha ends
    };
    const Row rows[] = {
        { "fade-out, no delay", Op::fadeOut, 0, 300, 0 },
        { "fade-out after 0.2 s", Op::fadeOut, 0.2, 500, 0 },
        { "move away", Op::away, 0, 75 + 1200, 1 },
        { "move away after 0.1 s", Op::away, 0.1, 175 + 1200, 1 },
        { "back, default alpha", Op::back, 0, 75 + 600, 0.75 },
        { "back, final alpha 1, after 0.2 s", Op::backOpaque, 0.2, 275 + 600, 1 },
        // Nothing pending to lay out: the completion still comes once the move step has begun.
        { "back without a constraint", Op::backWithoutConstraint, 0, 75, 0.75 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // From the place the move starts from, laid out.
        const bool comingBack = row.op == Op::back || row.op == Op::backOpaque;
        icon->setAlpha(1);
        screen->chartCreationIconContainerHeightConstraint = comingBack ? -250 : 0;
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        platform::AnimationClock::advance(1);
        const double startY = icon->frame().y();
        int done = 0;
        std::optional<bool> finished;
        switch (row.op) {
        case Op::fadeOut:
            screen->fadeOutAnimationFor(icon, row.delay, [&] { ++done; });
            break;
        case Op::away:
            screen->accelerateAnimationFor(icon, -250, constraint, row.delay, [&] { ++done; });
            EXPECT_EQ(screen->chartCreationIconContainerHeightConstraint, -250) << "set at once";
            break;
        case Op::back:
            screen->fadeInViewAndMoveToOriginalPosition(icon, row.delay, constraint, 0, [&](bool f) {
                ++done;
                finished = f;
            });
            break;
        case Op::backOpaque:
            screen->fadeInViewAndMoveToOriginalPosition(icon, row.delay, constraint, 0, 1, [&](bool f) {
                ++done;
                finished = f;
            });
            break;
        case Op::backWithoutConstraint:
            screen->fadeInViewAndMoveToOriginalPosition(icon, row.delay, {}, 0, [&](bool f) {
                ++done;
                finished = f;
            });
            break;
        }
        platform::AnimationClock::advance(row.doneAfterMs - 5);
        EXPECT_EQ(done, 0);
        // The spring back settles within a point before its end; the move away (damping 1) is still on its way.
        if (row.op == Op::away)
            EXPECT_NE(double(icon->y()), icon->frame().y()) << "still moving";
        platform::AnimationClock::advance(10);
        EXPECT_EQ(done, 1);
        if (row.op != Op::fadeOut && row.op != Op::away)
            EXPECT_EQ(finished, true);
        EXPECT_DOUBLE_EQ(icon->alpha(), row.alpha);
        if (row.op == Op::away)
            EXPECT_EQ(icon->frame().y(), startY - 250);
        platform::AnimationClock::advance(2000);
        EXPECT_EQ(done, 1) << "once";
    }

    // A move taken over before it ends reports false.
    screen->chartCreationIconContainerHeightConstraint = -250;
    screen->view()->setNeedsLayout();
    screen->view()->layoutIfNeeded();
    std::optional<bool> finished;
    screen->fadeInViewAndMoveToOriginalPosition(icon, 0, constraint, 0, [&](bool f) { finished = f; });
    platform::AnimationClock::advance(300);
    icon->setFrame(icon->frame().translated(0, 10));
    platform::AnimationClock::advance(1000);
    EXPECT_EQ(finished, false);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

namespace {

// Each bar tile's labels stand under their bars: as many labels as bars, each centred under its own.
void expectBarLabelsUnderTheirBars(MarketReportsMainViewController* screen, const char* when)
{
    SCOPED_TRACE(when);
    int tiles = 0;
    for (platform::CollectionViewCell* cell : screen->chartsCollection->visibleCells()) {
        auto* bars = dynamic_cast<MarketReportBarChartTableViewCell*>(cell);
        if (!bars || !bars->barChartModel || !bars->legendStackView || bars->legendStackView->isHiddenView())
            continue;
        bars->layoutIfNeeded();
        const QList<QWidget*> labels = bars->legendStackView->arrangedSubviews();
        const auto data = bars->chartView->data();
        if (!data || data->dataSets.isEmpty())
            continue;
        ++tiles;
        const auto& entries = data->dataSets.first().entries;
        ASSERT_EQ(labels.size(), entries.size());
        const double slot = bars->chartView->width() / double(std::max<qsizetype>(1, entries.size()));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const std::optional<QPointF> bar = bars->chartView->positionOfEntry(entries.at(i).x);
            ASSERT_TRUE(bar);
            const double barX = bars->chartView->mapTo(bars, bar->toPoint()).x();
            const double labelX = labels.at(i)->mapTo(bars, labels.at(i)->rect().center()).x();
            EXPECT_NEAR(labelX, barX, slot / 2) << "label " << i << " of " << entries.size();
        }
    }
    EXPECT_GT(tiles, 0);
}

} // namespace

// A saved search loaded again reloads its charts in the tiles they had: the bar tiles' labels still stand
// under their bars.
TEST_F(MarketReportScreen, ReloadingTheSavedSearchKeepsTheBarLabelsUnderTheirBars)
{
    token = signInDemo(agentEmail, demoPassword);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        show(tablet);
        load(savedSearch(), 6);
        expectBarLabelsUnderTheirBars(screen, "first load");
        load(savedSearch(), 6);
        expectBarLabelsUnderTheirBars(screen, "loaded again");
        // The same charts drawn again in their tiles, their kept labels with them.
        screen->chartsCollection->reloadData();
        testsupport::settle();
        screen->chartsCollection->layoutIfNeeded();
        testsupport::settle();
        expectBarLabelsUnderTheirBars(screen, "drawn again");
    }
}
