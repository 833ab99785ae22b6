#pragma once

#include "Veltmoor/Tags/TagsViewModel.h"
#include "VeltmoorDataModel/ReportType.h"
#include "VeltmoorUtils/Enums/ListingSection.h"
#include "VeltmoorUtils/Enums/ReportStep.h"
#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The state of the comparative-market-report wizard: the tree of report types and the registry
// of their configurations, the chosen configuration and its steps, the forms the user fills, the
// report's items (the inherited `entities`) grouped into sections, and the tags (the inherited
// tags()) that bring items in. The wizard screen owns one for its whole life and is its only
// caller; everything runs on the main thread.
class ReportViewModel : public TagsViewModel
{
public:
    using EntityClosure = std::function<void(const Entity&)>;

    static inline const QString kReportWizardConfigurations = QStringLiteral("/api/report_wizard_configurations?");
    static inline const QString kReportTypes = QStringLiteral("report_types");
    static inline const QString kReportData = QStringLiteral("report_data");
    // Tagged items are fetched this many at a time.
    static constexpr int kTaggedItemsPageSize = 100;

    ReportViewModel();
    explicit ReportViewModel(const QList<Entity>& entities);
    ~ReportViewModel();

    // ---- State and report-type selection
    // The current node of the report-type tree; the selection step lists its children.
    std::shared_ptr<ReportType> report;
    // The working copy of the chosen report type's configuration, forms included.
    ReportConfiguration configuration;
    // Every loaded configuration by identifier; edits are written back here.
    QHash<QString, ReportConfiguration> hashConfiguration;
    ReportStep reportStep = ReportStep::reportTypeSelection;
    // Section index to section kind of the listing step, rebuilt by every section count.
    QHash<int, ListingSection> hashedSections;

    // The bundled definitions "<name>.json". Nothing changes when the resource is missing or no
    // dictionary.
    void loadJson(const QString& name);
    // GET kReportWizardConfigurations + the parameters' query (keys and values percent-encoded).
    // Only a dictionary answer is read, and only then does successClosure run; any failure, an answer
    // of another shape included, goes to errorClosure and changes nothing.
    RequestHandle loadReportWizard(
        const QVariantMap& parameters, SuccessClosure successClosure, ErrorClosure errorClosure);
    // Reads decoded definitions; a configuration keeps the identifier its own object gives.
    void parseReport(const QJsonObject& definitions);
    void updateHashConfiguration(const ReportConfiguration& configuration);
    std::optional<ReportConfiguration> reportConfiguration(const QString& identifier) const;
    // The report-type row chosen: descends into an inner node, or applies a leaf's configuration,
    // moves to its first step and loads the first item's record (then completion).
    void didSelectItem(const platform::IndexPath& indexPath, SuccessClosure completion, ErrorClosure errorClosure);
    // Back and Next: the shown elements are saved first.
    void goBackToPreviousReportStep(const QList<Element>& elements);
    void goToNextReportStep(const QList<Element>& elements);
    std::optional<QString> instructionText() const;
    // The chosen report type's steps: the report-type selection, then the configuration's steps.
    const QList<ReportStep>& reportSteps() const { return m_reportSteps; }

    // ---- Output and form saving
    // The report: configuration.json() and its items (see README of the resources).
    QJsonObject json() const;
    QList<Element> loadElements();
    void saveChangesToElements(const QList<Element>& elements);
    void saveChangesToSubjectPropertyForm(const Form& form);
    void saveChangesToForm(const Form& form);
    void clearConfigurationSubjectProperty();
    bool allowListingEditing() const;
    void preloadImages();
    std::optional<Entity> subjectPropertyEntity() const;
    // Whether the subject property's form gives an asking price: a listing without one reads as priced
    // at 0, which is no price of the subject's.
    bool subjectPropertyHasPrice() const;
    // The items the report lists: those the listing step shows, in the order of `entities`; every
    // item when the configuration has no listing step.
    QList<Entity> reportEntities() const;

    // ---- Listings by section
    QList<Entity> filteredEntities() const;
    static QList<Entity> filterEntities(
        const QList<Entity>& entities, const std::optional<QList<RecordType>>& recordTypes);
    QList<ListingSection> recordTypeListingSections() const;
    QList<ReportListingStatus> listingStatuses() const;
    int numberOfReportListingStatuses() const;
    QList<Entity> entitiesInSection(int section) const;
    int numberOfSections();
    int numberOfItemsInSection(int section);
    // The items of a listing-layout section: entities, the tags (as Tag) or the subject-property
    // form (as Form).
    QList<QVariant> hashedListingData(int section) const;
    bool isTagSelection(int section) const;
    std::optional<platform::IndexPath> tagSelectionIndexPath() const;
    bool isSubjectProperty(const platform::IndexPath& indexPath) const;
    std::optional<QString> sectionHeaderTitle(const platform::IndexPath& indexPath) const;
    bool showSectionHeaderButton(const platform::IndexPath& indexPath) const;
    std::optional<Entity> entity(const platform::IndexPath& indexPath) const;
    // The position of the same item (the same wrapped record) in `entities`.
    std::optional<int> entityIndex(const Entity& entity) const;
    void moveEntity(const platform::IndexPath& source, const platform::IndexPath& destination);
    void insertEntity(const Entity& entity, int index);
    std::optional<Entity> removeEntity(const platform::IndexPath& indexPath);
    void loadPropertyDetail(
        const platform::IndexPath& indexPath, EntityClosure entityClosure, ErrorClosure errorClosure);
    void loadPropertyDetail(const Entity& entity, EntityClosure entityClosure, ErrorClosure errorClosure);

    // ---- Tags
    // Brings tags() in line with `chosen`. Tags that are no longer chosen leave with the items they
    // brought in; the items of new tags are fetched page by page and merged by identifier into the
    // items as they are when the fetch ends. Nothing changes until every page has come: on failure
    // tags() and entities are as before and errorClosure runs. A selection that adds no tag applies
    // at once, without a request. A newer selection supersedes a fetch still running: the older
    // one's answers and closures are dropped.
    void fetchTaggedEntities(const QList<Tag>& chosen, SuccessClosure successClosure, ErrorClosure errorClosure);
    // Applies a selection's tag changes: removed tags (with their items), then added ones; gives the
    // added tags.
    QList<Tag> processNewTags(const QList<Tag>& chosen);
    bool removeTag(const Tag& tag);
    // Takes out the items that came in through `tag` and that no other chosen tag holds; the items
    // that another chosen tag holds move to the end. Items the wizard was opened with stay.
    void removeEntitiesByTag(const Tag& tag);
    // Drops every chosen tag that no item carries.
    void removeTagsContaining(const Entity& entity);
    // Whether the item came into the report through a tag.
    bool cameInThroughTags(const Entity& entity) const;
    // The items a merge of fetched items would append to `current`: those whose identifier is in
    // neither, each once, in fetched order.
    static QList<Entity> newTaggedEntities(const QList<Entity>& current, const QList<Entity>& fetched);

private:
    bool forwardSelection(const platform::IndexPath& indexPath);
    void backwardSelection();
    bool previousReportStep();
    bool nextReportStep();
    void parseDefinitions(const QJsonObject& definitions, bool identifiersFromKeys);
    int numberOfListingSections();
    std::optional<Form>* formOfStep(ReportStep step);
    QList<Tag> removeExistingTagsByNewTags(const QList<Tag>& chosen);
    QList<Tag> insertTagsByNewTags(const QList<Tag>& chosen);
    // The answer of a details call for `entity`: `store` puts the loaded record into the item
    // handed on and into the report's own copy of it.
    template<typename Record>
    auto detailsAnswer(const Entity& entity, void (Entity::*store)(std::shared_ptr<Record>), bool refilesSections,
        EntityClosure entityClosure, ErrorClosure errorClosure);
    void fetchTaggedPage(int page, quint64 generation, const QList<Tag>& added, const QList<Tag>& chosen,
        std::shared_ptr<QList<Entity>> fetched, SuccessClosure successClosure, ErrorClosure errorClosure);

    // The items of each listing section, kept while the list of items and the listing form stay as
    // they were: a reload asks for every item of every section, and filtering the whole report for
    // each would make a reload quadratic in the number of items.
    struct SectionLists
    {
        bool valid = false;
        QList<Entity> items;
        std::optional<ListingForm> listingForm;
        QHash<int, QList<Entity>> byKind;
    };
    const QList<Entity>& sectionEntities(ListingSection kind) const;
    bool sectionListsAreCurrent() const;

    mutable SectionLists m_sectionLists;
    // Keeps the loaded tree alive while `report` points below its root.
    std::shared_ptr<ReportType> m_root;
    QList<ReportStep> m_reportSteps;
    // Identifiers of the items that came in through tags.
    QSet<QString> m_taggedInIds;
    quint64 m_tagFetchGeneration = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
