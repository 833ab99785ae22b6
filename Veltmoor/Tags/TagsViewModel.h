#pragma once

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Tags/BaseTagsVewModel.h"
#include "platform/core/AttributedString.h"

#include <QColor>
#include <QUrl>

#include <optional>
#include <tuple>

class Building;

// The model of the Tags screen: the user's tags as the tag list model keeps them, plus the listings
// and buildings that carry the applied tags, fetched page by page, and the texts of their rows.
class TagsViewModel : public BaseTagsVewModel
{
public:
    using StatusTexts = std::tuple<std::optional<QString>, std::optional<QColor>, std::optional<QColor>>;

    TagsViewModel() = default;
    // A page still out goes with the model, and nobody is left to hear of it.
    ~TagsViewModel() override;

    // The tagged items fetched so far, page after page, in the server's order.
    QList<Entity> entities;
    // The server's listing count plus its building count.
    int totalEntities = 0;

    // ---- Paging of the items, page after page of PageSize
    // The server's count of the applied tags' items, taken from the answer to page 1.
    int totalEntitiesForSearch = 0;
    // The last page asked for, from 1; 0 before the first.
    int currentPage = 0;
    // The pages the server holds for the applied tags; 1 until page 1 has answered.
    int maxPage = 1;
    // From the moment a page is asked for until its answer, its failure or the end of the list is handled.
    bool currentlyFetchingEntities = false;
    // The pages `total` items fill.
    static int calculateMaxPage(int total);
    // Back to before page 1, which is being asked for.
    void restartPaging();
    // The page to ask for next, counted as asked (and a request out); none past the last page, which
    // ends the paging.
    std::optional<int> takeNextPage();
    // The answer of `page` has arrived: page 1's count says how many pages there are.
    void pageAnswered(int page);
    // The page asked last failed: the next request asks for it again, not for the one after it.
    void pageFailed();

    // Asks for one page (from 1) of the items of `tagList`, in entitySortingKey's order. The answer of page 1
    // replaces entities, later pages append. Returns the request, so the caller can cancel it; a cancelled
    // request changes nothing here and ends in errorClosure with the cancellation.
    RequestHandle fetchEntities(int page, int pageSize, const QList<Tag>& tagList, const std::optional<QString>& type,
        SuccessClosure successClosure, ErrorClosure errorClosure);
    RequestHandle fetchEntities(
        int page, const QList<Tag>& tagList, SuccessClosure successClosure, ErrorClosure errorClosure)
    {
        return fetchEntities(page, Constants::Tags::PageSize, tagList, std::nullopt, std::move(successClosure),
            std::move(errorClosure));
    }
    // The query pairs of one page request (what fetchEntities sends), for a page, its size, tags and type.
    QVariantMap entitiesParameters(
        int page, int pageSize, const QList<Tag>& tagList, const std::optional<QString>& type) const;
    // Takes one page's answer into entities and totalEntities.
    void takeEntitiesAnswer(int page, const QJsonObject& answer);

    // ---- The page request out: one at a time, with its completion
    // What the screen does as a page request ends. Each runs only while the model lives and the request is
    // the one out; a request cancelled or replaced runs none of them.
    struct PageHandlers
    {
        // The answer of `page` is in entities and the paging.
        std::function<void(int page)> answered;
        // The page failed (or was cancelled), before the completion hears of it.
        std::function<void()> failed;
        // The failure was no cancellation and no completion was given to hear of it: the screen says so.
        std::function<void(const platform::Error&)> unheardFailure;
    };
    // Asks for `page` of the items of `tagList` (fetchEntities), holding the request and `completion` until it
    // ends: the completion hears true after an answer, and whether it was cancelled after a failure. A page
    // still out is no longer listened to.
    void requestEntitiesPage(
        int page, const QList<Tag>& tagList, std::function<void(bool)> completion, PageHandlers handlers);
    // Whether a page request is out now (it can be cancelled).
    bool hasEntitiesRequestInFlight() const { return bool(m_entitiesRequest); }
    // Drops the page request still out: nothing of its answer reaches the model or the screen, and its
    // completion hears true, as for a cancelled request. Nothing is being fetched afterwards.
    void cancelEntitiesRequest();
    // The same, the completion dropped unheard: whoever gave it is going.
    void forgetEntitiesRequest();

    // ---- Row texts of an item: the listing's when it has one, else the building's, else none.
    std::optional<QString> openHouse(const Entity& entity) const;
    StatusTexts status(const Entity& entity) const;
    std::optional<QString> exclusive(const Entity& entity) const;
    std::optional<QString> buildingAvgPrice(const Entity& entity) const;
    std::optional<QString> address(const Entity& entity) const;
    std::optional<QString> propertyType(const Entity& entity) const;
    std::optional<QString> neighborhood(const Entity& entity) const;
    std::optional<QString> price(const Entity& entity) const;
    std::optional<platform::AttributedString> priceAttributedSting(const Entity& entity) const;
    std::optional<QString> bed(const Entity& entity) const;
    std::optional<QString> bath(const Entity& entity) const;
    std::optional<QString> sqft(const Entity& entity) const;

    // ---- Row texts of a building
    static std::optional<QString> address(const Building& building);
    static std::optional<QString> neighborhood(const Building& building);
    static std::optional<QString> propertyType(const Building& building);
    // The whole-dollar average sale price; none when it is not above 0.
    static std::optional<QString> averagePrice(const Building& building);
    static std::optional<platform::AttributedString> averagePriceAttributedSting(const Building& building);
    // "2 ACTIVE LISTINGS", "1 ACTIVE LISTING"; empty for none.
    static QString activeListingCount(const Building& building);
    static std::optional<platform::AttributedString> activeListingCountAttributedSting(const Building& building);
    static std::optional<QUrl> imagesURL(const Building& building);
    static std::optional<QString> floors(const Building& building);
    static std::optional<QString> units(const Building& building);
    static std::optional<QString> yearBuilt(const Building& building);

    // ---- Selection
    // Marks every item and adds or removes it in hashSelection, then runs reloadClosure once.
    void setEntities(QList<Entity>& entities, bool selectAll);
    // Deselects the items, then empties the whole selection.
    void clearHashedSelectedEntities(QList<Entity>& entities);

    // Adds a tag to tags(), keeping them sorted by name.
    void addTag(const Tag& tag);

private:
    RequestHandle m_entitiesRequest;
    // Each page request's number: an answer of an earlier one (cancelled or replaced) is dropped.
    quint64 m_entitiesSerial = 0;
    std::function<void(bool)> m_entitiesCompletion;
    // Released first as the model goes, so no answer still on its way reaches the members above.
    std::shared_ptr<int> m_entitiesAlive = std::make_shared<int>(0);
};
