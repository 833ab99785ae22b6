#pragma once

#include "Veltmoor/Extension/Submission.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Report/BaseReportViewController.h"
#include "Veltmoor/Report/ReportViewModel.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "VeltmoorUI/TagListView/TagListView.h"

#include "platform/ui/CollectionView.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class HeaderCollectionReusableView;
class ReportListingCollectionViewCell;
class ReportProgressView;
class RoundButtonCollectionViewCell;
class SubmitButton;
class TagsContainerCollectionViewCell;
namespace platform {
class AnchorConstraint;
class BarButtonItem;
class GestureRecognizer;
class Label;
} // namespace platform

// The comparative market report, step by step, over the chosen listings and buildings, all on one
// screen: the report type from a tree of round buttons, the report's items as cards (ordered by
// dragging, edited or removed by swiping, brought in by tags), then the forms of the later steps
// in the inherited form table, and at the end the report sent to the service, after which the
// wizard closes.
//
// The wizard's state lives in its view model for the life of the screen; nothing is stored.
class ReportWizardViewController : public BaseReportViewController,
                                   public platform::CollectionViewDataSource,
                                   public platform::CollectionViewDelegate,
                                   public SlideableCellDelegate,
                                   public TagListViewDelegate
{
    Q_OBJECT

public:
    static inline const QString createReportTitle = QStringLiteral("Create Report");
    static inline const QString loadListingFailedTitle = QStringLiteral("COULD NOT LOAD THE LISTING");
    static inline const QString loadTaggedFailedTitle = QStringLiteral("COULD NOT LOAD THE TAGGED LISTINGS");
    static inline const QString reportCreatedTitle = QStringLiteral("REPORT CREATED");
    static inline const QString discardTitle = QStringLiteral("DISCARD REPORT?");
    // Seconds of each half of a step change: the lists fade out, reload, fade in.
    static constexpr double fadeDuration = 0.3;
    // After a move the cards are renumbered this much later, once the drop has settled.
    static constexpr double reloadAfterMoveDelay = 0.3;

    explicit ReportWizardViewController(QObject* parent = nullptr);
    ~ReportWizardViewController() override;

    // Outlets of the scene.
    QPointer<ReportProgressView> reportProgressView;
    QPointer<platform::Label> instructionLabel;
    QPointer<platform::View> instructionView;
    QPointer<platform::CollectionView> collectionView;
    QPointer<SubmitButton> applyButton;

    // The report's items; setting them hands them to the view model and starts loading their images.
    QList<Entity> entities() const;
    void setEntities(const QList<Entity>& entities);
    ReportViewModel& viewModel();
    // True while a card is dragged to a new place: the cards ignore swipes meanwhile.
    bool isDraggingCard = false;
    // The card whose buttons are revealed.
    QPointer<ReportListingCollectionViewCell> activeCell;
    // The report the service stored, once it did.
    std::optional<APIClient::ReportWizardReport> createdReport;

    // ---- Steps
    void setupSubview() override;
    void reload() override;
    // Redraws the screen for the view model's step; a refresh started while another runs ends
    // that one at once, so the screen always shows the latest step.
    void refreshSubview(std::function<void(bool)> completion = {});
    bool isRefreshing() const { return m_refreshGeneration != m_finishedRefresh; }
    void setProgressView();
    void setInstructionLabelText(const std::optional<QString>& text);
    void resizeInstructionView(bool animated);
    // The height resizeInstructionView() gives for the label's text.
    double instructionHeight() const;
    void setRightBarButton();
    platform::BarButtonItem* nextBarButton();
    void nextBarButtonTouched();
    void backBarButtonTouched();
    // Saves the shown elements and sends the report; see the README for what the service answers.
    void applyButtonTouched();
    // Whether the report has edits that Back at the top would throw away: none once it was created.
    bool hasUnsavedChanges() const;
    // After the created report's OK: the wizard closes, back to the screen that opened it.
    void finishAfterCreatedReport();
    // The line written to the debug log for a report, its e-mail addresses masked.
    static QString configurationLogLine(const QJsonObject& json);

    // ---- Report types
    void didSelectReportType(const platform::IndexPath& path);
    // Asks the service for the definitions and reads the bundled ones when that fails; then shows
    // them. Runs when the screen appears without report types.
    void loadDefinitions();

    // ---- Listing step
    void setupReportListingCollectionViewCell(ReportListingCollectionViewCell* cell, const Entity& entity,
        const platform::IndexPath& path);
    void setupTagsContainerCollectionViewCell(TagsContainerCollectionViewCell* cell);
    double tagsContainerHeight();
    void didSelectEntity(const platform::IndexPath& path);
    void handlePanGesture(platform::GestureRecognizer& gesture);
    void showTransparentCell(bool show, const platform::IndexPath& path);
    void animateCloseActiveCell();
    void handleTagsContainerTapGesture();
    void presentTagsViewController();
    // The chosen tags: their items are fetched under the HUD; a failure offers RETRY and CANCEL and
    // leaves tags and cards as they were.
    void applyChosenTags(const QList<Tag>& chosen);
    void presentSubjectProperty();
    // Opens the listing editor for a showing-sheet form of its three blocks, the show-sheet
    // editor for any other form.
    void presentEditReportListingViewController(const Entity& entity);
    // The listing editor's Done for `entity`: its photo lists, description and form.
    void applyListingEditor(const Entity& entity, const DMPhotoList& photos, const DMPhotoList& floorplans,
        const QJsonObject& changes);

    // ---- Collection
    int numberOfSections(platform::CollectionView*) override;
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collection, const platform::IndexPath& path) override;
    platform::CollectionReusableView* viewForSupplementaryElement(
        platform::CollectionView* collection, const QString& kind, const platform::IndexPath& path) override;
    bool canMoveItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void moveItem(platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    std::optional<platform::EdgeInsets> insetForSection(
        platform::CollectionView*, platform::CollectionViewLayout*, int section) override;
    std::optional<qreal> minimumLineSpacing(platform::CollectionView*, platform::CollectionViewLayout*, int section) override;
    std::optional<QSizeF> referenceSizeForHeader(
        platform::CollectionView* collection, platform::CollectionViewLayout*, int section) override;

    // ---- Table (the inherited form)
    int numberOfSections(platform::TableView* table) override { return BaseReportViewController::numberOfSections(table); }

    // ---- Cards
    bool tableViewIsScrolling() const override { return isDraggingCard; }
    void setTableViewIsScrolling(bool scrolling) override { isDraggingCard = scrolling; }
    void beganInteractionWithCell(QWidget* cell) override;
    void openedCell(QWidget* cell) override;
    void closedCell(QWidget* cell) override;
    void lockTableViewScroll() override;
    void unlockTableViewScroll() override;

    // ---- Tags container
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void tagListViewHandleTapGesture(TagListView*, platform::GestureRecognizer*) override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void registerCollectionCell();
    platform::CollectionViewCell* setupRoundButtonCollectionViewCell(const platform::IndexPath& path);
    platform::CollectionViewCell* listingCell(const platform::IndexPath& path);
    platform::CollectionViewCell* plainCell(const platform::IndexPath& path);
    // The list a step shows: the form table or the collection.
    bool showsTable(ReportStep step) const;
    void finishRefresh(quint64 generation, bool finished, const std::function<void(bool)>& completion);
    void updateScrolling();
    // Next follows the validity of the shown elements, and so does the apply button, which is
    // also off while the report is being sent.
    void updateButtons();
    void deleteCard(ReportListingCollectionViewCell* cell);
    void sendReport(const QJsonObject& report);

    std::unique_ptr<ReportViewModel> m_viewModel;
    // Where the card being dragged started.
    std::optional<platform::IndexPath> m_dragStart;
    QPointer<platform::BarButtonItem> m_nextBarButton;
    platform::AnchorConstraint* m_instructionHeight = nullptr;
    quint64 m_refreshGeneration = 0;
    quint64 m_finishedRefresh = 0;
    bool m_loadingDefinitions = false;
    // GENERATE REPORT's one report: off from its click until a failure, and for good once the report is made.
    Submission m_submission { [this] { updateButtons(); } };
    // A form of the report was edited (a row, the subject property, a listing's sheet).
    bool m_reportEdited = false;
    APIClient::RequestHandle m_reportRequest;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
