#pragma once

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/MarketReports/ChartCellEntry.h"
#include "Veltmoor/MarketReports/MarketReportChartClassSubtypeCollectionViewCell.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartClassCollectionViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CircleButton;
class SearchModel;
class iPhoneRootViewController;
namespace platform {
class ImageView;
class View;
} // namespace platform

// The market-report screen: the charts of the current search's visual report as a grid, each re-run
// under the search's filters. The user adds charts (at most six) by choosing a data set, a kind and a
// template, reorders and removes them on the reorder screen, re-ranges charts over closings, opens the
// listings behind a chart, and has the report mailed as a PDF. Changes to the charts mark the search
// changed; they reach the service when the search is saved.
//
// Every load, refresh and creation carries a generation: an answer of an older one is dropped, so a
// quick change of search never shows the previous search's charts. A chart whose fetch fails stays in
// the grid as a failure tile (its template kept, so a save keeps it) that fetches again on a tap.
class MarketReportsMainViewController : public platform::ViewController,
                                        public platform::CollectionViewDataSource,
                                        public platform::CollectionViewDelegate,
                                        public MarketReportsCellTapDelegate,
                                        public ChartTypeSelectorTableViewControllerDelegate,
                                        public ChartClassCollectionViewCellDelegate,
                                        public ChartClassSubtypeCollectionViewCellDelegate,
                                        public MarketReportChartReorderViewControllerDelegate,
                                        public MarketReportHistoricalPeriodSelectorViewControllerDelegate,
                                        public TextInputViewControllerDelegate
{
    Q_OBJECT

public:
    enum class FloatingButtonState { add, back };
    enum class NavBarState { hidden = 0, defaultState = 1, editChart = 2, chartCreationChartType = 3, savedReports = 4, listings = 5 };
    enum class ChartCreationStage { defaultStage = 0, inactive = 1, chartClassSelection = 2, chartClassSubtypeSelection = 3, chartSelection = 4 };

    static inline const QString footerViewIdentifier = QStringLiteral("placeholderFooterCollectionReusableView");
    static constexpr int maximumCharts = 6;
    // The white layer over the grid while a chart is being created: opaque, so nothing of the tiles shows.
    static constexpr double dimmedAlpha = 1.0;

    explicit MarketReportsMainViewController(QObject* parent = nullptr);
    ~MarketReportsMainViewController() override;

    QPointer<iPhoneRootViewController> rootViewController;
    ChartListingType currentChartListingType = ChartListingType::currentListing;
    QPointer<MarketReportChartClassSubtypeCollectionViewCell> currentChartListingTypeButton;
    QPointer<ChartTypeSelectorTableViewController> chartSelectorPanelController;
    ChartCreationStage currentChartCreationStage = ChartCreationStage::defaultStage;
    QList<ChartCellEntry> chartsCollectionDataSourceArray;
    // The text input shown over the screen (a name, a client's address), if any.
    QPointer<TextInputViewController> currentTextInputViewController;
    std::function<void(const QString&)> textInputViewControllerSubmissionHandler;
    std::function<void()> connectionReestablishedHandler;
    bool currentlyOffline = false;
    bool shouldAnimateCells = false;
    std::optional<platform::IndexPath> animatedRow;
    bool isPresentingReorderView = false;
    bool placeholderCellVisible = false;
    platform::IndexPath placeholderCellIndexPath { 0, 0 };
    QPointer<platform::View> dimView;
    NetworkAPI::RequestHandle createChartRequest;
    // The requests of the load or refresh on its way; a newer one cancels them.
    APIClient::RequestGroupHandle chartsRequest;
    // A search's report is on its way: the screen shows its charts once they come, never the data sets
    // of an empty report in the meantime.
    bool reportLoading = false;
    FloatingButtonState floatingButtonState() const { return m_floatingButtonState; }
    void setFloatingButtonState(FloatingButtonState state);

    QPointer<platform::View> contentView;
    QPointer<platform::CollectionView> ribbonMenuCollectionView;
    // The chart grid; a bar of a chart in it opens its listings only while the grid is not scrolled.
    QPointer<platform::CollectionView> chartsCollection;
    QPointer<platform::View> chartSubtypeSelectorContainerView;
    QPointer<CircleButton> addChartFloatingButton;
    QPointer<CircleButton> pdfFloatingButton;
    double chartTypeSelectorPanelHeightConstraint = 0;
    double pdfFloatingButtonRightConstraint = -150;
    QPointer<platform::View> chartClassSelectionView;
    QPointer<platform::CollectionView> chartClassSelectionCollectionView;
    double chartClassSelectionCollectionViewTopConstraint = 20;
    QPointer<platform::ImageView> chartCreationIconContainer;
    double chartCreationIconContainerHeightConstraint = -250;
    // The ribbon's top in its container: 0 shown, parked above it otherwise.
    double ribbonTopConstraint = 0;
    bool firstAppearanceForView = true;
    bool chartClassButtonsVisible = false;
    // The data-set buttons are on their way in: a reveal meanwhile joins that entrance rather than parking
    // them and starting it over, and its completion runs when the entrance ends.
    bool chartClassButtonsEntering = false;
    QList<std::function<void()>> chartClassButtonsEntranceCompletions;
    bool chartCreationChangingState = false;

    // ---- Loading, refresh and positions ----
    void checkForChartUpdates(std::shared_ptr<SearchModel> search);
    void refreshCurrentChartsFor(std::shared_ptr<SearchModel> searchModel);
    void refreshCurrentChartsDidFail(std::shared_ptr<SearchModel> searchModel, const platform::Error& error);
    void loadChartsForSearchModel(std::shared_ptr<SearchModel> searchModel);
    void loadChartsForSearchModelDidFail(std::shared_ptr<SearchModel> searchModel, const platform::Error& error);
    // Offline, `retry` runs once when the connection returns (true); online nothing happens (false).
    bool retryOnceOnlineIfOffline(const std::function<void()>& retry);
    // A failed load: retried once the connection is back, or the user asked to retry or cancel.
    void presentLoadFailure(
        const platform::Error& error, const std::function<void()>& retry, const std::function<void()>& cancel);
    // The charts on show, as a saved search stores them: failed charts included, the placeholder not.
    QList<ChartSelectionElement> currentChartsAsElements() const;
    void sortChartsByPosition();
    void updateChartPositions();
    int chartCount() const { return int(chartsCollectionDataSourceArray.size()); }
    // How many charts of the grid have no data (their fetch failed).
    int failedChartCount() const;
    // The generation of the latest load, refresh or creation.
    quint64 generation() const { return m_generation; }

    // ---- State, notifications, the shell ----
    void networkStatusChanged();
    void didModifyCurrentSearchModel();
    // The shell replaced the search: no chart is shown until the next load.
    void clearCharts();

    // ---- Creation ----
    void chartFlowNavigationButtonTapped();
    void updateChartFlowState();
    void setChartFlowToDefault();
    void chartClassSelectionShouldBegin();
    void chartClassSelected(ChartListingType withClass) override;
    void didSelectChartClass(ChartListingType listingType);
    ChartKind updateChartSubtypeButtons(ChartListingType forListingType);
    void didSelectChartClassSubtype(ChartKind kind);
    void chartCreationShouldUndo();
    void returnToChartClassSelection();
    void cancelChartCreation(bool shouldReloadCharts = true);
    void chartCreationShouldEnd();
    void addPlaceholderCell();
    void removePlaceholderCell(std::function<void()> completion = {});
    void createChartWith(const ChartSelection& selection, std::optional<int> row, std::function<void(bool)> completion) override;
    bool canGenerateChart() override { return !chartCreationChangingState; }
    // Fetches a failed chart again; it takes its place only while that place still holds it.
    void retryFailedChart(int row);
    // The data sets offered: three, and the management data with its privilege.
    int chartClassCount() const;

    // ---- Chrome ----
    void setFloatingButtonToState(NavBarState state);
    void dim();
    void unDim(bool animated = true);
    void hideRibbon(std::function<void(bool)> completion = {});
    void revealSlideDownPanel(bool show, ChartKind kind, ChartListingType listingType);
    void dismissSlideDownPanel(std::function<void(bool)> completion = {});
    void setTableViewContentToChartSelectionsDidFail(bool show, ChartKind kind, ChartListingType listingType);
    void revealChartClassButtons(ChartCreationStage forState = ChartCreationStage::chartClassSelection,
        std::function<void()> completionHandler = {});
    void hideChartClassButtons(std::function<void()> completion = {});
    void finishChartClassButtonsEntrance();

    // ---- Entrance animations of the chart-class header and buttons ----
    // A position the screen's layout reads, as a constraint's constant: writing it asks for a layout, which the
    // moves below animate.
    using PositionConstraint = std::function<void(double constant)>;
    // Fades `view` out over 0.3 s after `withDelay`; the completion runs whether or not the fade finished.
    void fadeOutAnimationFor(platform::View* view, double withDelay, std::function<void()> completion = {});
    // Gives the constraint `toPosition` at once and springs the screen's layout there over 1.2 s (ease-in, damping 1),
    // starting 0.075 s after `withDelay`; the completion runs whether or not the move finished. `view` names the
    // moving view for the caller only.
    void accelerateAnimationFor(platform::View* view, double toPosition, const PositionConstraint& onConstraint,
        double withDelay, std::function<void()> completion = {});
    // Gives the constraint (when there is one) its final constant, fades `view` to `finalAlpha` over 0.3 s after
    // `delay` and springs the layout back over 0.6 s (ease-out, damping 0.7) from 0.075 s later; the completion gets
    // the move's finished flag.
    void fadeInViewAndMoveToOriginalPosition(platform::View* view, double delay,
        const PositionConstraint& originalPositionConstraint, double finalConstraintConstant, double finalAlpha,
        std::function<void(bool)> completion = {});
    void fadeInViewAndMoveToOriginalPosition(platform::View* view, double delay,
        const PositionConstraint& originalPositionConstraint, double finalConstraintConstant,
        std::function<void(bool)> completion = {});

    // ---- Grid ----
    int numberOfItems(platform::CollectionView* collection, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collection, const platform::IndexPath& path) override;
    platform::CollectionReusableView* viewForSupplementaryElement(
        platform::CollectionView* collection, const QString& kind, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    std::optional<QSizeF> referenceSizeForFooter(
        platform::CollectionView* collection, platform::CollectionViewLayout*, int section) override;
    void cellTapped(const platform::IndexPath& indexPath) override;
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel) override;
    void didReceiveLongPress(MarketReportChartBaseTableViewCell* cell) override;
    void timeRangeButtonTappedAt(const platform::IndexPath& indexPath) override;
    void cellTapped(ChartKind withKind, MarketReportChartClassSubtypeCollectionViewCell* sender) override;

    // ---- Reorder ----
    void chartOrderModifiedTo(const QList<std::shared_ptr<ChartBaseModel>>& charts) override;
    void willDismiss() override;

    // ---- Year range ----
    void dateRangeController(MarketReportHistoricalPeriodSelectorViewController* controller, const VLRange<qint64>& range,
        const std::optional<platform::IndexPath>& indexPath) override;
    std::pair<int, int> dateRangeControllerGetDefaultYearOffsets() override;

    // ---- The report PDF ----
    void reportPDFButtonTapped();
    void shouldGenerateReportPDF();
    void saveSearchModelForPDFCreation(std::function<void(std::optional<QString>)> completion);
    void saveSearch(std::shared_ptr<SearchModel> model, const QString& name,
        const std::optional<QList<ChartSelectionElement>>& charts, std::function<void(std::optional<QString>)> completionHandler);
    void exportPDFWith(const std::optional<QString>& visualReportID, const QString& forUserEmail,
        const std::optional<QString>& toRecipient = std::nullopt, bool shouldCCUser = true);
    void exportPDFDidSucceed();
    // The service's reason when it refused, else the connection message.
    void exportPDFDidFail(const platform::Error& error);
    void addTextInputView(const QString& placeholder, const QString& errorMessage,
        std::optional<TextInputViewController::ValidationType> validation, std::function<void(const QString&)> submissionHandler,
        const QString& confirmTitle = QStringLiteral("SAVE"));
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;
    void removeTextInputViewController();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void setUpNotifications();
    void configureChartsCollection();
    void configureHeaderCollection();
    void configureAddButton();
    void configurePDFButton();
    void configureChartClassCollectionView();
    void reloadChartsAnimated(std::function<void()> completion = {});
    // Tells the phone shell what a save would store now.
    void publishCharts();
    void showPDFButton();
    // Puts the answer of a load or refresh in the grid and, when some charts failed, says how many.
    void applyLoadedCharts(const QList<std::shared_ptr<ChartBaseModel>>& charts, int failures,
        std::function<void()> retry);
    void presentPartialFailure(int failures, std::function<void()> retry);
    void layoutChartClassButtons();
    void presentModalScreen(platform::ViewController* screen, bool inNavigation, const QRectF& tabletFrame);
    void cancelCreateRequest();
    void cancelChartsRequest();
    bool gridHoldsMoreThanPlaceholder() const;

    FloatingButtonState m_floatingButtonState = FloatingButtonState::add;
    quint64 m_generation = 0;
    // The row a create request replaces and what that row held when it was sent.
    std::shared_ptr<ChartBaseModel> m_createTarget;
    platform::ObserverToken m_searchInterfaceWillOpenObserver;
    platform::ObserverToken m_reachabilityObserver;
    platform::ObserverToken m_activeObserver;
};
