/*
 * Puts one tag on listings and buildings, or takes it off them, through three layered setTag
 * overloads. The screen's entry refuses a request without items and can reload the user's tags
 * afterwards. It calls the joined form, which sends one request per kind of item, and the lowest
 * form builds the JSON body and hands it to the base's request. The joined form keeps its progress
 * in a shared Join record, because its answers can arrive after the function has returned, and
 * reads that record once nothing is outstanding. A change that only one of two kinds took is sent
 * back in reverse before the error is reported.
 */
#include "Veltmoor/Tags/EditTagsViewModel.h"

#include "Veltmoor/Network/ViewModelError.h"
#include "platform/core/Dispatch.h"

#include <QJsonArray>

#include <cmath>

#include <memory>

namespace {

// What one call of the two-kind request gathers until both answers are in.
struct Join
{
    std::optional<qint64> tagID;
    std::optional<platform::Error> listingError;
    std::optional<platform::Error> buildingError;
    // Kept apart from the errors: a kind that was never sent ends with neither a flag nor an
    // error.
    bool listingTaken = false;
    bool buildingTaken = false;
};

std::optional<qint64> tagIDOf(const QJsonObject& answer)
{
    // Only a whole number counts; a text of digits or a fraction is no identifier.
    const QJsonValue value = answer.value(Tag::kTagIDKey);
    if (!value.isDouble())
        return std::nullopt;
    // Within 9.0e15 either way, just under 2^53 (about 9.007e15), a double holds whole numbers
    // exactly, so the cast keeps the id: 12.0 gives 12, while 12.5 differs from its floor and
    // gives none. NaN fails the first test, since it equals nothing.
    const double number = value.toDouble();
    if (number != std::floor(number) || number < -9.0e15 || number > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

void EditTagsViewModel::setTag(const QString& name, bool addTag, const QStringList& listingIDs,
    const QStringList& buildingIDs, bool reloadTags, TagClosure tagClosure, ErrorClosure errorClosure)
{
    if (listingIDs.isEmpty() && buildingIDs.isEmpty()) {
        if (errorClosure)
            errorClosure(makeViewModelError(-1, QStringLiteral("Listing and building ID arrays are empty")));
        return;
    }
    // The joined request is static and does not keep the model alive, so its answer can come after
    // the model is gone. The tag is then still handed on and only the reload is dropped.
    std::weak_ptr<int> alive = m_alive;
    setTag(
        name, addTag, listingIDs, buildingIDs,
        [this, alive, reloadTags, tagClosure, errorClosure](const std::optional<Tag>& tag) {
            if (!reloadTags || alive.expired()) {
                if (tagClosure)
                    tagClosure(tag);
                return;
            }
            fetchTags(
                [tagClosure, tag] {
                    if (tagClosure)
                        tagClosure(tag);
                },
                errorClosure);
        },
        errorClosure);
}

void EditTagsViewModel::setTag(const QString& name, bool addTag, const QStringList& listingIDs,
    const QStringList& buildingIDs, TagClosure tagClosure, ErrorClosure errorClosure)
{
    auto join = std::make_shared<Join>();
    platform::DispatchGroup group;
    auto sendKind = [&](const QString& type, const QStringList& ids, bool isListing) {
        // Entered before the request goes out and matched by one leave() in whichever closure
        // runs; without that leave the notify block below would never run.
        group.enter();
        setTag(
            name, addTag, type, ids,
            [join, group, isListing](const QJsonObject& answer) mutable {
                // Every accepted answer writes the slot: the last one decides.
                join->tagID = tagIDOf(answer);
                (isListing ? join->listingTaken : join->buildingTaken) = true;
                group.leave();
            },
            [join, group, isListing](const platform::Error& error) mutable {
                (isListing ? join->listingError : join->buildingError) = error;
                group.leave();
            });
    };
    if (!listingIDs.isEmpty())
        sendKind(listingType, listingIDs, true);
    if (!buildingIDs.isEmpty())
        sendKind(buildingType, buildingIDs, false);

    // Counts the items sent, not anything the service answers: two listings and one building give
    // 3.
    const qint64 count = qint64(listingIDs.size()) + qint64(buildingIDs.size());
    group.notify([join, name, addTag, listingIDs, buildingIDs, count, tagClosure, errorClosure] {
        if (join->listingError && join->buildingError) {
            if (errorClosure)
                errorClosure(makeViewModelError(-1, QStringLiteral("Creating tag for listing and building ID's failed.")));
            return;
        }
        if (join->listingError || join->buildingError) {
            const platform::Error error = join->listingError ? *join->listingError : *join->buildingError;
            // The other kind took the change: send it back once, then report, whatever the reverse
            // request's outcome, so the caller undoing its own change leaves app and service agreeing.
            const bool listingsTook = join->listingTaken;
            auto report = [errorClosure, error] {
                if (errorClosure)
                    errorClosure(error);
            };
            setTag(name, !addTag, listingsTook ? listingType : buildingType, listingsTook ? listingIDs : buildingIDs,
                [report](const QJsonObject&) { report(); }, [report](const platform::Error&) { report(); });
            return;
        }
        // An accepted change whose answer held no usable id still counts as a success, reported
        // without a tag.
        if (!join->tagID) {
            if (tagClosure)
                tagClosure(std::nullopt);
            return;
        }
        Tag tag(name, count);
        tag.id = *join->tagID;
        if (tagClosure)
            tagClosure(tag);
    });
}

APIClient::RequestHandle EditTagsViewModel::setTag(const QString& name, bool addTag, const QString& type,
    const QStringList& ids, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    const QJsonObject body { { QStringLiteral("tag"),
        QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("id"), QJsonArray::fromStringList(ids) },
            { QStringLiteral("name"), name }, { QStringLiteral("add"), addTag } } } };
    return createOrRemoveTag(body, std::move(dictionaryClosure), std::move(errorClosure));
}
