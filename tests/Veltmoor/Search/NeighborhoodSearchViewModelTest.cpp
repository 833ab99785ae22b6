// The neighborhood picker's list state over a small tree: Port (Docks: Pier, Quay, Mill; Hill: Crest) and
// Vale (Meadow: Brook).
#include "Veltmoor/Search/NeighborhoodSearchViewModel.h"

#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QJsonObject scope(int ref, const char* name, const char* type, const QJsonArray& children = {})
{
    QJsonObject object { { "id", ref * 10 }, { "reference_id", ref }, { "name", name }, { "geography_type", type },
        { "color", "#336699" } };
    if (!children.isEmpty())
        object.insert("children", children);
    return object;
}

std::shared_ptr<Region> smallTree()
{
    const char* group = "neighborhood_group";
    const char* hood = "neighborhood";
    const QJsonObject port = scope(1, "Port", "administrative_district",
        { scope(10, "Docks", group, { scope(100, "Pier", hood), scope(101, "Quay", hood), scope(102, "Mill", hood) }),
            scope(11, "Hill", group, { scope(110, "Crest", hood) }) });
    const QJsonObject vale
        = scope(2, "Vale", "administrative_district", { scope(20, "Meadow", group, { scope(200, "Brook", hood) }) });
    return std::make_shared<Region>(QList<QJsonObject> { port, vale });
}

class NeighborhoodSearchViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        region = smallTree();
        model = std::make_unique<NeighborhoodSearchViewModel>([this] { ++reloads; });
        model->region = region;
        model->resetDataSource();
        model->filter(QStringLiteral("")); // every scope visible
        reloads = 0;
    }

    QStringList visible()
    {
        QStringList names;
        for (const auto& s : model->filteredNeighborhoods())
            names.append(s->name());
        return names;
    }

    QStringList selected()
    {
        QStringList names;
        for (const auto& s : model->selectedTags())
            names.append(s->name());
        return names;
    }

    int row(const QString& name) { return int(visible().indexOf(name)); }

    std::shared_ptr<Region> region;
    std::unique_ptr<NeighborhoodSearchViewModel> model;
    int reloads = 0;
};

TEST_F(NeighborhoodSearchViewModelTest, SelectionLiftsToGroupsAndCities)
{
    EXPECT_EQ(visible(),
        (QStringList { "Port", "Docks", "Pier", "Quay", "Mill", "Hill", "Crest", "Vale", "Meadow", "Brook" }));
    model->selectNightborhood(row("Pier"));
    model->selectNightborhood(row("Quay"));
    EXPECT_EQ(selected(), (QStringList { "Pier", "Quay" }));
    // The last neighborhood of the group: the group stands for them.
    model->selectNightborhood(row("Mill"));
    EXPECT_EQ(selected(), QStringList { "Docks" });
    // The other group's only neighborhood: both groups chosen, so the city takes their place.
    model->selectNightborhood(row("Crest"));
    EXPECT_EQ(selected(), QStringList { "Port" });
    EXPECT_EQ(region->selectedNeighborhoodRefIDs(), (QList<qint64> { 100, 101, 102, 110 }));

    // A neighborhood of a chosen city: the city and group let go, and the neighborhood stands alone.
    model->selectNightborhood(row("Quay"));
    EXPECT_EQ(selected(), QStringList { "Quay" });
    // A neighborhood inside a chosen group (shown checked with it) is taken out alone: the group gives way
    // to its other neighborhoods.
    model->selectNightborhood(row("Docks"));
    EXPECT_EQ(selected(), QStringList { "Docks" });
    model->deselectNightborhood(row("Pier"));
    EXPECT_EQ(selected(), (QStringList { "Quay", "Mill" }));
    model->deselectNightborhood(row("Docks"));
    EXPECT_TRUE(selected().isEmpty());

    // A city row clears what is below it.
    model->selectNightborhood(row("Brook"));
    model->selectNightborhood(row("Vale"));
    EXPECT_EQ(selected(), QStringList { "Vale" });
    // No reloads come from taps: the screen redraws itself.
    EXPECT_EQ(reloads, 0);
}

TEST_F(NeighborhoodSearchViewModelTest, FilterAndCollapse)
{
    model->collapseAllCities();
    EXPECT_EQ(visible(), (QStringList { "Port", "Vale" }));
    model->filter(QStringLiteral("QUAY"));
    EXPECT_TRUE(model->isFiltering());
    EXPECT_EQ(visible(), QStringList { "Quay" });
    EXPECT_EQ(reloads, 1);
    // The cities visible when the filter began were marked expanded.
    EXPECT_TRUE(region->cities().first()->isExpanded());
    model->filter(QStringLiteral("e"));
    EXPECT_EQ(visible(), (QStringList { "Pier", "Crest", "Vale", "Meadow" }));
    model->filter(QStringLiteral("nothing"));
    EXPECT_TRUE(visible().isEmpty());
    model->selectNightborhood(0); // no visible rows: nothing happens
    EXPECT_TRUE(selected().isEmpty());
    model->filter(QString());
    EXPECT_FALSE(model->isFiltering());
    EXPECT_EQ(visible().size(), 10);
    EXPECT_EQ(reloads, 4);
}

TEST_F(NeighborhoodSearchViewModelTest, DeselectByNameNeedsOneMatch)
{
    model->selectNightborhood(row("Pier"));
    model->deselect(QStringLiteral("pIER"));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(reloads, 1);
    model->deselect(QStringLiteral("Atlantis"));
    EXPECT_EQ(reloads, 1);

    // A group and its neighborhood of one name: nothing changes and nothing redraws.
    const char* hood = "neighborhood";
    auto twin = std::make_shared<Region>(QList<QJsonObject> { scope(
        3, "Town", "administrative_district", { scope(30, "Lake", "neighborhood_group", { scope(300, "Lake", hood) }) }) });
    NeighborhoodSearchViewModel other([this] { ++reloads; });
    other.region = twin;
    other.resetDataSource();
    other.filter(QString());
    other.selectNightborhood(0);
    other.deselect(QStringLiteral("LAKE"));
    EXPECT_EQ(twin->selectedTags().size(), 1);
    EXPECT_EQ(reloads, 2); // only the filter's
}

TEST_F(NeighborhoodSearchViewModelTest, WithoutATreeNothingShows)
{
    NeighborhoodSearchViewModel empty([this] { ++reloads; });
    EXPECT_TRUE(empty.filteredNeighborhoods().isEmpty());
    empty.collapseAllCities();
    empty.selectNightborhood(0);
    empty.filter(QStringLiteral("x"));
    EXPECT_TRUE(empty.isFiltering());
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(empty.selectedTags().isEmpty());
    // A list first read before the tree came stays empty until it is rebuilt.
    empty.region = smallTree();
    EXPECT_TRUE(empty.filteredNeighborhoods().isEmpty());
    empty.resetDataSource();
    empty.unfilterDataSource();
    EXPECT_EQ(empty.filteredNeighborhoods().size(), 10);
}

} // namespace
