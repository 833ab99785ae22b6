// The tag list model's hot paths: a 2,000-tag answer of the server read into tags and sorted by name
// (budget 20 ms), and one keystroke in the tag search followed by what one screen of the sectioned table
// reads (the sections, their titles and their tags; budget 4 ms).
#include "Veltmoor/Tags/BaseTagsVewModel.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

QJsonArray answer(int count)
{
    static const QStringList words { "Chelsea", "soho loft", "Upper West Side", "Tribeca", "harlem brownstone",
        "Midtown East", "Financial District", "Battery Park City", "Gramercy", "Murray Hill", "Écru", "A&B Lofts" };
    QJsonArray tags;
    for (int i = 0; i < count; ++i) {
        QJsonObject tag { { "id", i + 1 }, { "name", QStringLiteral("%1 %2").arg(words[(i * 7) % words.size()]).arg(count - i) },
            { "taggings_count", i % 40 }, { "tagger_id", 17 }, { "alert", i % 5 == 0 },
            { "context", i % 9 == 0 ? "system" : "tag" } };
        if (i % 6 == 0) {
            tag.insert("client_id", 100 + i);
            tag.insert("full_name", "Client Name");
        }
        tags.append(tag);
    }
    return tags;
}

void BM_ReadAndSortTwoThousandTags(benchmark::State& state)
{
    const QJsonArray tags = answer(2000);
    for (auto _ : state) {
        QList<Tag> read = BaseTagsVewModel::tagsFromAnswer(tags);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadAndSortTwoThousandTags)->Unit(benchmark::kMillisecond);

void BM_KeystrokeAndOneScreenOfRows(benchmark::State& state)
{
    BaseTagsVewModel model;
    model.setTags(BaseTagsVewModel::tagsFromAnswer(answer(2000)));
    const QStringList typed { "l", "lo", "lof", "loft" };
    int next = 0;
    for (auto _ : state) {
        model.searchText = typed[next++ % typed.size()];
        const int sections = model.numberOfTagSections();
        for (int section = 0; section < sections; ++section) {
            benchmark::DoNotOptimize(model.tagSectionTitle(section));
            const QList<Tag> rows = model.tags(section);
            // One screen: about fifteen rows are drawn.
            for (qsizetype row = 0; row < std::min<qsizetype>(rows.size(), 15); ++row)
                benchmark::DoNotOptimize(rows.at(row).originalName);
        }
    }
}
BENCHMARK(BM_KeystrokeAndOneScreenOfRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
