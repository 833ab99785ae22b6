/*
 * Keeps the state of the report wizard: where the user stands in the tree of report types, which
 * steps the chosen report has, and the items and tags that go into it. Definitions fill the type
 * tree and hashConfiguration; choosing a leaf copies its entry into configuration, and the save
 * methods write that working copy back to the table. The listing step files entities into sections
 * through hashedSections, which numberOfListingSections() rebuilds, so ask for the section count
 * before asking for rows, items or titles. Network answers check m_alive before they touch the
 * view model, and tag fetches also check a generation number.
 */
#include "Veltmoor/Report/ReportViewModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Extension/Collections.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/BaseModel.h"
#include "Veltmoor/Network/EntitiesResponse.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "VeltmoorUtils/Json.h"
#include "platform/core/Json.h"

#include <QJsonArray>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

platform::Error wizardError(const QString& message)
{
    return makeViewModelError(-1, message);
}

// Two items are the same when they wrap the same record.
bool sameItem(const Entity& a, const Entity& b)
{
    // An item with neither record equals nothing, not even itself, so entityIndex() never finds
    // one and it can be neither moved nor removed by path.
    if (!a.property() && !a.building())
        return false;
    return a.property() == b.property() && a.building() == b.building();
}

bool carriesTag(const Entity& entity, const Tag& tag)
{
    // Empty pointers in an item's tag list are skipped rather than compared.
    for (const std::shared_ptr<Tag>& carried : entity.tags())
        if (carried && *carried == tag)
            return true;
    return false;
}

QString indexPathText(const platform::IndexPath& indexPath)
{
    return QStringLiteral("[%1, %2]").arg(indexPath.section).arg(indexPath.row);
}

} // namespace

ReportViewModel::ReportViewModel()
    : report(std::make_shared<ReportType>())
{
    // report moves down the tree as types are chosen, while m_root stays on the top of it.
    m_root = report;
}

ReportViewModel::ReportViewModel(const QList<Entity>& entities)
    : ReportViewModel()
{
    this->entities = entities;
}

ReportViewModel::~ReportViewModel() = default;

// ---- Definitions

void ReportViewModel::loadJson(const QString& name)
{
    // When the file gives no definitions, the ones already held stay as they are.
    if (const std::optional<QJsonObject> definitions = Json::dictFromJsonFile(name))
        parseDefinitions(*definitions, true);
}

ReportViewModel::RequestHandle ReportViewModel::loadReportWizard(
    const QVariantMap& parameters, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    // The token expires with the view model. An answer that arrives later finds it expired and
    // returns before it uses the captured this.
    std::weak_ptr<int> alive = m_alive;
    // Only definitions are an answer: a list or a bare success is the parse error, so the caller
    // always hears back.
    auto refuse = [alive, errorClosure](const QJsonValue& answer) {
        if (!alive.expired() && errorClosure)
            errorClosure(APIClient::couldNotParseError(answer));
    };
    // refuse holds its own copy of errorClosure, so moving the parameter into the last handler at
    // the end of this call does not empty it.
    return APIClient::getRequest(kReportWizardConfigurations + DictionaryExtension::queryString(parameters),
        { [refuse] {
             refuse(QJsonObject { { APIClient::kSuccessKey, true } });
         },
            [this, alive, successClosure = std::move(successClosure)](const QJsonObject& definitions) {
                if (alive.expired())
                    return;
                // The definitions are in place before the caller hears of success, so its closure
                // can read the new types at once.
                parseDefinitions(definitions, true);
                if (successClosure)
                    successClosure();
            },
            [refuse](const QJsonArray& list) { refuse(list); }, std::move(errorClosure) });
}

void ReportViewModel::parseReport(const QJsonObject& definitions)
{
    // Here each entry keeps the identifier it carries itself, whereas loadJson() and
    // loadReportWizard() name it after its key.
    parseDefinitions(definitions, false);
}

void ReportViewModel::parseDefinitions(const QJsonObject& definitions, bool identifiersFromKeys)
{
    // The two parts are independent. Without a type list the current tree stays, and without
    // report data the table stays. New entries replace those under the same key and leave the
    // rest, so several loads add up.
    if (const std::optional<QJsonArray> types = platform::json::array(definitions, kReportTypes)) {
        report = ReportType::parse(*types);
        m_root = report;
    }
    const std::optional<QJsonObject> data = platform::json::object(definitions, kReportData);
    if (!data)
        return;
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (!it.value().isObject())
            continue;
        ReportConfiguration entry(it.value().toObject());
        // With the identifier equal to the key, updateHashConfiguration() later writes an edited
        // copy over the very entry it was taken from.
        if (identifiersFromKeys)
            entry.identifier = it.key();
        hashConfiguration.insert(it.key(), entry);
    }
}

void ReportViewModel::updateHashConfiguration(const ReportConfiguration& configuration)
{
    // The table holds copies, so a change to configuration is lost on the next choice of a type
    // unless it is stored here first.
    hashConfiguration.insert(configuration.identifier, configuration);
}

std::optional<ReportConfiguration> ReportViewModel::reportConfiguration(const QString& identifier) const
{
    const auto it = hashConfiguration.constFind(identifier);
    if (it == hashConfiguration.cend())
        return std::nullopt;
    return *it;
}

// ---- Report-type selection and steps

void ReportViewModel::didSelectItem(
    const platform::IndexPath& indexPath, SuccessClosure completion, ErrorClosure errorClosure)
{
    if (reportStep != ReportStep::reportTypeSelection) {
        if (errorClosure)
            errorClosure(wizardError(QStringLiteral("Report step not supported.")));
        return;
    }
    // forwardSelection() stands first because it makes the selection itself; with no entities it
    // still marks the type and moves the step, and only then is the error closure called.
    if (forwardSelection(indexPath) && !entities.isEmpty()) {
        // The inner closure may use this without a check of its own: it runs either at once, for a
        // fully loaded property, or from detailsAnswer(), which has tested m_alive by then.
        loadPropertyDetail(
            entities.first(),
            [this, completion](const Entity& loaded) {
                // The loaded item is the first one itself; its photos are made on it, not on a copy.
                if (const std::optional<int> index = entityIndex(loaded))
                    entities[*index].preloadPhotoAndFloorplan();
                if (completion)
                    completion();
            },
            errorClosure);
        return;
    }
    if (errorClosure)
        errorClosure(wizardError(QStringLiteral("Forward selection failed")));
}

bool ReportViewModel::forwardSelection(const platform::IndexPath& indexPath)
{
    // Returns true only when a leaf with a known configuration was entered. Only the row of the
    // path counts; the section is not looked at.
    if (!report || !report->children)
        return false;
    QList<std::shared_ptr<ReportType>>& children = *report->children;
    if (indexPath.row < 0 || indexPath.row >= children.size())
        return false;
    // A copy of the pointer, since children refers into the current report's list and report may
    // be reassigned below.
    const std::shared_ptr<ReportType> chosen = children[indexPath.row];
    for (const std::shared_ptr<ReportType>& child : children)
        child->isSelected = false;
    report->isSelected = true;
    chosen->isSelected = true;
    // A type with children is a branch: the wizard shows its children next and stays on the
    // selection step, so the result is false. The parent is set here because Back climbs through
    // it.
    if (chosen->children) {
        chosen->setParent(report);
        report = chosen;
        return false;
    }
    if (!chosen->configuration)
        return false;
    const std::optional<ReportConfiguration> entry = reportConfiguration(chosen->configuration->identifier);
    if (!entry)
        return false;
    // Taken from the table and not from the type, so edits saved on an earlier visit to this
    // report come back.
    configuration = *entry;
    // The selection step goes in front so that Back can return to it. With configuration steps
    // listingSelectionOrEditing and generateReport the list has three entries, and
    // nextReportStep() moves from index 0 to index 1.
    m_reportSteps = { ReportStep::reportTypeSelection };
    m_reportSteps.append(configuration.steps);
    nextReportStep();
    return true;
}

void ReportViewModel::backwardSelection()
{
    // Clears the marks one level deep, on the children now shown; the mark of report itself stays.
    if (report && report->children)
        for (const std::shared_ptr<ReportType>& child : *report->children)
            child->isSelected = false;
}

bool ReportViewModel::nextReportStep()
{
    // A step that is not in the list gives -1 and the last step has no successor; both leave
    // reportStep alone. With three steps, index 2 fails because 2 + 1 is not below 3.
    const qsizetype index = m_reportSteps.indexOf(reportStep);
    if (index < 0 || index + 1 >= m_reportSteps.size())
        return false;
    reportStep = m_reportSteps[index + 1];
    return true;
}

bool ReportViewModel::previousReportStep()
{
    if (reportStep == ReportStep::none)
        return false;
    const qsizetype index = m_reportSteps.indexOf(reportStep);
    // Index 0 is refused as well, so the selection step cannot be left this way;
    // goBackToPreviousReportStep() handles that case itself.
    if (index <= 0)
        return false;
    reportStep = m_reportSteps[index - 1];
    return true;
}

void ReportViewModel::goToNextReportStep(const QList<Element>& elements)
{
    // Saving must come before the move: the form to write is picked by reportStep, so in the other
    // order these elements would land in the next step's form.
    saveChangesToElements(elements);
    nextReportStep();
}

void ReportViewModel::goBackToPreviousReportStep(const QList<Element>& elements)
{
    saveChangesToElements(elements);
    // On the selection step Back climbs one level of the tree. At the top, where there is no
    // parent, the step becomes none, which tells that the wizard has been left.
    if (reportStep == ReportStep::reportTypeSelection) {
        backwardSelection();
        if (const std::shared_ptr<ReportType> parent = report ? report->parent() : nullptr)
            report = parent;
        else
            reportStep = ReportStep::none;
        return;
    }
    updateHashConfiguration(configuration);
    previousReportStep();
}

std::optional<QString> ReportViewModel::instructionText() const
{
    auto instructionOf = [](const std::optional<Form>& form) -> std::optional<QString> {
        return form ? form->instruction : std::nullopt;
    };
    switch (reportStep) {
    case ReportStep::listingSelectionOrEditing:
        if (configuration.listingForm)
            return configuration.listingForm->instruction;
        return std::nullopt;
    case ReportStep::listingEdit: {
        // The listing edit step is headed by the address of the first admitted item, the same item
        // loadElements() fills the form from.
        const QList<Entity> filtered = filteredEntities();
        return filtered.isEmpty() ? std::nullopt : filtered.first().address();
    }
    case ReportStep::additionalReportOptions:
        return instructionOf(configuration.additionalOptionsForm);
    case ReportStep::generateReport:
        return instructionOf(configuration.generateReportForm);
    case ReportStep::subjectProperty:
    case ReportStep::none:
    case ReportStep::reportTypeSelection:
        break;
    }
    return std::nullopt;
}

// ---- Output and forms

QList<Entity> ReportViewModel::reportEntities() const
{
    // Without a listing form there are no sections to fall outside of, so the whole list is
    // reported.
    if (!configuration.listingForm)
        return entities;
    const QList<Entity> admitted = filteredEntities();
    QList<Entity> shown;
    for (const Entity& item : admitted) {
        // What the listing step's status or record-type sections hold.
        const bool inSection = configuration.listingForm->sectionsByListingStatus
            ? item.reportStatus().has_value()
            : item.recordType() != RecordType::none;
        if (inSection)
            shown.append(item);
    }
    return shown;
}

QJsonObject ReportViewModel::json() const
{
    // The answer has one of two shapes: without a listing edit form the items are a plain list of
    // ids under "listings", with one they are a list of objects holding the edited values.
    QJsonObject json = configuration.json();
    const QList<Entity> items = reportEntities();
    if (!configuration.listingEditForm) {
        QJsonArray ids;
        for (const Entity& item : items)
            ids.append(item.objectId());
        json.insert(QStringLiteral("listings"), ids);
        return json;
    }
    // Every listed item has its entry; one whose show sheet the user edited carries its values, so
    // an item left as it came is still in the report.
    QJsonArray edits;
    for (const Entity& item : items) {
        QJsonObject entry = item.listingEdit() ? item.listingEdit()->valuesJson() : QJsonObject();
        // Inserted after the edited values, so the item's own id wins if the form had a value
        // under the same key. An item that was not edited yields an object with the id alone.
        entry.insert(BaseModel::kObjectIdKey, item.objectId());
        edits.append(entry);
    }
    json.insert(ReportConfiguration::kListingEdit, edits);
    return json;
}

std::optional<Form>* ReportViewModel::formOfStep(ReportStep step)
{
    // The pointer leads into configuration, so writing through it changes the working copy. Null
    // means the step has no form here; a pointer to an empty optional means the configuration
    // brings none.
    switch (step) {
    case ReportStep::listingEdit:
        return &configuration.listingEditForm;
    case ReportStep::subjectProperty:
        return &configuration.subjectPropertyForm;
    case ReportStep::additionalReportOptions:
        return &configuration.additionalOptionsForm;
    case ReportStep::generateReport:
        return &configuration.generateReportForm;
    case ReportStep::none:
    case ReportStep::reportTypeSelection:
    case ReportStep::listingSelectionOrEditing:
        break;
    }
    return nullptr;
}

QList<Element> ReportViewModel::loadElements()
{
    if (reportStep == ReportStep::listingEdit && configuration.listingEditForm) {
        const QList<Entity> filtered = filteredEntities();
        const Form& form = *configuration.listingEditForm;
        // Photos in the second element serve as the mark that the form is already filled. While
        // they are absent the form is set up from the first admitted item; once present, the form
        // is left alone and keeps its edits. The size test must come before the index. form refers
        // into the optional that is replaced here, so it must not be read afterwards.
        if (!filtered.isEmpty() && form.elements.size() > 1 && form.elements[1].photos.isEmpty())
            configuration.listingEditForm = filtered.first().setupListingEdit(configuration.listingEditForm);
        return configuration.listingEditForm ? configuration.listingEditForm->elements : QList<Element>();
    }
    // The subject property is a form step like the others when the steps name it, so that Back and
    // Next save what it shows back into its own form.
    if (reportStep == ReportStep::additionalReportOptions || reportStep == ReportStep::generateReport
        || reportStep == ReportStep::subjectProperty) {
        // formOfStep() gives a pointer for each of these three steps, so it needs no null test;
        // only the optional behind it can be empty.
        const std::optional<Form>* form = formOfStep(reportStep);
        if (*form)
            return (*form)->elements;
    }
    return {};
}

void ReportViewModel::saveChangesToElements(const QList<Element>& elements)
{
    // Elements have a place only in a form that exists, so for a step without one they are
    // dropped. The configuration is stored in either case.
    if (std::optional<Form>* form = formOfStep(reportStep); form && *form)
        (*form)->elements = elements;
    updateHashConfiguration(configuration);
}

void ReportViewModel::saveChangesToSubjectPropertyForm(const Form& form)
{
    // Does not depend on the current step, unlike saveChangesToForm(), since the subject property
    // can also be edited from the listing step's first section.
    configuration.subjectPropertyForm = form;
    updateHashConfiguration(configuration);
}

void ReportViewModel::saveChangesToForm(const Form& form)
{
    // Sets the form even where the configuration had none, while saveChangesToElements() only
    // changes an existing one.
    if (std::optional<Form>* target = formOfStep(reportStep))
        *target = form;
    updateHashConfiguration(configuration);
}

void ReportViewModel::clearConfigurationSubjectProperty()
{
    // The form is reset in place and not removed, so it can be filled in again.
    if (configuration.subjectPropertyForm)
        configuration.subjectPropertyForm->reset();
    updateHashConfiguration(configuration);
}

bool ReportViewModel::allowListingEditing() const
{
    return configuration.listingForm && configuration.listingForm->allowsEditing;
}

void ReportViewModel::preloadImages()
{
    // The loop must go by reference for the photos to be made on the report's own items.
    for (Entity& item : entities)
        item.preloadPhotoAndFloorplan();
}

std::optional<Entity> ReportViewModel::subjectPropertyEntity() const
{
    // An untouched form is no subject property yet, so callers get nothing until the user has
    // changed it.
    if (configuration.subjectPropertyForm && configuration.subjectPropertyForm->isModified)
        return Entity(*configuration.subjectPropertyForm);
    return std::nullopt;
}

bool ReportViewModel::subjectPropertyHasPrice() const
{
    if (!configuration.subjectPropertyForm)
        return false;
    const QJsonObject texts = configuration.subjectPropertyForm->elementJson();
    for (const QString& key : { Property::kListingPriceKey, Property::kPriceKey }) {
        // Either key is enough. A missing key and a value of spaces alone both count as no price,
        // and so would a JSON number, for which toString() gives an empty string.
        if (!texts.value(key).toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

// ---- Listings by section

QList<Entity> ReportViewModel::filteredEntities() const
{
    if (!configuration.listingForm)
        return entities;
    const ListingForm& form = *configuration.listingForm;
    // A copy, because the building type may be taken out of it below without changing the form.
    QList<RecordType> recordTypes = form.recordTypes;
    if (!form.sectionsByListingStatus)
        return filterEntities(entities, recordTypes);
    // Status sections hold listings only: a building has no listing status to be filed under.
    const bool givenTypes = !recordTypes.isEmpty();
    recordTypes.removeAll(RecordType::building);
    // Tells "only buildings were asked for" from "no types were given". With the types { building
    // } the removal leaves an empty list, which filterEntities() would read as no filter and let
    // everything through.
    if (givenTypes && recordTypes.isEmpty())
        return {};
    QList<Entity> admitted;
    // The building test is still needed when the form names no types, because filterEntities()
    // then returns the buildings too.
    for (const Entity& item : filterEntities(entities, recordTypes))
        if (item.recordType() != RecordType::building)
            admitted.append(item);
    return admitted;
}

QList<Entity> ReportViewModel::filterEntities(
    const QList<Entity>& entities, const std::optional<QList<RecordType>>& recordTypes)
{
    // No types, or an empty list of them, means no restriction and not an empty result.
    if (!recordTypes || recordTypes->isEmpty())
        return entities;
    QList<Entity> kept;
    for (const Entity& item : entities)
        if (recordTypes->contains(item.recordType()))
            kept.append(item);
    return kept;
}

namespace {

QList<Entity> withStatus(const QList<Entity>& entities, const std::optional<ReportListingStatus>& status)
{
    QList<Entity> kept;
    // The opposite of filterEntities(): a missing status matches nothing. An item without a status
    // never matches either, since an empty optional differs from any value.
    if (!status)
        return kept;
    for (const Entity& item : entities)
        if (item.reportStatus() == *status)
            kept.append(item);
    return kept;
}

} // namespace

QList<ListingSection> ReportViewModel::recordTypeListingSections() const
{
    const QList<Entity> admitted = filteredEntities();
    QList<ListingSection> sections;
    // Sections follow the order of forRecordTypes(), and one without an admitted item is left out,
    // so the section numbers close up.
    for (const ListingSection& section : ListingSection::forRecordTypes())
        if (!filterEntities(admitted, section.toRecordType()).isEmpty())
            sections.append(section);
    return sections;
}

QList<ReportListingStatus> ReportViewModel::listingStatuses() const
{
    const QList<Entity> admitted = filteredEntities();
    QList<ReportListingStatus> statuses;
    // The order comes from DefaultCodes() and not from the items; a status that no admitted item
    // has is left out.
    for (const ReportListingStatus& status : ReportListingStatus::DefaultCodes())
        if (!withStatus(admitted, status).isEmpty())
            statuses.append(status);
    return statuses;
}

int ReportViewModel::numberOfReportListingStatuses() const
{
    return int(listingStatuses().size());
}

QList<Entity> ReportViewModel::entitiesInSection(int section) const
{
    // Here 0 is the first status in use. The subject property and tag sections are not counted, so
    // these numbers can differ from the keys of hashedSections.
    const QList<ReportListingStatus> statuses = listingStatuses();
    if (section < 0 || section >= statuses.size())
        return {};
    return withStatus(filteredEntities(), statuses[section]);
}

int ReportViewModel::numberOfListingSections()
{
    // Rebuilds the map from section number to kind that the row, title and item lookups read. With
    // one subject property section, one tag section and items that are active and sold, the map
    // becomes 0 subject property, 1 tag selection, 2 active, 3 sold, and the result is 4. Call it
    // again after the items or tags change, or the numbers point to the old kinds.
    hashedSections.clear();
    if (!configuration.listingForm)
        return 0;
    const ListingForm& form = *configuration.listingForm;
    int count = 0;
    if (form.hasSubjectPropertySection) {
        hashedSections.insert(0, ListingSection::subjectProperty);
        count = form.numberOfSubjectPropertySection;
    }
    if (form.hasTagSelectionSection) {
        hashedSections.insert(count, ListingSection::tagSelection);
        count += form.numberOfTagSelectionSection;
    }
    if (form.sectionsByListingStatus) {
        for (const ReportListingStatus& status : listingStatuses())
            hashedSections.insert(count++, status.toListingSection());
    } else {
        for (const ListingSection& section : recordTypeListingSections())
            hashedSections.insert(count++, section);
    }
    return count;
}

int ReportViewModel::numberOfSections()
{
    switch (reportStep) {
    case ReportStep::reportTypeSelection:
    case ReportStep::listingEdit:
    case ReportStep::additionalReportOptions:
    case ReportStep::generateReport:
        // These steps do not touch hashedSections, which stays as the listing step last built it.
        return 1;
    case ReportStep::listingSelectionOrEditing:
        return numberOfListingSections();
    case ReportStep::none:
    case ReportStep::subjectProperty:
        break;
    }
    return 0;
}

int ReportViewModel::numberOfItemsInSection(int section)
{
    switch (reportStep) {
    case ReportStep::reportTypeSelection:
        return report && report->children ? int(report->children->size()) : 0;
    case ReportStep::listingSelectionOrEditing:
    case ReportStep::listingEdit:
        // All tags share a single row, although hashedListingData() returns one value for each
        // tag.
        if (isTagSelection(section))
            return 1;
        // Listing sections are counted from the kept lists, which spares wrapping each item in a
        // QVariant. The subject property goes on to hashedListingData(), which gives 0 or 1, and
        // an unknown section gives 0.
        if (const auto it = hashedSections.constFind(section);
            it != hashedSections.cend() && *it != ListingSection::subjectProperty)
            return int(sectionEntities(*it).size());
        return int(hashedListingData(section).size());
    case ReportStep::additionalReportOptions:
    case ReportStep::generateReport:
        return 1;
    case ReportStep::none:
    case ReportStep::subjectProperty:
        break;
    }
    return 0;
}

QList<QVariant> ReportViewModel::hashedListingData(int section) const
{
    QList<QVariant> data;
    const auto it = hashedSections.constFind(section);
    if (it == hashedSections.cend())
        return data;
    const ListingSection kind = *it;
    switch (kind) {
    case ListingSection::subjectProperty:
        // The section has a row only once the form was changed; until then
        // showSectionHeaderButton() offers the header button instead.
        if (configuration.subjectPropertyForm && configuration.subjectPropertyForm->isModified)
            data.append(QVariant::fromValue(*configuration.subjectPropertyForm));
        return data;
    case ListingSection::tagSelection:
        if (configuration.listingForm && configuration.listingForm->hasTagSelectionSection)
            for (const Tag& tag : tags())
                data.append(QVariant::fromValue(tag));
        return data;
    case ListingSection::listing:
    case ListingSection::building:
    case ListingSection::active:
    case ListingSection::inContract:
    case ListingSection::offMarket:
    case ListingSection::sold:
    case ListingSection::rented:
        for (const Entity& item : sectionEntities(kind))
            data.append(QVariant::fromValue(item));
        return data;
    }
    return data;
}

bool ReportViewModel::sectionListsAreCurrent() const
{
    // The kept copy shares the list's storage until the list is changed (any change detaches it),
    // so the same storage means the same items.
    return m_sectionLists.valid && m_sectionLists.items.size() == entities.size()
        && m_sectionLists.items.constData() == entities.constData()
        && m_sectionLists.listingForm == configuration.listingForm;
}

const QList<Entity>& ReportViewModel::sectionEntities(ListingSection kind) const
{
    // Starting anew empties byKind, and each kind is then filtered when first asked for. The
    // returned reference points into this cache and a later call may replace it, so use it at once
    // or copy the items.
    if (!sectionListsAreCurrent())
        m_sectionLists = SectionLists { true, entities, configuration.listingForm, {} };
    auto it = m_sectionLists.byKind.find(int(ListingSection::Value(kind)));
    if (it == m_sectionLists.byKind.end()) {
        // A kind that stands for record types is filtered by them; the others are filled by
        // listing status.
        const std::optional<QList<RecordType>> recordTypes = kind.toRecordType();
        const QList<Entity> section = recordTypes ? filterEntities(filteredEntities(), recordTypes)
                                                  : withStatus(filteredEntities(), kind.toReportListingStatus());
        it = m_sectionLists.byKind.insert(int(ListingSection::Value(kind)), section);
    }
    return *it;
}

bool ReportViewModel::isTagSelection(int section) const
{
    const auto it = hashedSections.constFind(section);
    return it != hashedSections.cend() && *it == ListingSection::tagSelection;
}

std::optional<platform::IndexPath> ReportViewModel::tagSelectionIndexPath() const
{
    for (auto it = hashedSections.cbegin(); it != hashedSections.cend(); ++it)
        if (it.value() == ListingSection::tagSelection)
            return platform::IndexPath(it.key(), 0);
    return std::nullopt;
}

bool ReportViewModel::isSubjectProperty(const platform::IndexPath& indexPath) const
{
    // Relies on numberOfListingSections() putting the subject property at section 0. It is true
    // for an untouched form as well.
    return configuration.listingForm && configuration.listingForm->hasSubjectPropertySection && indexPath.section == 0
        && indexPath.row == 0;
}

std::optional<QString> ReportViewModel::sectionHeaderTitle(const platform::IndexPath& indexPath) const
{
    const auto it = hashedSections.constFind(indexPath.section);
    if (it == hashedSections.cend())
        return std::nullopt;
    const std::optional<QString> title = it->toString();
    return title ? std::optional<QString>(title->toUpper()) : std::nullopt;
}

bool ReportViewModel::showSectionHeaderButton(const platform::IndexPath& indexPath) const
{
    return indexPath.section == 0 && configuration.listingForm && configuration.listingForm->hasSubjectPropertySection
        && (!configuration.subjectPropertyForm || !configuration.subjectPropertyForm->isModified);
}

std::optional<Entity> ReportViewModel::entity(const platform::IndexPath& indexPath) const
{
    const auto it = hashedSections.constFind(indexPath.section);
    if (it == hashedSections.cend()) {
        DebugManager::debug(QStringLiteral("No entity found at section ") + QString::number(indexPath.section));
        return std::nullopt;
    }
    if (*it == ListingSection::subjectProperty || *it == ListingSection::tagSelection) {
        DebugManager::debug(QStringLiteral("No entity found"));
        return std::nullopt;
    }
    // Rows count within the section. For the item's place in the whole list, pass the result to
    // entityIndex().
    const QList<Entity>& items = sectionEntities(*it);
    if (indexPath.row < 0 || indexPath.row >= items.size())
        return std::nullopt;
    return items[indexPath.row];
}

std::optional<int> ReportViewModel::entityIndex(const Entity& entity) const
{
    for (qsizetype i = 0; i < entities.size(); ++i)
        if (sameItem(entities[i], entity))
            return int(i);
    return std::nullopt;
}

void ReportViewModel::moveEntity(const platform::IndexPath& source, const platform::IndexPath& destination)
{
    const std::optional<Entity> target = entity(destination);
    if (!target)
        return;
    // The place is looked up before the removal, since removing shifts what follows. In A, B, C,
    // D, moving row 0 to row 2 finds C at 2, removes A and inserts it at 2: B, C, A, D. Moving row
    // 2 to row 0 gives C, A, B, D.
    const std::optional<int> position = entityIndex(*target);
    if (!position)
        return;
    // If the source is the subject property row, removeEntity() clears its form and returns
    // nothing, so nothing is inserted.
    if (const std::optional<Entity> moved = removeEntity(source))
        insertEntity(*moved, *position);
}

void ReportViewModel::insertEntity(const Entity& entity, int index)
{
    // An index below zero inserts at the front, one past the end appends.
    entities.insert(std::clamp<qsizetype>(index, 0, entities.size()), entity);
}

std::optional<Entity> ReportViewModel::removeEntity(const platform::IndexPath& indexPath)
{
    // The subject property is not in entities, so its form is cleared instead. The empty result
    // therefore does not always mean that nothing happened.
    if (isSubjectProperty(indexPath)) {
        clearConfigurationSubjectProperty();
        return std::nullopt;
    }
    const std::optional<Entity> found = entity(indexPath);
    if (!found)
        return std::nullopt;
    const std::optional<int> index = entityIndex(*found);
    if (!index)
        return std::nullopt;
    return entities.takeAt(*index);
}

void ReportViewModel::loadPropertyDetail(
    const platform::IndexPath& indexPath, EntityClosure entityClosure, ErrorClosure errorClosure)
{
    const std::optional<Entity> found = entity(indexPath);
    if (!found) {
        if (errorClosure)
            errorClosure(wizardError(
                QStringLiteral("entity at indexPath ") + indexPathText(indexPath) + QStringLiteral(" is nil")));
        return;
    }
    loadPropertyDetail(*found, std::move(entityClosure), std::move(errorClosure));
}

template<typename Record>
auto ReportViewModel::detailsAnswer(const Entity& entity, void (Entity::*store)(std::shared_ptr<Record>),
    bool refilesSections, EntityClosure entityClosure, ErrorClosure errorClosure)
{
    // Builds the handler shared by property and building requests; store is the Entity setter for
    // the record type. The item is captured by value, so the answer does not depend on a row that
    // may have moved meanwhile.
    std::weak_ptr<int> alive = m_alive;
    return [this, alive, entity, store, refilesSections, entityClosure, errorClosure](
               APIResponse<std::shared_ptr<Record>> response) {
        if (alive.expired())
            return;
        if (response.isError()) {
            if (errorClosure)
                errorClosure(response.error());
            return;
        }
        // The answered record replaces the one in the report's own item too.
        Entity loaded = entity;
        (loaded.*store)(response.value());
        // Searched with the item as it was asked for, because the list's own item still holds the
        // old record. After this both carry the new one, so the caller can find its loaded item
        // with entityIndex(). If the item has left the list, only the caller's copy is updated.
        if (const std::optional<int> index = entityIndex(entity))
            (entities[*index].*store)(response.value());
        // Done before the closure runs, so a caller that reloads its table there gets the new
        // filing.
        if (refilesSections)
            m_sectionLists.valid = false;
        if (entityClosure)
            entityClosure(loaded);
    };
}

void ReportViewModel::loadPropertyDetail(const Entity& entity, EntityClosure entityClosure, ErrorClosure errorClosure)
{
    if (const std::shared_ptr<Property> property = entity.property()) {
        // A complete property is answered at once, before this method returns; buildings have no
        // such shortcut and are requested on each call.
        if (property->detailsFullyLoaded) {
            if (entityClosure)
                entityClosure(entity);
            return;
        }
        // The full record may file the listing under another status.
        APIClient::sharedClient().propertyDetailsAppend(property,
            detailsAnswer(entity, &Entity::setProperty, true, std::move(entityClosure), std::move(errorClosure)));
        return;
    }
    if (const std::shared_ptr<Building> building = entity.building()) {
        APIClient::sharedClient().buildingDetails(building->objectId(), false,
            detailsAnswer(entity, &Entity::setBuilding, false, std::move(entityClosure), std::move(errorClosure)));
        return;
    }
    if (errorClosure)
        errorClosure(wizardError(QStringLiteral("both property and buildind are nil")));
}

// ---- Tags

bool ReportViewModel::cameInThroughTags(const Entity& entity) const
{
    // fetchTaggedPage() records the ids it brings in. This tells them from items that were in the
    // report by other means, which must outlive the removal of a tag.
    return m_taggedInIds.contains(entity.objectId());
}

QList<Tag> ReportViewModel::removeExistingTagsByNewTags(const QList<Tag>& chosen)
{
    const QSet<Tag> chosenSet(chosen.cbegin(), chosen.cend());
    // The tags to go are collected first, because removeTag() changes the list being walked. They
    // sit in a set, so the order of the returned list is not fixed.
    QSet<Tag> removed;
    for (const Tag& tag : tags())
        if (!chosenSet.contains(tag))
            removed.insert(tag);
    QList<Tag> done;
    for (const Tag& tag : removed) {
        // The tag must leave the list before its items are examined: removeEntitiesByTag() takes
        // the tags still listed as reasons to keep an item.
        if (removeTag(tag)) {
            removeEntitiesByTag(tag);
            done.append(tag);
        }
    }
    return done;
}

QList<Tag> ReportViewModel::insertTagsByNewTags(const QList<Tag>& chosen)
{
    const QSet<Tag> current(tags().cbegin(), tags().cend());
    QList<Tag> added;
    QSet<Tag> seen;
    for (const Tag& tag : chosen) {
        // Skips tags already listed and repeats within the choice, keeping the chosen order. With
        // A listed and B, A, B chosen, only one B is added.
        if (current.contains(tag) || seen.contains(tag))
            continue;
        seen.insert(tag);
        added.append(tag);
    }
    mutableTags().append(added);
    return added;
}

QList<Tag> ReportViewModel::processNewTags(const QList<Tag>& chosen)
{
    // With A, B listed and B, C chosen, A is removed first, then C is added at the end, and the
    // result is C alone.
    removeExistingTagsByNewTags(chosen);
    return insertTagsByNewTags(chosen);
}

bool ReportViewModel::removeTag(const Tag& tag)
{
    const qsizetype index = tags().indexOf(tag);
    if (index < 0)
        return false;
    mutableTags().removeAt(index);
    return true;
}

void ReportViewModel::removeEntitiesByTag(const Tag& tag)
{
    const QSet<Tag> remaining(tags().cbegin(), tags().cend());
    QList<Entity> kept;
    QList<Entity> stillHeld;
    for (const Entity& item : entities) {
        // An item without the tag stays, and so does one that did not come in through tags, even
        // if it carries this tag.
        if (!carriesTag(item, tag) || !cameInThroughTags(item)) {
            kept.append(item);
            continue;
        }
        bool held = false;
        for (const std::shared_ptr<Tag>& carried : item.tags())
            held = held || (carried && remaining.contains(*carried));
        // Another listed tag still justifies the item. Otherwise it is dropped and its id
        // forgotten, so that it is judged afresh if it enters the report again.
        if (held)
            stillHeld.append(item);
        else
            m_taggedInIds.remove(item.objectId());
    }
    // Items held by another tag move behind the rest. With X and Y not brought in by tags and T
    // carrying A and B, removing A from X, T, Y while B stays gives X, Y, T.
    entities = kept + stillHeld;
}

void ReportViewModel::removeTagsContaining(const Entity&)
{
    // Starts from all tags and strikes out those that some item carries; what remains is removed.
    // An item still in entities holds its tags, so take it out of the list before calling. Tags
    // are matched by originalName here.
    QHash<QString, Tag> unheld;
    for (const Tag& tag : tags())
        unheld.insert(tag.originalName, tag);
    for (const Entity& item : entities)
        for (const std::shared_ptr<Tag>& carried : item.tags())
            if (carried)
                unheld.remove(carried->originalName);
    for (const Tag& tag : std::as_const(unheld))
        removeTag(tag);
}

QList<Entity> ReportViewModel::newTaggedEntities(const QList<Entity>& current, const QList<Entity>& fetched)
{
    // Items are told apart by object id, not by record as in sameItem(), since a fetched item
    // wraps a record of its own. Adding each id as it is taken also drops repeats between pages.
    QSet<QString> known;
    for (const Entity& item : current)
        known.insert(item.objectId());
    QList<Entity> added;
    for (const Entity& item : fetched) {
        if (known.contains(item.objectId()))
            continue;
        known.insert(item.objectId());
        added.append(item);
    }
    return added;
}

void ReportViewModel::fetchTaggedEntities(
    const QList<Tag>& chosen, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    // A newer selection makes the answers of an older fetch stale.
    const quint64 generation = ++m_tagFetchGeneration;
    const QSet<Tag> current(tags().cbegin(), tags().cend());
    QList<Tag> added;
    QSet<Tag> seen;
    for (const Tag& tag : chosen) {
        if (!current.contains(tag) && !seen.contains(tag)) {
            seen.insert(tag);
            added.append(tag);
        }
    }
    // The choice only removes tags or changes nothing, so no request is needed. The generation has
    // still moved on, so a fetch under way can no longer apply its older choice.
    if (added.isEmpty()) {
        processNewTags(chosen);
        if (successClosure)
            successClosure();
        return;
    }
    // The pages gather in a shared list outside the view model, so a failure on any page leaves
    // the tags and items as they were.
    fetchTaggedPage(1, generation, added, chosen, std::make_shared<QList<Entity>>(), std::move(successClosure),
        std::move(errorClosure));
}

void ReportViewModel::fetchTaggedPage(int page, quint64 generation, const QList<Tag>& added, const QList<Tag>& chosen,
    std::shared_ptr<QList<Entity>> fetched, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    std::weak_ptr<int> alive = m_alive;
    getTaggableItems(
        entitiesParameters(page, kTaggedItemsPageSize, added, std::nullopt),
        [this, alive, page, generation, added, chosen, fetched, successClosure, errorClosure](
            const QJsonObject& answer) {
            // A stale answer ends silently: neither closure of the older fetch is called.
            if (alive.expired() || generation != m_tagFetchGeneration)
                return;
            auto count = [&answer](const char16_t* key) {
                // A missing or negative count becomes 0. Together with the cap on the sum below,
                // this keeps the total within the range of int.
                return std::clamp<qint64>(platform::json::integer(answer, key).value_or(0), 0, INT_MAX);
            };
            const qint64 total = std::min<qint64>(count(u"total_listings") + count(u"total_buildings"), INT_MAX);
            int onPage = 0;
            for (const QJsonValue& element : platform::json::array(answer, u"taggables").value_or(QJsonArray())) {
                if (!element.isObject())
                    continue;
                if (std::optional<Entity> item = entityFromRawData(element.toObject())) {
                    fetched->append(*item);
                    ++onPage;
                }
            }
            // Both tests are needed. With a total of 3 and two items on page one, page two is
            // asked for; if it brings the third, the fetch ends. If a page yields no readable item
            // the fetch ends as well, or a total that is never reached would ask for pages without
            // end.
            if (onPage > 0 && fetched->size() < total) {
                fetchTaggedPage(page + 1, generation, added, chosen, fetched, successClosure, errorClosure);
                return;
            }
            // Every page is in: the selection applies now, to the items as they are at this moment.
            totalEntities = int(total);
            // The tags must be applied before the new items are worked out. An item that came in
            // through a removed tag is dropped here even if it carries a newly chosen one, and the
            // fetched list then brings it back; compared earlier, it would count as known and be
            // lost.
            processNewTags(chosen);
            const QList<Entity> newItems = newTaggedEntities(entities, *fetched);
            // Only items that were not in the report are recorded, so one that was there before
            // the fetch does not become removable with a tag.
            for (const Entity& item : newItems)
                m_taggedInIds.insert(item.objectId());
            entities.append(newItems);
            if (successClosure)
                successClosure();
        },
        [alive, generation, this, errorClosure](const platform::Error& error) {
            if (alive.expired() || generation != m_tagFetchGeneration)
                return;
            if (errorClosure)
                errorClosure(error);
        });
}
