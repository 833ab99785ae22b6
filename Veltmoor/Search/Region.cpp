#include "Region.h"

#include "SearchModel.h"
#include "SearchModelManager.h"

#include "Veltmoor/Network/APIClient.h"
#include "VeltmoorUtils/DebugLog.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

const QString Region::kCityKey = QStringLiteral("main_city");
const QString Region::kNeighborhoodGroupKey = QStringLiteral("neighborhood_group");

namespace {

std::shared_ptr<Region>& sharedSlot()
{
    static std::shared_ptr<Region> shared = std::make_shared<Region>();
    return shared;
}

// The geography answer asked for ahead of the load that needs it (prefetchRegion): on its way, or come and
// kept, with the loads that asked meanwhile waiting for it. A failure is not kept: a later load asks anew.
struct Prefetch
{
    bool onItsWay = false;
    std::optional<QJsonValue> answer;
    QList<std::shared_ptr<std::function<void(bool)>>> waiting;
};

Prefetch& prefetch()
{
    static Prefetch ahead;
    return ahead;
}

void takeAnswer(const std::shared_ptr<std::function<void(bool)>>& done, const QJsonValue& answer)
{
    QList<QJsonObject> cities;
    bool readable = answer.isArray();
    for (const QJsonValue& city : answer.toArray()) {
        readable = readable && city.isObject();
        cities.append(city.toObject());
    }
    if (!readable) {
        if (*done)
            (*done)(false);
        return;
    }
    sharedSlot() = std::make_shared<Region>(cities);
    if (const auto search = SearchModelManager::sharedManager().currentSearch())
        sharedSlot()->updateRegionForSearchModel(*search);
    if (*done)
        (*done)(true);
}

void takeFailure(const std::shared_ptr<std::function<void(bool)>>& done, const platform::Error& error)
{
    DebugLog::line(QStringLiteral("error: ") + error.description());
    if (*done)
        (*done)(false);
}

} // namespace

Region::Region(const QList<QJsonObject>& dict)
{
    for (const QJsonObject& object : dict) {
        auto city = std::make_shared<City>(object);
        city->setRegion(this);
        m_citiesByIdentifier.insert(city->referenceID(), city);
        for (const auto& group : city->groups()) {
            city->appendConstituentScope(group);
            group->setEnclosingScope(city);
            m_neighborhoodGroupsByIdentifier.insert(group->referenceID(), group);
            for (const auto& neighborhood : group->neighborhoods()) {
                group->appendConstituentScope(neighborhood);
                neighborhood->setEnclosingScope(group);
                m_neighborhoodsByIdentifier.insert(neighborhood->referenceID(), neighborhood);
            }
        }
    }
}

std::shared_ptr<Region> Region::sharedInstance()
{
    return sharedSlot();
}

void Region::setSharedInstanceForTesting(std::shared_ptr<Region> region)
{
    sharedSlot() = region ? std::move(region) : std::make_shared<Region>();
    prefetch().answer.reset();
}

void Region::initializeRegion(std::function<void(bool)> completion)
{
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
    Prefetch& ahead = prefetch();
    if (ahead.onItsWay) {
        ahead.waiting.append(done);
        return;
    }
    if (ahead.answer) {
        // Taken once; the load's completion runs after this call returns, as an answer's would.
        const QJsonValue answer = *std::exchange(ahead.answer, std::nullopt);
        QTimer::singleShot(0, QCoreApplication::instance(), [done, answer] { takeAnswer(done, answer); });
        return;
    }
    APIClient::sharedClient().getGeographies([done](const QJsonValue& answer) { takeAnswer(done, answer); },
        [done](const platform::Error& error) { takeFailure(done, error); });
}

void Region::prefetchRegion()
{
    Prefetch& ahead = prefetch();
    const std::shared_ptr<Region> loaded = sharedSlot();
    if (ahead.onItsWay || ahead.answer || (loaded && loaded->citiesCount() != 0))
        return;
    ahead.onItsWay = true;
    APIClient::sharedClient().getGeographies(
        [](const QJsonValue& answer) {
            Prefetch& arrived = prefetch();
            arrived.onItsWay = false;
            const auto waiting = std::exchange(arrived.waiting, {});
            if (waiting.isEmpty()) {
                arrived.answer = answer;
                return;
            }
            // Each load that asked meanwhile takes it, as each would have taken an answer of its own.
            for (const auto& done : waiting)
                takeAnswer(done, answer);
        },
        [](const platform::Error&) {
            Prefetch& failed = prefetch();
            failed.onItsWay = false;
            // The loads that asked meanwhile ask for themselves, as they would have without it.
            for (const auto& done : std::exchange(failed.waiting, {}))
                initializeRegion(*done);
        });
}

bool Region::hasPrefetchedTree()
{
    return prefetch().answer.has_value();
}

std::shared_ptr<Region> Region::copy() const
{
    auto region = std::make_shared<Region>();
    region->m_citiesByIdentifier = m_citiesByIdentifier;
    region->m_neighborhoodGroupsByIdentifier = m_neighborhoodGroupsByIdentifier;
    region->m_neighborhoodsByIdentifier = m_neighborhoodsByIdentifier;
    region->m_customBoundaries = m_customBoundaries;
    return region;
}

QList<std::shared_ptr<GeographicalScope>> Region::orderedGeographicalScopes() const
{
    QList<std::shared_ptr<GeographicalScope>> scopes;
    for (const auto& city : cities()) {
        scopes.append(city);
        for (const auto& group : city->constituentScopes()) {
            scopes.append(group);
            for (const auto& neighborhood : group->constituentScopes())
                scopes.append(neighborhood);
        }
    }
    return scopes;
}

QStringList Region::neighborhoodNamesForIDs(const QList<qint64>& ids) const
{
    QStringList names;
    for (qint64 id : ids) {
        if (const auto neighborhood = m_neighborhoodsByIdentifier.value(id))
            names.append(neighborhood->name().toUpper());
    }
    return names;
}

int Region::numberOfSelectedCities() const
{
    const auto all = cities();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& city) { return city->selected(); }));
}

QList<qint64> Region::selectedNeighborhoodRefIDs() const
{
    QList<qint64> ids;
    for (const auto& city : cities()) {
        for (const auto& group : city->constituentScopes()) {
            for (const auto& neighborhood : group->constituentScopes()) {
                if (neighborhood->selected() || group->selected() || city->selected())
                    ids.append(neighborhood->referenceID());
            }
        }
    }
    return ids;
}

QList<std::shared_ptr<Neighborhood>> Region::selectedNeighborhoodObjects() const
{
    QList<std::shared_ptr<Neighborhood>> chosen;
    for (const auto& neighborhood : neighborhoods()) {
        const auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(neighborhood->enclosingScope());
        const auto city = group ? std::dynamic_pointer_cast<City>(group->enclosingScope()) : nullptr;
        if (!city || !(neighborhood->selected() || group->selected() || city->selected()))
            continue;
        neighborhood->setColor(neighborhood->color() ? neighborhood->color() : group->color());
        chosen.append(neighborhood);
    }
    return chosen;
}

QList<std::shared_ptr<GeographicalScope>> Region::selectedTags() const
{
    // In the order of orderedGeographicalScopes(), walked in place: a search form asks for these at every
    // bubble of its neighborhood list, and the whole ordered list of a city's scopes is long.
    QList<std::shared_ptr<GeographicalScope>> tags;
    auto keep = [&tags](const std::shared_ptr<GeographicalScope>& scope) {
        if (scope->selected())
            tags.append(scope);
    };
    for (const auto& city : cities()) {
        keep(city);
        for (const auto& group : city->constituentScopes()) {
            keep(group);
            for (const auto& neighborhood : group->constituentScopes())
                keep(neighborhood);
        }
    }
    return tags;
}

QStringList Region::extractGeographicalScopesListForCurrentSearchModel() const
{
    QStringList names;
    for (const auto& scope : selectedTags())
        names.append(scope->name());
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    return names;
}

void Region::updateRegionForSearchModel(const SearchModel& searchModel)
{
    for (const auto& scope : orderedGeographicalScopes())
        scope->setSelected(false);
    if (const auto& chosen = searchModel.neighborhoods()) {
        for (qint64 id : *chosen) {
            if (const auto neighborhood = m_neighborhoodsByIdentifier.value(id))
                neighborhood->setSelected(true);
        }
    }
    for (const auto& group : m_neighborhoodGroupsByIdentifier) {
        if (group->allSelected())
            group->setSelected(true);
    }
    for (const auto& city : m_citiesByIdentifier) {
        if (city->allSelected())
            city->setSelected(true);
    }
    for (const auto& city : m_citiesByIdentifier) {
        if (city->selected()) {
            city->deselectAllConstituents();
            city->setSelected(true);
        }
    }
    for (const auto& group : m_neighborhoodGroupsByIdentifier) {
        if (group->selected()) {
            group->deselectAllConstituents();
            group->setSelected(true);
        }
    }
}

void Region::selectDefault()
{
    for (const auto& city : cities()) {
        city->deselectAllConstituents();
        city->setSelected(true);
    }
}

void Region::deselectScopeWithName(const QString& name)
{
    for (const auto& city : cities()) {
        if (city->name() == name) {
            city->deselectAllConstituents();
            return;
        }
        for (const auto& group : city->constituentScopes()) {
            if (group->name() == name) {
                group->deselectAllConstituents();
                return;
            }
            for (const auto& neighborhood : group->constituentScopes()) {
                if (neighborhood->name() == name) {
                    neighborhood->deselectAllConstituents();
                    return;
                }
            }
        }
    }
}

void Region::deselectAll()
{
    for (const auto& city : cities())
        city->deselectAllConstituents();
}

// Resetting a search needs the shared tree's default selection and its neighbourhoods.
[[maybe_unused]] static const bool kSearchRegionAccessInstalled = (SearchModel::setRegionAccess({ [] { Region::sharedInstance()->selectDefault(); }, [] { return Region::sharedInstance()->neighborhoodIDs(); } }), true);
