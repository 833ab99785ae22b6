// The report wizard's model: definitions and report-type selection, steps, forms and output, and
// the listing step's sections.
#include "Veltmoor/Report/ReportViewModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "VeltmoorUtils/Json.h"

#include "ReportFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace reportfixtures;
using platform::IndexPath;

// Reads the text the model put under messageKey. An error that doesn't carry the key gives an
// empty string, so a test comparing the text fails instead of matching by accident.
QString messageOf(const platform::Error& error)
{
    return error.userInfo.value(ViewModelError::messageKey).toString();
}

// Definitions with an inner node, an empty inner node, leaves with and without steps and one
// without a registered configuration.
const char* kDefinitions = R"({
    "report_types": [
        {"title": "Group", "children": [{"title": "Two steps", "configuration": "two"}, {"title": "Lost", "configuration": "nowhere"}]},
        {"title": "Empty", "children": []},
        {"title": "No steps", "configuration": "none"}
    ],
    "report_data": {
        "two": {"identifier": "other", "title": "Two", "steps": ["listing_selection_or_editing", "listing_edit"],
            "listing_form": {"instruction": "Arrange", "sections_by_listing_status": true},
            "listing_edit": {"instruction": "Edit", "elements": [{"element_class": "text", "key": "l.description"}]}},
        "none": {"title": "None"},
        "broken": 5
    }})";

// parseReport keeps the identifier written in an object, so "two" would come out as "other".
// Writing each key over it leaves the table as loadJson leaves it, and the tests can look
// configurations up and compare them by key.
void load(ReportViewModel& model)
{
    model.parseReport(object(kDefinitions));
    for (auto it = model.hashConfiguration.begin(); it != model.hashConfiguration.end(); ++it)
        it->identifier = it.key();
}

// Counts both closures of one call, so a test can tell apart a call that completed, one that
// failed, and one that ran neither or ran both.
struct Outcome
{
    int completions = 0;
    QStringList errors;
};

Outcome choose(ReportViewModel& model, int row)
{
    Outcome outcome;
    model.didSelectItem(
        IndexPath(0, row), [&] { ++outcome.completions; },
        [&](const platform::Error& error) { outcome.errors << messageOf(error); });
    // Returned without waiting: the closures write to this local through a reference, so only what
    // they do during didSelectItem itself is counted. An expectation on the outcome thus also says
    // that the choice is synchronous.
    return outcome;
}

// ---- Definitions

TEST(ReportDefinitions, EntriesTakeTheirKeyAsIdentifierAndLoadsAccumulate)
{
    ReportViewModel model;
    model.parseReport(
        object(R"({"report_data": {"A": {"identifier": "Z", "title": "First"}, "B": {"title": "B"}, "C": []}})"));
    EXPECT_EQ(model.hashConfiguration.value("A").identifier, "Z"); // parseReport keeps the object's own
    EXPECT_FALSE(model.hashConfiguration.contains("C"));

    ReportViewModel bundled;
    bundled.loadJson(QStringLiteral("report_wizard"));
    ASSERT_TRUE(bundled.hashConfiguration.contains("cma_sale"));
    // Every entry's identifier is its key, whatever the object says.
    for (auto it = bundled.hashConfiguration.cbegin(); it != bundled.hashConfiguration.cend(); ++it)
        EXPECT_EQ(it->identifier, it.key());

    // A second load replaces the entries it repeats and keeps the others; no "report_types" keeps the tree.
    const auto tree = bundled.report;
    bundled.parseReport(object(R"({"report_data": {"cma_sale": {"title": "Replaced"}, "extra": {"title": "Extra"}}})"));
    EXPECT_EQ(bundled.hashConfiguration.value("cma_sale").title, "Replaced");
    EXPECT_TRUE(bundled.hashConfiguration.contains("cma_rental"));
    EXPECT_TRUE(bundled.hashConfiguration.contains("extra"));
    // The pointers are compared, so the tree must be the very same node and not just one with
    // equal contents.
    EXPECT_EQ(bundled.report, tree);

    // A resource that is missing changes nothing.
    bundled.loadJson(QStringLiteral("no_such_resource"));
    EXPECT_EQ(bundled.report, tree);
}

// The bundled definitions: every leaf resolves and every form reads back whole, the show sheets
// start with their three blocks, and every element kind and presentation is used somewhere.
void checkDefinitions(ReportViewModel& model, const QJsonObject& source)
{
    ASSERT_TRUE(model.report->children);
    int leaves = 0;
    int depth = 0;
    std::function<void(const std::shared_ptr<ReportType>&, int)> walk
        = [&](const std::shared_ptr<ReportType>& node, int level) {
              depth = std::max(depth, level);
              // A node with a child list is an inner node even when that list is empty, so it
              // isn't counted as a leaf.
              if (node->children) {
                  for (const auto& child : *node->children)
                      walk(child, level + 1);
                  return;
              }
              ++leaves;
              // Ends only this visit of the lambda; the siblings are still walked, and each broken
              // leaf is reported under its title.
              ASSERT_TRUE(node->configuration) << node->title.toStdString();
              EXPECT_TRUE(model.reportConfiguration(node->configuration->identifier)) << node->title.toStdString();
          };
    walk(model.report, 0);
    // The root is level 0, so a depth of 2 asks for at least one group with something below it.
    EXPECT_GE(depth, 2);
    EXPECT_GE(leaves, 4);

    QSet<int> kinds;
    QSet<int> presentations;
    QSet<int> formats;
    const QJsonObject data = source.value("report_data").toObject();
    for (auto it = data.begin(); it != data.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const ReportConfiguration configuration = *model.reportConfiguration(it.key());
        const QJsonObject definition = it.value().toObject();
        // The parsed configuration is held against the raw JSON, so a step or, further down, a
        // form or element lost in parsing shows as a difference in number.
        EXPECT_EQ(configuration.steps.size(), definition.value("steps").toArray().size());
        // Pointers to the optionals let one loop check all four forms without copying them, and
        // keep an absent form apart from an empty one.
        const std::pair<const char*, const std::optional<Form>*> forms[]
            = { { "listing_edit", &configuration.listingEditForm },
                  { "subject_property", &configuration.subjectPropertyForm },
                  { "additional_options", &configuration.additionalOptionsForm },
                  { "generate_report", &configuration.generateReportForm } };
        for (const auto& [key, form] : forms) {
            EXPECT_EQ(form->has_value(), definition.contains(QLatin1String(key))) << key;
            if (!*form)
                continue;
            EXPECT_EQ((*form)->elements.size(),
                definition.value(QLatin1String(key)).toObject().value("elements").toArray().size());
            for (const Element& element : (*form)->elements) {
                EXPECT_NE(element.elementType, ElementType::none);
                EXPECT_NE(element.uiType, UIType::none);
                // Before the user has entered anything, only a required element may be invalid.
                EXPECT_TRUE(element.isValid() || element.isRequired) << element.title.value_or("").toStdString();
                kinds.insert(element.elementType);
                presentations.insert(element.uiType);
                formats.insert(element.format.formatType);
                if (element.format.formatType == FormatType::money) {
                    EXPECT_EQ(element.format.prefix, "$");
                }
            }
        }
        if (configuration.listingEditForm) {
            const QList<Element>& sheet = configuration.listingEditForm->elements;
            // Stops before the fixed indexes 0 to 2 are read from a shorter sheet.
            ASSERT_GE(sheet.size(), 3);
            EXPECT_EQ(sheet[0].jsonKey(), "description");
            EXPECT_EQ(sheet[1].uiType, UIType::halfWidth);
            EXPECT_EQ(sheet[2].uiType, UIType::fullWidth);
            // Every box of the show sheet says what it takes: a text without a placeholder is an empty box.
            for (const Element& element : sheet) {
                if (element.elementType == ElementType::text) {
                    EXPECT_FALSE(element.placeholder.value_or(QString()).isEmpty())
                        << configuration.identifier.toStdString() << ": "
                        << element.title.value_or(QString()).toStdString();
                }
            }
        }
    }
    // allCases is asked instead of a written list, so a kind added to ElementType must also appear
    // in the definitions. The presentations and formats below are written out by hand and have to
    // be extended here; singleLine, for one, is not demanded.
    for (ElementType kind : ElementType::allCases())
        if (kind != ElementType::none) {
            EXPECT_TRUE(kinds.contains(kind)) << kind.rawValue().toStdString();
        }
    for (UIType ui : { UIType::tagBubble, UIType::fullLine, UIType::multiLine, UIType::halfWidth, UIType::fullWidth,
             UIType::datePicker, UIType::timePicker })
        EXPECT_TRUE(presentations.contains(ui)) << ui.rawValue().toStdString();
    for (FormatType format : { FormatType::string, FormatType::integer, FormatType::money, FormatType::float_,
             FormatType::date, FormatType::time })
        EXPECT_TRUE(formats.contains(format)) << format.rawValue().toStdString();

    const ReportConfiguration sheet = *model.reportConfiguration("showing_sheet");
    EXPECT_EQ(sheet.listingEditForm->elements.size(), 3);
    EXPECT_TRUE(sheet.listingForm->allowsEditing);
    const ReportConfiguration comparison = *model.reportConfiguration("building_comparison");
    EXPECT_FALSE(comparison.listingForm->sectionsByListingStatus);
    EXPECT_FALSE(comparison.listingForm->allowsEditing);
    EXPECT_TRUE(comparison.listingForm->recordTypes.contains(RecordType::building));
    for (const char* cma : { "cma_sale", "cma_rental" }) {
        const ReportConfiguration c = *model.reportConfiguration(cma);
        EXPECT_TRUE(c.listingForm->sectionsByListingStatus && c.listingForm->hasSubjectPropertySection
            && c.listingForm->hasTagSelectionSection && c.listingForm->allowsEditing);
        // The order counts as well: this is the sequence Next and Back go through after the type
        // selection.
        EXPECT_EQ(c.steps,
            (QList<ReportStep> { ReportStep::listingSelectionOrEditing, ReportStep::listingEdit,
                ReportStep::additionalReportOptions, ReportStep::generateReport }));
    }
}

TEST(ReportDefinitions, TheBundledResourceIsWholeAndUsable)
{
    ReportViewModel model;
    model.loadJson(QStringLiteral("report_wizard"));
    // The raw JSON is read from the same resource past the model, which makes the check
    // independent of parseReport.
    checkDefinitions(model, *Json::dictFromJsonFile(QStringLiteral("report_wizard")));
}

class ReportDefinitionsFromTheStandIn : public networktest::NetworkTestBase
{
};

TEST_F(ReportDefinitionsFromTheStandIn, TheServedDefinitionsAreWholeAndTheQueryIsEncoded)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser({ { "email", "bea@agents.example" } });
    signIn(account.token);
    APIClient::setRootURL(server.rootURL());
    ReportViewModel model;
    int success = 0;
    QStringList errors;
    // The space, & and = need escaping in the query. The first call has to get through with them;
    // the recorder below shows how they went out.
    model.loadReportWizard(
        { { "a b", "x&y=z" } }, [&] { ++success; },
        [&](const platform::Error& error) { errors << error.localizedDescription(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return success + errors.size() > 0; }));
    ASSERT_EQ(success, 1) << errors.join(", ").toStdString();
    checkDefinitions(model, *Json::dictFromJsonFile(QStringLiteral("report_wizard")));

    testsupport::LoopbackHttpServer recorder;
    APIClient::setRootURL(recorder.rootURL());
    recorder.answer(200, R"(["not", "a", "dictionary"])");
    ReportViewModel other;
    // Both calls count in the same two variables, so without the reset the wait would end at once
    // on the first call's success.
    success = 0;
    errors.clear();
    other.loadReportWizard(
        { { "a b", "x&y=z" } }, [&] { ++success; },
        [&](const platform::Error& error) { errors << QString::number(error.code); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return success + errors.size() > 0; }));
    EXPECT_EQ(success, 0);
    EXPECT_EQ(errors, QStringList { "90001" }); // a list is no definitions: the caller hears so
    EXPECT_TRUE(other.hashConfiguration.isEmpty());
    EXPECT_FALSE(other.report->children && !other.report->children->isEmpty());
    const QString target = QString::fromLatin1(recorder.requests.last().target);
    // Left bare, & would end the value at x and start a parameter y with the value z; as %26 and
    // %3D they stay inside it.
    EXPECT_TRUE(target.startsWith("/api/report_wizard_configurations?a%20b=x%26y%3Dz")) << target.toStdString();
}

// ---- Selection and steps

TEST(ReportSelection, WalkingTheTree)
{
    ReportViewModel model;
    load(model);
    // One item is needed for the two-step leaf below to end in its completion closure; with an
    // empty list the error closure runs instead, as the next test shows.
    model.entities = { listing(11, 100) };

    // An inner node: one level down, the step stays, and the "failure" the screen refreshes on.
    Outcome outcome = choose(model, 0);
    EXPECT_EQ(outcome.errors, QStringList { "Forward selection failed" });
    EXPECT_EQ(model.report->title, "Group");
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);
    EXPECT_EQ(model.numberOfItemsInSection(0), 2);

    // A leaf without a registered configuration: only the flags change.
    outcome = choose(model, 1);
    EXPECT_EQ(outcome.errors, QStringList { "Forward selection failed" });
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);
    // The flag is set although the choice failed, so the choice after this one must clear it.
    EXPECT_TRUE(model.report->children->at(1)->isSelected);

    // A leaf with two steps: applied, first step shown, the first item's record handed over.
    outcome = choose(model, 0);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.errors.isEmpty());
    // The type selection is put in front of the steps the configuration names.
    EXPECT_EQ(model.reportSteps(),
        (QList<ReportStep> {
            ReportStep::reportTypeSelection, ReportStep::listingSelectionOrEditing, ReportStep::listingEdit }));
    EXPECT_EQ(model.reportStep, ReportStep::listingSelectionOrEditing);
    EXPECT_FALSE(model.report->children->at(1)->isSelected);
    EXPECT_EQ(model.configuration.identifier, "two");

    // Choosing outside the selection step.
    outcome = choose(model, 0);
    EXPECT_EQ(outcome.errors, QStringList { "Report step not supported." });

    // Next to the last step, then Next again stays; Back twice returns to the selection at the
    // leaf's level with its flag still set; Back again climbs; Back at the root ends the wizard.
    model.goToNextReportStep({});
    EXPECT_EQ(model.reportStep, ReportStep::listingEdit);
    model.goToNextReportStep({});
    EXPECT_EQ(model.reportStep, ReportStep::listingEdit);
    model.goBackToPreviousReportStep({});
    model.goBackToPreviousReportStep({});
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);
    EXPECT_EQ(model.report->title, "Group");
    EXPECT_TRUE(model.report->children->at(0)->isSelected);
    model.goBackToPreviousReportStep({});
    EXPECT_EQ(model.report->children->size(), 3); // the root again
    EXPECT_TRUE(model.report->children->at(0)->isSelected); // the group the user came from
    // Climbing out of Group cleared the leaf's flag, which was still set one step earlier, while
    // Group's own is set.
    EXPECT_FALSE(model.report->children->at(0)->children->at(0)->isSelected);
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);
    model.goBackToPreviousReportStep({});
    EXPECT_EQ(model.reportStep, ReportStep::none);
}

TEST(ReportSelection, EmptyInnerNodesLeavesWithoutStepsAndNoItems)
{
    ReportViewModel model;
    load(model);
    Outcome outcome = choose(model, 1);
    EXPECT_EQ(model.report->title, "Empty");
    EXPECT_EQ(model.numberOfItemsInSection(0), 0);
    model.goBackToPreviousReportStep({});
    EXPECT_EQ(model.report->children->size(), 3);

    // No steps: applied, yet the step stays; without items the error closure runs.
    outcome = choose(model, 2);
    EXPECT_EQ(outcome.errors, QStringList { "Forward selection failed" });
    // The configuration is applied although the error closure ran, so an error here doesn't mean
    // that nothing changed.
    EXPECT_EQ(model.configuration.identifier, "none");
    EXPECT_EQ(model.reportSteps(), QList<ReportStep> { ReportStep::reportTypeSelection });
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);

    model.entities = { listing(1, 100) };
    outcome = choose(model, 2);
    // The same leaf completes now that there is an item to hand over. The step still stays, since
    // the configuration names none to go to.
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(model.reportStep, ReportStep::reportTypeSelection);
}

TEST(ReportSelection, InstructionLineByStep)
{
    ReportViewModel model;
    load(model);
    model.entities = { listing(11, 100) };
    choose(model, 0);
    // The first choice enters Group, the second picks Two steps in it; row 0 means a different
    // node each time.
    choose(model, 0);
    EXPECT_EQ(model.instructionText(), "Arrange");
    model.goToNextReportStep({});
    EXPECT_EQ(model.instructionText(), "11 Main St"); // the first admitted item's address
    // Set directly because the chosen configuration has neither of these two steps, so Next would
    // never reach them.
    model.reportStep = ReportStep::subjectProperty;
    EXPECT_FALSE(model.instructionText());
    model.reportStep = ReportStep::generateReport;
    EXPECT_FALSE(model.instructionText());
}

// ---- Forms and output

TEST(ReportOutput, TheTwoShapesAndTheIdOfEachEdit)
{
    ReportViewModel model;
    model.configuration = ReportConfiguration(object(R"({"identifier": "x", "title": "X",
        "generate_report": {"elements": [{"element_class": "text", "key": "r.subject", "value": "Hi"}]}})"));
    model.entities = { listing(11, 100), listing(12, 500) };
    QJsonObject expected { { "identifier", "x" }, { "title", "X" },
        { "generate_report", QJsonObject { { "subject", "Hi" } } }, { "listings", QJsonArray { "11", "12" } } };
    // Whole objects are compared, so an unexpected extra key fails too. The element's key
    // r.subject comes out as subject inside generate_report, without its prefix.
    EXPECT_EQ(model.json(), expected);

    // With a show sheet defined, the items move from a plain list of ids under listings to one
    // object per item under listing_edit.
    model.configuration.listingEditForm
        = Form(object(R"({"elements": [{"element_class": "text", "key": "l.description"}]})"));
    Form edit = *model.configuration.listingEditForm;
    edit.elements[0].text = QStringLiteral("Sunny");
    // An element that claims another id: the output must carry the item's own id, 12, and not 999.
    edit.elements.append(Element(UIType::singleLine, QStringLiteral("l.id"), QStringLiteral("999")));
    model.entities[1].setListingEdit(edit);
    const QJsonObject withEdits = model.json();
    EXPECT_FALSE(withEdits.contains("listings"));
    // Item 11 has no edit and gives its id alone; it still has to be in the list.
    EXPECT_EQ(withEdits.value("listing_edit"),
        QJsonArray({ QJsonObject { { "id", "11" } }, QJsonObject { { "id", "12" }, { "description", "Sunny" } } }));

    model.entities.clear();
    // An empty array and not a missing key, whose value would be undefined and unequal to it.
    EXPECT_EQ(model.json().value("listing_edit"), QJsonArray());
}

TEST(ReportOutput, OnlyTheItemsTheListingStepShows)
{
    ReportViewModel model;
    model.configuration = ReportConfiguration(object(R"({"identifier": "s", "listing_form":
        {"sections_by_listing_status": true, "record_types": ["sales"]}})"));
    // A lead listing has no status section; a rental and a building are not admitted.
    model.entities = { listing(1, 100), listing(2, 25), listing(3, 100, true), building(4), listing(5, 500) };
    // Item 1 is an active sale and 5 a sold one, so these two pass both tests: the status must
    // have a section and the record type must be sales.
    EXPECT_EQ(model.json().value("listings"), QJsonArray({ "1", "5" }));
    model.configuration.listingForm.reset();
    EXPECT_EQ(model.json().value("listings"), QJsonArray({ "1", "2", "3", "4", "5" }));
}

TEST(ReportForms, LoadingAndSavingByStep)
{
    ReportViewModel model;
    model.configuration = ReportConfiguration(object(R"({"identifier": "f",
        "listing_edit": {"elements": [{"element_class": "text", "key": "l.description"}]},
        "subject_property": {"elements": [{"element_class": "text", "key": "l.address_with_unit"}]},
        "additional_options": {"elements": [{"element_class": "boolean", "key": "o.map"}]}})"));
    model.entities = { listing(11, 100) };

    // A show sheet of one element is given as it is, never filled from a listing.
    model.reportStep = ReportStep::listingEdit;
    ASSERT_EQ(model.loadElements().size(), 1);
    EXPECT_FALSE(model.loadElements()[0].text);

    // Saving in a step without a form still stores the configuration.
    model.reportStep = ReportStep::listingSelectionOrEditing;
    EXPECT_TRUE(model.loadElements().isEmpty());
    model.saveChangesToElements({});
    // The configuration was assigned directly and wasn't in the table before; the save files it
    // under its identifier f, though the step has no elements to take.
    EXPECT_TRUE(model.hashConfiguration.contains("f"));

    model.reportStep = ReportStep::additionalReportOptions;
    QList<Element> shown = model.loadElements();
    shown[0].boolState = BoolState::yes;
    // shown is a copy, so the switched value reaches the model only here. The check reads
    // hashConfiguration because the save must update the stored entry as well as the current
    // configuration.
    model.saveChangesToElements(shown);
    EXPECT_EQ(model.hashConfiguration.value("f").additionalOptionsForm->elements[0].boolState, BoolState::yes);

    // A subject-property step edits its form like any other.
    model.reportStep = ReportStep::subjectProperty;
    shown = model.loadElements();
    ASSERT_EQ(shown.size(), 1);
    shown[0].text = QStringLiteral("9 Elm St");
    model.goToNextReportStep(shown); // no steps to go to; the elements are saved all the same
    EXPECT_EQ(model.configuration.subjectPropertyForm->elements[0].text, "9 Elm St");

    // An address is entered, but saving elements doesn't set isModified, and without that flag
    // there is no subject property.
    EXPECT_FALSE(model.subjectPropertyEntity());
    Form entered = *model.configuration.subjectPropertyForm;
    entered.isModified = true;
    model.saveChangesToForm(entered);
    ASSERT_TRUE(model.subjectPropertyEntity());
    // Clearing must remove both the item and the text entered earlier; a form rid of only one of
    // them would fail here.
    model.clearConfigurationSubjectProperty();
    EXPECT_FALSE(model.subjectPropertyEntity());
    EXPECT_FALSE(model.configuration.subjectPropertyForm->elements[0].text);
    EXPECT_FALSE(model.allowListingEditing());
}

// ---- Sections

struct LayoutCase
{
    const char* name;
    const char* listingForm;
    QList<ListingSection> kinds; // by section index; subjectProperty/tagSelection only at their first index
    QList<int> mappedAt;
    // Can be larger than the number of kinds, since a special section may take several indexes but
    // has an entry only at its first.
    int sections;
};

TEST(ReportSections, LayoutsWithTheirCounts)
{
    const QList<Entity> items { listing(1, 100), listing(2, 500), listing(3, 100, true), building(4) };
    // Worked through for S=2: the subject property takes 0 and 1, active is 2 and sold is 3, so
    // there are four sections but three entries. With T=3 the tags take 0 to 2, listing is 3 and
    // building 4, five sections in all.
    const LayoutCase cases[] = {
        { "status, no special sections", R"({"sections_by_listing_status": true})",
            { ListingSection::active, ListingSection::sold }, { 0, 1 }, 2 },
        { "status with subject property S=2",
            R"({"sections_by_listing_status": true, "has_subject_property_section": true,
            "number_of_subject_property_section": 2})",
            { ListingSection::subjectProperty, ListingSection::active, ListingSection::sold }, { 0, 2, 3 }, 4 },
        { "record type with tag selection T=3",
            R"({"has_tag_selection_section": true, "number_of_tag_selection_section": 3})",
            { ListingSection::tagSelection, ListingSection::listing, ListingSection::building }, { 0, 3, 4 }, 5 },
        { "both, S=1 T=1", R"({"sections_by_listing_status": true, "has_subject_property_section": true,
            "has_tag_selection_section": true})",
            { ListingSection::subjectProperty, ListingSection::tagSelection, ListingSection::active,
                ListingSection::sold },
            { 0, 1, 2, 3 }, 4 },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportViewModel model;
        model.reportStep = ReportStep::listingSelectionOrEditing;
        model.entities = items;
        model.configuration.listingForm = ListingForm(object(c.listingForm));
        // Counting also fills hashedSections, so this call has to come before the map is read.
        EXPECT_EQ(model.numberOfSections(), c.sections);
        ASSERT_EQ(model.hashedSections.size(), c.kinds.size());
        // rented is the fallback for a missing index because no case expects it, so an absent
        // entry can't pass.
        for (qsizetype i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(model.hashedSections.value(c.mappedAt[i], ListingSection::rented), c.kinds[i]) << i;
    }
}

TEST(ReportSections, AdmittedItemsAndStatusSectionsNeverHoldBuildings)
{
    struct Case
    {
        const char* name;
        const char* listingForm;
        QStringList admitted;
    };
    const QList<Entity> items { listing(1, 100), listing(2, 500, true), building(3) };
    // A building has no status section, so asking for sections by status shuts out item 3 even
    // where record_types names building; with building as the only type nothing is left. Sections
    // by record type admit it, and giving no types admits all three items.
    const Case cases[] = {
        { "no listing form", nullptr, { "1", "2", "3" } },
        { "status, no types given", R"({"sections_by_listing_status": true})", { "1", "2" } },
        { "status, sales rentals building",
            R"({"sections_by_listing_status": true, "record_types": ["sales", "rentals", "building"]})", { "1", "2" } },
        { "status, building only", R"({"sections_by_listing_status": true, "record_types": ["building"]})", {} },
        { "record type, building only", R"({"record_types": ["building"]})", { "3" } },
        { "record type, none given", R"({})", { "1", "2", "3" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportViewModel model;
        model.entities = items;
        // A null text leaves the configuration without a listing form, which is a different case
        // from the empty object {} in the last row.
        if (c.listingForm)
            model.configuration.listingForm = ListingForm(object(c.listingForm));
        EXPECT_EQ(ids(model.filteredEntities()), c.admitted);
    }
}

TEST(ReportSections, HeadersItemsAndTheSubjectProperty)
{
    ReportViewModel model;
    model.reportStep = ReportStep::listingSelectionOrEditing;
    model.configuration
        = ReportConfiguration(object(R"({"identifier": "c", "listing_form": {"sections_by_listing_status": true,
        "has_subject_property_section": true, "has_tag_selection_section": true},
        "subject_property": {"elements": [{"element_class": "text", "key": "l.address_with_unit", "value": "1 Elm"}]}})"));

    // No items: two sections, the subject property empty with its button, the tags one item.
    EXPECT_EQ(model.numberOfSections(), 2);
    // The section is there although it has no row; its header and button are shown without one.
    EXPECT_EQ(model.numberOfItemsInSection(0), 0);
    EXPECT_EQ(model.sectionHeaderTitle(IndexPath(0, 0)), "SUBJECT PROPERTY");
    EXPECT_TRUE(model.showSectionHeaderButton(IndexPath(0, 0)));
    EXPECT_EQ(model.numberOfItemsInSection(1), 1);
    EXPECT_FALSE(model.sectionHeaderTitle(IndexPath(1, 0)));
    EXPECT_EQ(model.tagSelectionIndexPath(), IndexPath(1, 0));

    model.entities = { listing(1, 100), listing(2, 500), listing(3, 100) };
    // The flag alone turns the form into a row and hides the button; the text 1 Elm was there from
    // the start and didn't count.
    model.configuration.subjectPropertyForm->isModified = true;
    // Subject property 0, tags 1, active 2 with items 1 and 3, sold 3 with item 2.
    EXPECT_EQ(model.numberOfSections(), 4);
    EXPECT_EQ(model.numberOfItemsInSection(0), 1);
    EXPECT_FALSE(model.showSectionHeaderButton(IndexPath(0, 0)));
    EXPECT_EQ(model.sectionHeaderTitle(IndexPath(3, 0)), "SOLD");
    EXPECT_EQ(model.numberOfItemsInSection(2), 2);
    // Section 0 has a row, but its subject property isn't one of the items, and section 9 doesn't
    // exist; both give an empty result, not a failure.
    EXPECT_FALSE(model.entity(IndexPath(0, 0)));
    EXPECT_FALSE(model.entity(IndexPath(9, 0)));
    // Rows count within the section, so row 1 among the active ones is item 3, the third in the
    // whole list.
    EXPECT_EQ(model.entity(IndexPath(2, 1))->objectId(), "3");

    // Removing the subject-property item resets its form and keeps the items.
    EXPECT_FALSE(model.removeEntity(IndexPath(0, 0)));
    EXPECT_EQ(model.entities.size(), 3);
    EXPECT_FALSE(model.configuration.subjectPropertyForm->isModified);
    EXPECT_EQ(model.numberOfSections(), 4);
    EXPECT_EQ(model.numberOfItemsInSection(0), 0);
    EXPECT_TRUE(model.showSectionHeaderButton(IndexPath(0, 0)));

    // The last sold item goes: its section goes at the next count.
    EXPECT_EQ(model.removeEntity(IndexPath(3, 0))->objectId(), "2");
    EXPECT_EQ(model.numberOfSections(), 3);
    // The map follows the new count, so no entry of the vanished section is left behind.
    EXPECT_FALSE(model.hashedSections.contains(3));

    // Another report type without tag selection.
    model.configuration.listingForm->hasTagSelectionSection = false;
    // Called for its effect on the map, so that the layout without tags is in place before the
    // path is asked for.
    model.numberOfSections();
    EXPECT_FALSE(model.tagSelectionIndexPath());

    // No listing form at all.
    model.configuration.listingForm.reset();
    EXPECT_EQ(model.numberOfSections(), 0);
    EXPECT_TRUE(model.hashedSections.isEmpty());
    EXPECT_FALSE(model.isSubjectProperty(IndexPath(0, 0)));
    EXPECT_FALSE(model.showSectionHeaderButton(IndexPath(0, 0)));
}

TEST(ReportSections, MovesInOneOrderedList)
{
    struct Case
    {
        const char* name;
        IndexPath from;
        IndexPath to;
        QStringList order;
    };
    // One section of four active listings A=1, B=2, C=3, D=4.
    const Case cases[] = {
        { "A onto C", IndexPath(0, 0), IndexPath(0, 2), { "2", "3", "1", "4" } },
        { "D onto B", IndexPath(0, 3), IndexPath(0, 1), { "1", "4", "2", "3" } },
        { "onto itself", IndexPath(0, 1), IndexPath(0, 1), { "1", "2", "3", "4" } },
        { "onto no item", IndexPath(0, 0), IndexPath(5, 0), { "1", "2", "3", "4" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportViewModel model;
        model.reportStep = ReportStep::listingSelectionOrEditing;
        model.configuration.listingForm = ListingForm(object(R"({"sections_by_listing_status": true})"));
        model.entities = { listing(1, 100), listing(2, 100), listing(3, 100), listing(4, 100) };
        // Builds the sections that the two index paths are resolved against.
        model.numberOfSections();
        // The item is taken out and put in at the target's old index: A from 0 to 2 gives 2, 3, 1,
        // 4, and D from 3 to 1 gives 1, 4, 2, 3. A target without an item, such as section 5,
        // leaves the order alone.
        model.moveEntity(c.from, c.to);
        EXPECT_EQ(ids(model.entities), c.order);
        // The section answers from the items as they are now.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(model.entity(IndexPath(0, row))->objectId(), c.order[row]);
    }
}

class ReportDetails : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        signIn(QStringLiteral("token"));
        APIClient::setRootURL(recorder.rootURL());
    }
    testsupport::LoopbackHttpServer recorder;
};

TEST_F(ReportDetails, LoadedListingsAskNothingBuildingsAlwaysAndTheErrors)
{
    ReportViewModel model;
    model.reportStep = ReportStep::listingSelectionOrEditing;
    // With the subject property at 0 and no status sections, the listing is in section 1 and the
    // building in section 2.
    model.configuration.listingForm = ListingForm(object(R"({"has_subject_property_section": true})"));
    model.entities = { listing(1, 100), building(7) };
    model.numberOfSections();

    int loaded = 0;
    QStringList errors;
    auto onEntity = [&](const Entity&) { ++loaded; };
    auto onError = [&](const platform::Error& error) { errors << messageOf(error); };
    model.loadPropertyDetail(IndexPath(1, 0), onEntity, onError);
    // No wait before this: for a listing that is already loaded the closure runs within the call.
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(recorder.requests.isEmpty());

    recorder.answer(200, R"({"id": 7, "name": "The Seven", "historicals": []})");
    // The same building is asked for twice; each round must add one request and one closure call,
    // on top of the one counted for the listing.
    for (int round = 1; round <= 2; ++round) {
        model.loadPropertyDetail(IndexPath(2, 0), onEntity, onError);
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded == 1 + round; }));
        EXPECT_EQ(recorder.requests.size(), round);
    }
    EXPECT_TRUE(QString::fromLatin1(recorder.requests.last().target).startsWith("/building/7?slug=0"));

    // The subject property has no entity behind it and an empty Entity holds no record, so these
    // two calls give the first two errors.
    model.loadPropertyDetail(IndexPath(0, 0), onEntity, onError);
    model.loadPropertyDetail(Entity(), onEntity, onError);
    recorder.answer(404, R"({"success": false, "status": "404", "error": "gone"})");
    // Holding the pointer keeps the old record alive, so the comparison at the end is between
    // objects: a replacement with equal contents would fail.
    const std::shared_ptr<Building> before = model.entities[1].building();
    model.loadPropertyDetail(IndexPath(2, 0), onEntity, onError);
    ASSERT_TRUE(testsupport::waitUntil([&] { return errors.size() == 3; }));
    EXPECT_EQ(errors[0], "entity at indexPath [0, 0] is nil");
    EXPECT_EQ(errors[1], "both property and buildind are nil");
    // One for the listing and two for the building's rounds; the failed load must not add a
    // fourth.
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(model.entities[1].building(), before); // a failed load keeps the record it had
}

} // namespace
