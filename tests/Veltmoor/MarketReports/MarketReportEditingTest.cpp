// Editing the report's charts against the seeded stand-in: the reorder screen (moves, the X buttons),
// the year range of a chart over closings, and the report PDF sent by mail.
#include "MarketReportScreenTest.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/MarketReports/ChartCellHeader.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/TextField.h"

#include "support/PostedWork.h"
#include "support/Settle.h"

#include <QTest>

using namespace reporttest;

namespace {

class MarketReportEditing : public MarketReportScreen
{
protected:
    // Holds a press on the grid's tile `item` until the tile reports a long press.
    MarketReportChartReorderViewController* longPress(int item)
    {
        auto* tile = screen->chartsCollection->cellForItem(platform::IndexPath(0, item));
        EXPECT_TRUE(tile);
        if (!tile)
            return nullptr;
        QWindow* window = uitest::windowHandleOf(tile);
        const QPoint at = uitest::windowPoint(tile, QRectF(tile->rect()).center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Held until a long-press recognizer under it has begun, after its minimum duration.
        const QWidget* top = tile->window();
        EXPECT_TRUE(testsupport::waitUntil([top] {
            for (const auto* recognizer : top->findChildren<platform::LongPressGestureRecognizer*>())
                if (recognizer->state() == platform::GestureRecognizer::State::began
                    || recognizer->state() == platform::GestureRecognizer::State::changed)
                    return true;
            return false;
        }));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        testsupport::settle();
        return qobject_cast<MarketReportChartReorderViewController*>(screen->presentedViewController());
    }

    // The middle of tile `item` of the reorder grid and of its X button, in the grid's own points.
    static QPointF tileCentre(MarketReportChartReorderViewController* reorder, int item)
    {
        const auto attributes = reorder->collectionView->layoutAttributesForItem(platform::IndexPath(0, item));
        return attributes->frame.center() - reorder->collectionView->contentOffset();
    }
    static QPointF xButtonOf(MarketReportChartReorderViewController* reorder, int item)
    {
        const auto attributes = reorder->collectionView->layoutAttributesForItem(platform::IndexPath(0, item));
        return attributes->frame.topLeft() + QPointF(13, 13) - reorder->collectionView->contentOffset();
    }
    static QList<std::shared_ptr<ChartBaseModel>> models(MarketReportChartReorderViewController* reorder)
    {
        QList<std::shared_ptr<ChartBaseModel>> list;
        for (const MarketReportReorderModel& record : reorder->collectionViewDataSourceArray)
            list.append(record.model);
        return list;
    }

    MarketReportHistoricalPeriodSelectorViewController* picker() const
    {
        auto* navigation = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
        return navigation ? qobject_cast<MarketReportHistoricalPeriodSelectorViewController*>(navigation->topViewController())
                          : nullptr;
    }

    // Clicks the alert's button titled `title` at its place on the window, as a user answers it: the alert
    // goes first and its handler runs once it has.
    static void tap(AlertController* alert, const QString& title)
    {
        ASSERT_TRUE(alert);
        for (const auto& action : alert->actions()) {
            if (action->title().value_or(QString()).toUpper() != title)
                continue;
            QAbstractButton* button = alert->buttonForAction(action.get());
            ASSERT_TRUE(button && button->isVisible());
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !platform::transitionTiming::isSliding(button) && !platform::transitionTiming::isFading(button);
            }));
            uitest::click(button);
            return;
        }
        FAIL() << "no action " << title.toStdString();
    }

    static QJsonArray mails() { return server->adminGet(QStringLiteral("/__admin/outbox")).value("mails").toArray(); }
};

TEST_F(MarketReportEditing, TheReorderScreenMovesAndRemovesOnlyWhatThePressMeans)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        token = signInDemo(agentEmail, demoPassword);
        const auto search = savedSearch();
        SearchModelManager::sharedManager().setCurrentSearch(search);
        show(tablet);
        load(search, 6);
        QList<std::shared_ptr<ChartBaseModel>> before;
        for (const ChartCellEntry& entry : screen->chartsCollectionDataSourceArray)
            before.append(entry.model);

        MarketReportChartReorderViewController* reorder = longPress(0);
        ASSERT_TRUE(reorder);
        EXPECT_TRUE(screen->isPresentingReorderView);
        // Further presses open nothing more.
        EXPECT_EQ(longPress(1), reorder);
        reorder->collectionView->layoutIfNeeded();
        ASSERT_EQ(reorder->collectionViewDataSourceArray.size(), 6);
        for (const MarketReportReorderModel& record : reorder->collectionViewDataSourceArray)
            EXPECT_FALSE(record.snaphot.isNull());
        // A tile's X stands on its picture's corner, clear of where the picture shows the chart's title
        // (about 5.5% of its width in from the left, 7% of its height down).
        for (platform::CollectionViewCell* cell : reorder->collectionView->visibleCells()) {
            auto* tile = dynamic_cast<MarketReportReorderCollectionViewCell*>(cell);
            ASSERT_TRUE(tile);
            tile->layoutIfNeeded();
            const QRectF picture = tile->contentContainerView->frame();
            const QRectF x = tile->xButton->frame();
            const QPointF title = picture.topLeft() + QPointF(0.055 * picture.width(), 0.07 * picture.height());
            const QPointF d = title - x.center();
            EXPECT_GT(std::hypot(d.x(), d.y()), x.width() / 2) << "the X covers the title's start";
            EXPECT_DOUBLE_EQ(picture.width(), picture.height()) << "the picture keeps its square";
        }

        // A tile dragged onto the third place: the others make room.
        uitest::drag(reorder->collectionView, tileCentre(reorder, 0), tileCentre(reorder, 2));
        testsupport::settle();
        EXPECT_EQ(models(reorder), (QList { before[1], before[2], before[0], before[3], before[4], before[5] }));
        // A press that begins on an X button and ends elsewhere removes and moves nothing.
        uitest::drag(reorder->collectionView, xButtonOf(reorder, 1), tileCentre(reorder, 4));
        testsupport::settle();
        EXPECT_EQ(reorder->collectionViewDataSourceArray.size(), 6);
        EXPECT_EQ(models(reorder).at(1), before[2]);
        // A tile dropped on another tile's X button moves there and removes nothing.
        uitest::drag(reorder->collectionView, tileCentre(reorder, 5), xButtonOf(reorder, 3));
        testsupport::settle();
        EXPECT_EQ(reorder->collectionViewDataSourceArray.size(), 6);
        // A press that begins and ends on a tile's X button takes that tile off.
        const std::shared_ptr<ChartBaseModel> removed = models(reorder).at(4);
        uitest::drag(reorder->collectionView, xButtonOf(reorder, 4), xButtonOf(reorder, 4), 2, 30);
        testsupport::settle();
        ASSERT_EQ(reorder->collectionViewDataSourceArray.size(), 5);
        EXPECT_FALSE(models(reorder).contains(removed));
        // A tile lifted, for the gallery.
        uitest::drag(reorder->collectionView, tileCentre(reorder, 0), tileCentre(reorder, 0) + QPointF(40, 60), 6, 16, false);
        shoot(QStringLiteral("market-report-reorder"));
        QTest::mouseRelease(uitest::windowHandleOf(reorder->collectionView), Qt::LeftButton, {},
            uitest::windowPoint(reorder->collectionView, tileCentre(reorder, 0)));
        testsupport::settle();

        const QList<std::shared_ptr<ChartBaseModel>> order = models(reorder);
        uitest::click(reorder->doneButton());
        testsupport::settle();
        EXPECT_FALSE(screen->isPresentingReorderView);
        EXPECT_FALSE(screen->presentedViewController());
        ASSERT_EQ(screen->chartCount(), 5);
        for (int index = 0; index < 5; ++index) {
            EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(index).model, order.at(index));
            EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(index).model->elementIndex, index);
        }
        EXPECT_TRUE(search->isModified());
        EXPECT_EQ(screen->currentChartsAsElements().size(), 5);

        // Dismissing after changes keeps the grid as it was.
        reorder = longPress(0);
        ASSERT_TRUE(reorder);
        uitest::drag(reorder->collectionView, xButtonOf(reorder, 0), xButtonOf(reorder, 0), 2, 30);
        testsupport::settle();
        uitest::click(reorder->closeButton());
        testsupport::settle();
        EXPECT_EQ(screen->chartCount(), 5);
        EXPECT_FALSE(screen->isPresentingReorderView);
    }
}

TEST_F(MarketReportEditing, YearRangesAreWholeYearsAppliedOnlyWithTheirChart)
{
    // Years read back as they were written, whatever the zone's offset.
    for (const int year : { 2003, 2014, 2016 }) {
        const QDateTime start = MarketReportHistoricalPeriodSelectorViewController::startOfYear(year);
        const QDateTime end = MarketReportHistoricalPeriodSelectorViewController::endOfYear(year);
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(start), year);
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(end), year);
        const platform::DateFormatter formatter = ChartSelectionElement::timestampFormatter();
        const auto written = formatter.date(formatter.string(start));
        ASSERT_TRUE(written);
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(*written), year);
        EXPECT_EQ(start.secsTo(end), QDate(year, 1, 1).daysTo(QDate(year + 1, 1, 1)) * 86400 - 1);
    }
    // A clock before the first year still offers a year.
    EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearsUpTo(2001), QList<int> { 2001 });
    EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearsUpTo(2005), (QList<int> { 2003, 2004, 2005 }));

    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        token = signInDemo(agentEmail, demoPassword);
        const auto search = reportOf({ 28 }, QStringLiteral("Drawn around the park"));
        SearchModelManager::sharedManager().setCurrentSearch(search);
        show(tablet);
        load(search, 1);
        auto* tile = dynamic_cast<MarketReportChartBaseTableViewCell*>(screen->chartsCollectionDataSourceArray.at(0).cell.data());
        ASSERT_TRUE(tile && tile->headerView && tile->headerView->timeRangeButton);
        uitest::click(tile->headerView->timeRangeButton);
        testsupport::settle();
        MarketReportHistoricalPeriodSelectorViewController* years = picker();
        ASSERT_TRUE(years);
        // Its bar names what the two wheels choose.
        EXPECT_EQ(years->navigationItem()->title(), QStringLiteral("YEAR RANGE"));
        ASSERT_TRUE(years->navigationController());
        EXPECT_EQ(years->navigationController()->navigationBar()->titleText(), QStringLiteral("YEAR RANGE"));
        const auto& range = *screen->chartsCollectionDataSourceArray.at(0).model->chartSelection;
        EXPECT_EQ(years->years.at(years->fromPicker->selectedRow(0)), MarketReportHistoricalPeriodSelectorViewController::yearOf(range.dateStart));
        EXPECT_EQ(years->years.at(years->toPicker->selectedRow(0)), MarketReportHistoricalPeriodSelectorViewController::yearOf(range.dateEnd));

        // Confirmed untouched, the years change nothing: no chart is asked for, the search is not changed and
        // the saved search stays as it was saved.
        const std::shared_ptr<ChartBaseModel> untouched = screen->chartsCollectionDataSourceArray.at(0).model;
        search->setIsModified(false);
        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
        uitest::click(years->confirmButton);
        testsupport::settle();
        EXPECT_FALSE(screen->createChartRequest);
        EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model, untouched);
        EXPECT_FALSE(search->isModified());
        EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::clean);
        uitest::click(tile->headerView->timeRangeButton);
        testsupport::settle();
        years = picker();
        ASSERT_TRUE(years);

        // The first year after the last: the alert, and both wheels stay where they were.
        const int row2016 = int(years->years.indexOf(2016));
        years->fromPicker->selectRow(row2016 + 2, 0);
        years->toPicker->selectRow(row2016, 0);
        uitest::click(years->confirmButton);
        testsupport::settle();
        AlertController* refused = qobject_cast<AlertController*>(years->presentedViewController());
        ASSERT_TRUE(refused);
        EXPECT_EQ(screentest::upperTitle(refused), QStringLiteral("ERROR"));
        EXPECT_EQ(years->fromPicker->selectedRow(0), row2016 + 2);
        EXPECT_EQ(years->toPicker->selectedRow(0), row2016);
        screentest::runAction(refused, QStringLiteral("OK"));
        testsupport::settle();
        shoot(QStringLiteral("market-report-year-range"));

        // One year, 2016: the chart comes back for the whole of it and its header says so.
        years->fromPicker->selectRow(row2016, 0);
        uitest::click(years->confirmButton);
        testsupport::settle();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto& now = screen->chartsCollectionDataSourceArray.at(0).model->chartSelection;
            return now && now->dateStart == MarketReportHistoricalPeriodSelectorViewController::startOfYear(2016);
        }, 10000));
        testsupport::settle();
        const std::shared_ptr<ChartBaseModel> chart = screen->chartsCollectionDataSourceArray.at(0).model;
        EXPECT_EQ(chart->chartSelection->dateEnd, MarketReportHistoricalPeriodSelectorViewController::endOfYear(2016));
        EXPECT_EQ(chart->chartSelectionElement()->dateEnd, MarketReportHistoricalPeriodSelectorViewController::endOfYear(2016));
        EXPECT_EQ(screen->currentChartsAsElements().at(0).dateStart, MarketReportHistoricalPeriodSelectorViewController::startOfYear(2016));
        tile = dynamic_cast<MarketReportChartBaseTableViewCell*>(screen->chartsCollectionDataSourceArray.at(0).cell.data());
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->headerView->timeRangeButton->title(platform::ControlState::normal), QStringLiteral("'16"));
        EXPECT_TRUE(search->isModified());

        // A range whose chart cannot be fetched changes nothing of the chart.
        server->setFault(QStringLiteral("/api/report/fetch"), QJsonObject { { "status", 500 } });
        uitest::click(tile->headerView->timeRangeButton);
        testsupport::settle();
        years = picker();
        ASSERT_TRUE(years);
        years->fromPicker->selectRow(int(years->years.indexOf(2014)), 0);
        years->toPicker->selectRow(int(years->years.indexOf(2015)), 0);
        uitest::click(years->confirmButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }, 10000));
        EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model, chart);
        EXPECT_EQ(chart->chartSelection->dateStart, MarketReportHistoricalPeriodSelectorViewController::startOfYear(2016));
        EXPECT_EQ(chart->chartSelectionElement()->dateStart, MarketReportHistoricalPeriodSelectorViewController::startOfYear(2016));
        server->clearFaults();
    }
}

// A range saved with offsets shows and preselects its own years on a device in any zone, and the picker
// confirmed as it opened finds them the chart's own years: it changes nothing.
TEST_F(MarketReportEditing, ASavedRangeKeepsItsYearsInEveryZone)
{
    const QJsonObject saved { { "date_start", "2014-01-01T05:00:00.000Z" },
        { "date_end", "2018-01-01T00:00:00.000-0500" } };
    for (const char* zoneId : { "America/Los_Angeles", "Pacific/Kiritimati" }) {
        SCOPED_TRACE(zoneId);
        testsupport::DeviceTimeZone zone(zoneId);
        token = signInDemo(agentEmail, demoPassword);
        const auto search = reportOf({ 28 }, QStringLiteral("Drawn around the park"), saved);
        SearchModelManager::sharedManager().setCurrentSearch(search);
        show();
        load(search, 1);
        auto header = [&] {
            auto* tile = dynamic_cast<MarketReportChartBaseTableViewCell*>(
                screen->chartsCollectionDataSourceArray.at(0).cell.data());
            return tile ? tile->headerView : nullptr;
        };
        ASSERT_TRUE(header() && header()->timeRangeButton);
        EXPECT_EQ(header()->timeRangeButton->title(platform::ControlState::normal), QStringLiteral("'14  \u2014 '18"));

        uitest::click(header()->timeRangeButton);
        testsupport::settle();
        MarketReportHistoricalPeriodSelectorViewController* years = picker();
        ASSERT_TRUE(years);
        EXPECT_EQ(years->years.at(years->fromPicker->selectedRow(0)), 2014);
        EXPECT_EQ(years->years.at(years->toPicker->selectedRow(0)), 2018);

        // Confirmed as it opened, the picker's years are the chart's own in this zone too: nothing is asked for
        // again and the chart stays as it was.
        const std::shared_ptr<ChartBaseModel> before = screen->chartsCollectionDataSourceArray.at(0).model;
        uitest::click(years->confirmButton);
        testsupport::settle();
        EXPECT_FALSE(screen->createChartRequest);
        EXPECT_EQ(screen->chartsCollectionDataSourceArray.at(0).model, before);
        const auto& range = *screen->chartsCollectionDataSourceArray.at(0).model->chartSelection;
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(range.dateStart), 2014);
        EXPECT_EQ(MarketReportHistoricalPeriodSelectorViewController::yearOf(range.dateEnd), 2018);
        ASSERT_TRUE(header());
        EXPECT_EQ(header()->timeRangeButton->title(platform::ControlState::normal), QStringLiteral("'14  \u2014 '18"));
    }
}

TEST_F(MarketReportEditing, TheReportPdfGoesToTheUserOrAClient)
{
    // Nobody signed in: the PDF needs an account.
    show();
    screen->reportPDFButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("PLEASE LOG IN TO ACCESS THIS FEATURE"));

    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        token = signInDemo(agentEmail, demoPassword);
        const auto search = savedSearch();
        SearchModelManager::sharedManager().setCurrentSearch(search);
        SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
        show(tablet);
        load(search, 6);
        const qsizetype mailed = mails().size();

        // To the user: the named, clean search is sent as it is.
        uitest::click(screen->pdfFloatingButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
        EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("SEND REPORT PDF TO:"));
        EXPECT_EQ(screentest::actionTitles(alert()), QStringList({ "MY EMAIL", "CLIENT EMAIL", "CANCEL" }));
        shoot(QStringLiteral("market-report-pdf-menu"));
        screentest::runAction(alert(), QStringLiteral("MY EMAIL"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return screentest::upperTitle(alert()) == QStringLiteral("MARKET REPORT PDF SENT!"); }, 10000));
        QJsonArray sent = mails();
        ASSERT_EQ(sent.size(), mailed + 1);
        EXPECT_EQ(sent.last().toObject().value("kind").toString(), QStringLiteral("visual_report_pdf"));
        EXPECT_EQ(sent.last().toObject().value("to").toArray(), QJsonArray { agentEmail });
        EXPECT_EQ(sent.last().toObject().value("visual_report_id").toString(), *search->visualReportID());
        screentest::runAction(alert(), QStringLiteral("OK"));
        testsupport::settle();

        // To a client: an address the input refuses is asked again with what was typed kept.
        screen->reportPDFButtonTapped();
        ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
        screentest::runAction(alert(), QStringLiteral("CLIENT EMAIL"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->currentTextInputViewController != nullptr; }));
        testsupport::settle();
        TextInputViewController* input = screen->currentTextInputViewController;
        // The recipient's sheet confirms what it does: it sends, it saves nothing.
        ASSERT_TRUE(input->saveButton()->currentAttributedTitle());
        EXPECT_EQ(input->saveButton()->currentAttributedTitle()->string(), QStringLiteral("SEND"));
        uitest::click(input->textField());
        uitest::type(input->textField(), QStringLiteral("buyer at example"));
        shoot(QStringLiteral("market-report-client-email"));
        uitest::click(input->saveButton());
        testsupport::settle();
        EXPECT_EQ(screen->currentTextInputViewController, input);
        EXPECT_EQ(input->textField()->text(), QStringLiteral("buyer at example"));
        EXPECT_EQ(mails().size(), mailed + 1);
        AlertController* refusal = qobject_cast<AlertController*>(input->presentedViewController());
        if (!refusal)
            refusal = alert();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(screentest::upperTitle(refusal), QStringLiteral("PLEASE ENTER A VALID EMAIL ADDRESS"));
        screentest::runAction(refusal, screentest::actionTitles(refusal).value(0));
        testsupport::settle();
        input->textField()->setText(QString());
        uitest::click(input->textField());
        uitest::type(input->textField(), QStringLiteral("buyer@example.com"));
        // A moment apart from the first save, so this tap is no double click of it.
        EXPECT_TRUE(uitest::waitUntilNoTapIsPending(input->saveButton()));
        uitest::click(input->saveButton());
        ASSERT_TRUE(testsupport::waitUntil([&] { return mails().size() == mailed + 2; }, 10000));
        sent = mails();
        EXPECT_EQ(sent.last().toObject().value("to").toArray(), QJsonArray { "buyer@example.com" });
        EXPECT_EQ(sent.last().toObject().value("cc").toArray(), QJsonArray { agentEmail });
        EXPECT_FALSE(screen->currentTextInputViewController);

        // The stand-in mails only the caller's own report, and only to an address.
        const auto refusedReply = [&](const QString& asToken, const QJsonObject& body) {
            return server->request("POST", "/report/email", QJsonDocument(body).toJson(), { { "authorization", asToken.toUtf8() } }).status;
        };
        EXPECT_EQ(refusedReply(token, QJsonObject { { "email", "not an address" }, { "cc", true }, { "id", *search->visualReportID() } }), 422);
        const QString clientToken = signInDemo(clientEmail, demoPassword);
        EXPECT_EQ(refusedReply(clientToken, QJsonObject { { "email", "buyer@example.com" }, { "cc", false }, { "id", *search->visualReportID() } }), 404);
    }
}

// A saved search edited on screen and not saved: the PDF tells the user that it shows the search as last
// saved, and sends that or nothing; the saved search on the service is as it was, on both devices, and
// the search on screen stays unsaved (only the bar's SAVE or OVERWRITE write it).
TEST_F(MarketReportEditing, AReportPdfOfUnsavedChangesNeverWritesTheSavedSearch)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        token = signInDemo(agentEmail, demoPassword);
        const auto search = savedSearch();
        ASSERT_TRUE(search && search->visualReportID());
        const QString statePath = QStringLiteral("/api/search/state/%1").arg(search->searchId());
        const QByteArray savedBefore = authorized("GET", statePath);
        const QByteArray tilesPath = QStringLiteral("/api/visual_reports/%1/tiles").arg(*search->visualReportID()).toUtf8();
        const QByteArray tilesBefore = authorized("GET", QString::fromUtf8(tilesPath));
        SearchModelManager& manager = SearchModelManager::sharedManager();
        show(tablet);
        load(search, 6);
        // The edit on screen, not saved.
        search->textSearchTerms() = QStringLiteral("penthouse");
        search->isModified() = true;
        manager.currentSearchIsUnnamed = false;
        manager.currentSearchState = SearchState::dirty;

        for (const QString& answer : { QStringLiteral("CANCEL"), QStringLiteral("SEND") }) {
            SCOPED_TRACE(answer.toStdString());
            const qsizetype mailed = mails().size();
            uitest::click(screen->pdfFloatingButton);
            ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }));
            tap(alert(), QStringLiteral("MY EMAIL"));
            ASSERT_TRUE(testsupport::waitUntil([&] { return alert() != nullptr; }, 10000));
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            EXPECT_EQ(QString::fromUtf8(authorized("GET", statePath)), QString::fromUtf8(savedBefore)) << "written on the way to the mail";
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return screentest::upperTitle(alert()) == QStringLiteral("YOUR CHANGES ARE NOT SAVED");
            }));
            EXPECT_EQ(screentest::actionTitles(alert()), QStringList({ "CANCEL", "SEND" }));
            if (answer == QStringLiteral("SEND"))
                shoot(QStringLiteral("market-report-pdf-unsaved"));
            tap(alert(), answer);
            if (answer == QStringLiteral("SEND")) {
                ASSERT_TRUE(testsupport::waitUntil(
                    [&] { return screentest::upperTitle(alert()) == QStringLiteral("MARKET REPORT PDF SENT!"); }, 10000));
                ASSERT_EQ(mails().size(), mailed + 1);
                EXPECT_EQ(mails().last().toObject().value("visual_report_id").toString(), *search->visualReportID());
                screentest::runAction(alert(), QStringLiteral("OK"));
            } else {
                ASSERT_TRUE(testsupport::waitUntil([&] { return alert() == nullptr; }));
                ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
                EXPECT_EQ(mails().size(), mailed);
            }
            testsupport::settle();
            EXPECT_EQ(QString::fromUtf8(authorized("GET", statePath)), QString::fromUtf8(savedBefore));
            EXPECT_EQ(authorized("GET", QString::fromUtf8(tilesPath)), tilesBefore);
            EXPECT_EQ(manager.currentSearchState, SearchState::dirty);
            EXPECT_FALSE(manager.currentSearchIsUnnamed);
        }
    }
}

} // namespace
