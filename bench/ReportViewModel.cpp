// The report wizard's model: one reload of the listing step (every section count, header and item
// the collection asks for) over a report of 300 items in status sections with the subject-property
// and tag-selection sections (budget 5 ms), and the merge of a 300-item tag answer into a report of
// 300 items (budget 5 ms). Release build.
#include "Veltmoor/Report/ReportViewModel.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/EntitiesResponse.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Eight codes, matching the remainder by 8 that indexes them: id 1 takes 200 and id 8 wraps round
// to 100.
constexpr int kStatusCodes[] = { 100, 200, 240, 300, 400, 500, 600, 640 };

// Everything follows from the id, so the same id gives the same listing on every call. One listing
// in five is a rental.
QJsonObject listingJson(int id)
{
    return QJsonObject { { "id", id }, { "status_code", kStatusCodes[id % 8] },
        { "sale_or_rental", id % 5 == 0 ? "R" : "S" },
        { "address_with_unit", QStringLiteral("%1 Long Row #%2").arg(id).arg(id % 30) },
        { "listing_price", 400000 + id * 1000 }, { "num_bedrooms", id % 4 }, { "num_baths", 1 + id % 3 },
        { "sqft", 600 + id }, { "tags", QJsonArray { QJsonObject { { "id", 5 }, { "name", "Row" } } } } };
}

// Ids run from first to first + count - 1. Each call makes new Property objects, so two
// overlapping lists share ids but not pointers.
QList<Entity> items(int first, int count)
{
    QList<Entity> made;
    for (int id = first; id < first + count; ++id)
        made.append(Entity(std::make_shared<Property>(listingJson(id))));
    return made;
}

void BM_ListingStepReload(benchmark::State& state)
{
    ReportViewModel model;
    // Text that does not parse would give an empty object rather than an error, and the model
    // would be measured without these sections.
    model.configuration = ReportConfiguration(QJsonDocument::fromJson(R"({"identifier": "cma", "listing_form":
        {"sections_by_listing_status": true, "has_subject_property_section": true, "has_tag_selection_section": true,
         "record_types": ["sales", "rentals"]},
        "subject_property": {"elements": [{"element_class": "text", "key": "l.address_with_unit", "value": "1 Elm"}]}})")
                                                  .object());
    // The form belongs to the configuration, so the flag is set after the assignment above, which
    // would otherwise overwrite it.
    model.configuration.subjectPropertyForm->isModified = true;
    model.reportStep = ReportStep::listingSelectionOrEditing;
    model.entities = items(1, 300);
    // Every generated item carries the tag "Row" and none carries "Corner".
    model.setTags({ Tag(QStringLiteral("Row")), Tag(QStringLiteral("Corner")) });
    for (auto _ : state) {
        // The counts are asked again in each pass, as part of the timed reload.
        const int sections = model.numberOfSections();
        for (int section = 0; section < sections; ++section) {
            benchmark::DoNotOptimize(model.sectionHeaderTitle(platform::IndexPath(section, 0)));
            benchmark::DoNotOptimize(model.showSectionHeaderButton(platform::IndexPath(section, 0)));
            const int count = model.numberOfItemsInSection(section);
            for (int item = 0; item < count; ++item) {
                const platform::IndexPath indexPath(section, item);
                // Only the remaining items are looked up as entities; the two checks are timed
                // with them.
                if (model.isSubjectProperty(indexPath) || model.isTagSelection(section))
                    continue;
                benchmark::DoNotOptimize(model.entity(indexPath));
            }
        }
    }
}
BENCHMARK(BM_ListingStepReload)->Unit(benchmark::kMillisecond);

void BM_MergeThreeHundredTaggedItems(benchmark::State& state)
{
    // Ids 1 to 300 here and 151 to 450 in the answer: 150 are in both lists and 150 are new.
    const QList<Entity> current = items(1, 300);
    // Half of the answer is already in the report.
    const QList<Entity> fetched = items(151, 300);
    for (auto _ : state) {
        // A fresh copy for each pass, so that every merge starts from 300 items. QList shares its
        // data until it is changed, so the real copying falls in the append and is timed.
        QList<Entity> merged = current;
        merged.append(ReportViewModel::newTaggedEntities(merged, fetched));
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergeThreeHundredTaggedItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Created before the benchmarks run and alive until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
