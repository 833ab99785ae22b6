/*
 * Checks how the tree of report types and the configuration of a single report are read from JSON,
 * and how a configuration is written back. Reading is lenient: entries of an unknown name or a
 * wrong kind are left out while the rest is kept. The tree tests also cover ownership between
 * parents and children and a limit on depth. Writing goes through the forms, so the output holds
 * the values of their elements and not the definitions.
 */
#include "VeltmoorDataModel/ReportType.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(ReportTypeTree, InnerNodesLeavesAndRefusedNodes)
{
    // Of the seven entries the text, the number and the null are dropped, leaving four. The child
    // without a title is dropped as well, so Group keeps one child.
    const QJsonArray types = QJsonDocument::fromJson(R"([
        {"title": "Group", "children": [{"title": "Leaf A", "configuration": "a"}, {"configuration": "untitled"}]},
        {"title": "Empty", "children": []},
        {"title": "Leaf B", "configuration": "b"},
        {"title": "Bare"},
        "text", 3, null])")
                                 .array();
    const std::shared_ptr<ReportType> root = ReportType::parse(types);
    ASSERT_TRUE(root->children);
    ASSERT_EQ(root->children->size(), 4);
    const auto& group = root->children->at(0);
    EXPECT_EQ(group->title, "Group");
    ASSERT_TRUE(group->children);
    ASSERT_EQ(group->children->size(), 1);
    EXPECT_EQ(group->children->at(0)->configuration->identifier, "a");
    EXPECT_EQ(group->children->at(0)->parent(), group);
    EXPECT_EQ(group->parent(), root);

    const auto& empty = root->children->at(1);
    // An empty list of children stays present and empty, while a node that names no children has
    // none at all. Code that walks the tree must check for both.
    ASSERT_TRUE(empty->children);
    EXPECT_TRUE(empty->children->isEmpty());
    EXPECT_FALSE(root->children->at(2)->children);
    EXPECT_EQ(root->children->at(2)->configuration->identifier, "b");
    EXPECT_FALSE(root->children->at(3)->configuration);

    // The tree does not keep itself alive through its parents.
    std::weak_ptr<ReportType> weakRoot = root;
    {
        // This second tree has no owner outside the block. If children held their parents by
        // shared pointer, each pair would keep the other alive and weakRoot would not expire.
        std::shared_ptr<ReportType> dropped = ReportType::parse(types);
        weakRoot = dropped;
    }
    EXPECT_TRUE(weakRoot.expired());
}

TEST(ReportTypeTree, DeepNestingIsCutNotFollowed)
{
    // Built from the inside out: each pass wraps the node so far, which leaves the leaf 5000
    // levels down. Building objects directly also avoids the nesting limit of Qt's JSON parser.
    QJsonObject node { { "title", "leaf" }, { "configuration", "x" } };
    for (int i = 0; i < 5000; ++i)
        node = QJsonObject { { "title", QString::number(i) }, { "children", QJsonArray { node } } };
    const auto root = ReportType::parse(QJsonArray { node });
    int depth = 0;
    // Follows first children until there are none. The loop counts the levels that were kept, so a
    // bound of 40 shows that the rest was cut.
    for (auto n = root; n->children && !n->children->isEmpty(); n = n->children->first())
        ++depth;
    EXPECT_LE(depth, 40);
}

TEST(ReportConfigurationReading, StepsFormsAndListingForm)
{
    const ReportConfiguration configuration(object(R"({"identifier": "cma", "title": "CMA",
        "steps": ["listing_selection_or_editing", "report_type_selection", "teleport", 4, "listing_edit", "generate_report"],
        "listing_form": {"sections_by_listing_status": 1, "allows_editing": "1", "has_subject_property_section": true,
            "has_tag_selection_section": 0, "record_types": ["sales", "boats", "building", 3],
            "instruction": "Pick", "tag_selection_placeholder": "Tags", "number_of_subject_property_section": "2",
            "number_of_tag_selection_section": -4},
        "listing_edit": {"elements": [{"element_class": "text"}]},
        "subject_property": "not a form",
        "generate_report": {"instruction": "Go", "elements": []}})"));
    EXPECT_EQ(configuration.identifier, "cma");
    EXPECT_EQ(configuration.title, "CMA");
    // Only entries that name a known step remain, in their given order. Here report_type_selection
    // is dropped just like teleport and the number 4.
    EXPECT_EQ(configuration.steps,
        (QList<ReportStep> {
            ReportStep::listingSelectionOrEditing, ReportStep::listingEdit, ReportStep::generateReport }));
    ASSERT_TRUE(configuration.listingForm);
    const ListingForm& listing = *configuration.listingForm;
    EXPECT_TRUE(listing.sectionsByListingStatus);
    EXPECT_TRUE(listing.allowsEditing);
    EXPECT_TRUE(listing.hasSubjectPropertySection);
    EXPECT_FALSE(listing.hasTagSelectionSection);
    EXPECT_EQ(listing.recordTypes, (QList<RecordType> { RecordType::sales, RecordType::building }));
    EXPECT_EQ(listing.instruction, "Pick");
    EXPECT_EQ(listing.tagSelectionPlaceholder, "Tags");
    EXPECT_EQ(listing.numberOfSubjectPropertySection, 2);
    // A count below zero becomes 1, while the string "2" above reads as 2.
    EXPECT_EQ(listing.numberOfTagSelectionSection, 1);
    ASSERT_TRUE(configuration.listingEditForm);
    EXPECT_EQ(configuration.listingEditForm->elements.size(), 1);
    // A form given as text counts as absent, the same as one whose key is missing.
    EXPECT_FALSE(configuration.subjectPropertyForm);
    EXPECT_FALSE(configuration.additionalOptionsForm);
    EXPECT_EQ(configuration.generateReportForm->instruction, "Go");
    EXPECT_EQ(ReportConfiguration::kListingEdit, "listing_edit");
}

TEST(ReportConfigurationJson, IdentifierTitleAndOneObjectPerPresentForm)
{
    ReportConfiguration configuration(object(R"({"identifier": "x", "title": "X",
        "subject_property": {"elements": [{"element_class": "text", "key": "l.sqft",
            "format": {"type": "integer"}, "value": "900"}, {"element_class": "text", "value": "unkeyed"}]},
        "generate_report": {"elements": [{"element_class": "boolean", "key": "r.map"}]}})"));
    // The integer format turns "900" into the number 900, and the element without a key is left
    // out. The open boolean gives no value, but its form is present and so still appears, as an
    // empty object. Forms that are absent get no key.
    EXPECT_EQ(configuration.json(),
        (QJsonObject { { "identifier", "x" }, { "title", "X" }, { "subject_property", QJsonObject { { "sqft", 900 } } },
            { "generate_report", QJsonObject {} } }));
    EXPECT_EQ(ReportConfiguration().json(), (QJsonObject { { "identifier", "" }, { "title", "" } }));
}
