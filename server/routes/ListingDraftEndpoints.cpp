/*
 * Keeps agents' unfinished listings and their pictures in two tables and serves them over HTTP. A
 * write runs in one direction: the body is checked and turned into a DraftBody, stored in one
 * transaction, then read back for the answer. Pictures are uploaded on their own to an existing
 * draft and wait without a position until a save of that draft names them. Each save replaces the
 * whole draft, so pictures it doesn't name are deleted. Routes for a single draft first look it up
 * by id and owner together, and the later steps rely on that check.
 */
#include "routes/ListingDraftEndpoints.h"

#include "routes/AccountEndpoints.h"
#include "http/JsonReply.h"
#include "http/RequestIds.h"
#include "seed/SampleMarket.h"
#include "seed/SampleMarketGenerator.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <set>

namespace standin {

namespace {

// The features a new listing can offer, as the app writes them.
const QStringList& knownFeatures()
{
    // Matched by exact text, so "pool" passes and "Pool" is refused. A save checks its whole
    // feature list again, so a draft still holding a name removed from here would be refused when
    // sent back unchanged.
    static const QStringList features { "balcony", "bike storage", "building laundry", "doorman", "elevator",
        "fireplace", "garage", "garden", "gym", "historic district", "new development", "outdoor space", "pets",
        "pool", "prewar", "rooftop", "storage", "terrace", "unit laundry" };
    return features;
}

// A text member: absent or null is empty; a number is its decimal text (the app may send figures as
// numbers); anything else is refused.
std::optional<QString> textMember(const QJsonObject& object, const QString& key)
{
    // A missing key gives an undefined value, distinct from an explicit null; both count as empty
    // here.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return QString();
    if (value.isString())
        return value.toString();
    // Seventeen significant digits keep whole figures out of exponent form: 1250000 becomes
    // "1250000", where Qt's default of six digits would give "1.25e+06".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}


// Reads a list of ids in the order given, which later becomes the order of the pictures. An absent
// or null list is an empty one, and one bad or repeated id refuses the whole body: [4, 9, 4] fails
// at the second 4. Whether the ids belong to the draft is checked in storeDraft, where the
// database is at hand.
std::optional<QList<std::int64_t>> idList(const QJsonObject& body, const QString& key, std::string& error)
{
    QList<std::int64_t> ids;
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return ids;
    if (!value.isArray()) {
        error = "\"" + key.toStdString() + "\" must be a list of picture ids";
        return std::nullopt;
    }
    for (const QJsonValue& item : value.toArray()) {
        const std::optional<std::int64_t> id = positiveId(item);
        if (!id || ids.contains(*id)) {
            error = "\"" + key.toStdString() + "\" holds an id that is not one picture of this draft";
            return std::nullopt;
        }
        ids.append(*id);
    }
    return ids;
}

QString timestamp(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+0000");
}

// One row of listing_drafts in memory. Its pictures are not part of it; draftAnswer looks them up
// by the id.
struct StoredDraft
{
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    QString status;
    std::optional<std::int64_t> buildingId;
    QJsonObject doc;
    QString updatedAt;
};

// The order matters: storedDraft reads these columns by index, so a change here needs the same
// change there.
const char* const kDraftColumns = "id, owner_id, status, building_id, doc, updated_at";

// Expects a row selected with kDraftColumns. The building is tested for NULL first, so a draft
// without one stays apart from any real id.
StoredDraft storedDraft(const SqlRow& row)
{
    StoredDraft draft;
    draft.id = row.integer(0);
    draft.ownerId = row.integer(1);
    draft.status = QString::fromStdString(row.text(2));
    if (!row.isNull(3))
        draft.buildingId = row.integer(3);
    // Text that doesn't parse as an object gives an empty one, so the draft then answers with only
    // the members that draftAnswer adds.
    draft.doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(4))).object();
    draft.updatedAt = QString::fromStdString(row.text(5));
    return draft;
}

// The ids of one kind in their saved order. Pictures uploaded but not yet named by a save have a
// NULL position and are left out.
QJsonArray placedImages(Database& db, std::int64_t draftId, const char* kind)
{
    QJsonArray ids;
    db.query("SELECT id FROM listing_draft_images WHERE draft_id = ? AND kind = ? AND position IS NOT NULL "
             "ORDER BY position",
        { draftId, std::string(kind) }, [&ids](const SqlRow& row) {
            ids.append(static_cast<qint64>(row.integer(0)));
            return true;
        });
    return ids;
}

// Builds the JSON the app sees: the stored document gives the free members, and the columns and
// picture lists are laid over it. A draft without a building gets an explicit null, so the key is
// present either way.
QJsonObject draftAnswer(Database& db, const StoredDraft& draft)
{
    QJsonObject answer = draft.doc;
    answer.insert("id", static_cast<qint64>(draft.id));
    answer.insert("status", draft.status);
    answer.insert("building_id", draft.buildingId ? QJsonValue(static_cast<qint64>(*draft.buildingId)) : QJsonValue());
    answer.insert("photos", placedImages(db, draft.id, "photo"));
    answer.insert("floorplans", placedImages(db, draft.id, "floorplan"));
    answer.insert("updated_at", draft.updatedAt);
    return answer;
}

// The caller's draft, or the 404 said (a draft of someone else is not told apart from none).
std::optional<StoredDraft> ownDraft(
    Database& db, const ApiRequest& request, httplib::Response& response)
{
    const std::optional<std::int64_t> id = positiveId(request.param("id"));
    std::optional<SqlRow> row;
    if (id)
        row = db.queryOne(std::string("SELECT ") + kDraftColumns + " FROM listing_drafts WHERE id = ? AND owner_id = ?",
            { *id, request.userId });
    if (!row) {
        sendError(response, 404, "No such draft");
        return std::nullopt;
    }
    return storedDraft(*row);
}

// Holds just what has no column or table of its own. Status, building and pictures are kept
// elsewhere and added again by draftAnswer, so a new free member of DraftBody has to be added here
// to survive a save.
QJsonObject draftDocument(const DraftBody& body)
{
    QJsonArray features;
    for (const QString& feature : body.features)
        features.append(feature);
    return QJsonObject { { "address", body.address }, { "neighborhood", body.neighborhood }, { "features", features },
        { "unit", body.unit }, { "description", body.description } };
}

// Stores the body into the draft (new when `existing` is none) inside one transaction: the pictures
// named take their places, those left out go. False with the status and message of the refusal.
std::optional<std::int64_t> storeDraft(Database& db, std::int64_t ownerId, const std::optional<std::int64_t>& existing,
    const DraftBody& body, int& status, std::string& message)
{
    std::int64_t draftId = existing.value_or(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string document = QJsonDocument(draftDocument(body)).toJson(QJsonDocument::Compact).toStdString();
    const SqlValue building = body.buildingId ? SqlValue(*body.buildingId) : SqlValue(nullptr);
    // The default refusal, set before anything runs: a plain "return false" below means a 500 with
    // this text, and the cases that are the caller's doing overwrite both first. The two values
    // mean something only when no id is returned.
    status = 500;
    message = "The draft could not be stored";
    const bool stored = db.transaction([&] {
        if (!existing) {
            // Just new drafts are counted, so a user already at the limit can still save the
            // drafts they have. The test is "at least" because the count is taken before the
            // insert.
            const auto drafts = db.queryOne("SELECT COUNT(*) FROM listing_drafts WHERE owner_id = ?", { ownerId });
            if (!drafts)
                return false;
            if (drafts->integer(0) >= kDraftsPerUser) {
                status = 409;
                message = "You may keep at most " + std::to_string(kDraftsPerUser) + " drafts";
                return false;
            }
            const std::optional<std::int64_t> inserted
                = db.insert("INSERT INTO listing_drafts (owner_id, status, building_id, doc, updated_at, updated_ms) "
                            "VALUES (?, ?, ?, ?, ?, ?)",
                    { ownerId, body.status.toStdString(), building, document, timestamp(now).toStdString(),
                        now.toMSecsSinceEpoch() });
            if (!inserted)
                return false;
            // The picture steps below use this id for new and existing drafts alike. A new draft
            // has no pictures yet, so any id named in its first body is refused with 422.
            draftId = *inserted;
        } else if (!db.execute("UPDATE listing_drafts SET status = ?, building_id = ?, doc = ?, updated_at = ?, "
                               "updated_ms = ? WHERE id = ?",
                       { body.status.toStdString(), building, document, timestamp(now).toStdString(),
                           now.toMSecsSinceEpoch(), draftId })) {
            return false;
        }
        // Every picture of the draft by kind, to check the lists against.
        std::map<std::int64_t, std::string> kinds;
        db.query("SELECT id, kind FROM listing_draft_images WHERE draft_id = ?", { draftId }, [&kinds](const SqlRow& row) {
            kinds[row.integer(0)] = row.text(1);
            return true;
        });
        // Collects the ids that have been given a place; whatever is in kinds but not in here at
        // the end is deleted.
        std::set<std::int64_t> kept;
        // The index in the list becomes the position, counted from 0 for each kind: photos [9, 4]
        // give picture 9 position 0 and picture 4 position 1, and the first floorplan starts at 0
        // again.
        for (const auto& [list, kind] : { std::pair { &body.photos, "photo" }, std::pair { &body.floorplans, "floorplan" } }) {
            for (qsizetype i = 0; i < list->size(); ++i) {
                const std::int64_t id = list->at(i);
                const auto found = kinds.find(id);
                // An id outside kinds may be unknown or belong to another draft; both get the same
                // answer. A photo named among the floorplans is refused as well, since its kind
                // was fixed at upload.
                if (found == kinds.end() || found->second != kind || kept.count(id)) {
                    status = 422;
                    message = "Picture " + std::to_string(id) + " is not a " + kind + " of this draft";
                    return false;
                }
                kept.insert(id);
                if (!db.execute("UPDATE listing_draft_images SET position = ? WHERE id = ?",
                        { static_cast<std::int64_t>(i), id }))
                    return false;
            }
        }
        // Leaving a picture out deletes it, placed or still waiting. With pictures 4, 5 and 9
        // stored and only 9 and 4 named, 5 goes; a body without "photos" and "floorplans" reads as
        // two empty lists and removes them all.
        for (const auto& [id, kind] : kinds) {
            if (!kept.count(id) && !db.execute("DELETE FROM listing_draft_images WHERE id = ?", { id }))
                return false;
        }
        return true;
    });
    if (!stored)
        return std::nullopt;
    return draftId;
}

// Answers from the stored row and not from the request, so the client sees the texts, time and
// picture order as later reads will give them. It doesn't check the owner: the id must come from a
// store made for the caller.
void answerStoredDraft(Database& db, std::int64_t draftId, int status, httplib::Response& response)
{
    const std::optional<SqlRow> row
        = db.queryOne(std::string("SELECT ") + kDraftColumns + " FROM listing_drafts WHERE id = ?", { draftId });
    if (!row) {
        sendError(response, 500, "The draft could not be read back");
        return;
    }
    sendJson(response, status, draftAnswer(db, storedDraft(*row)));
}

// Must keep the shape of the GET picture route registered below, since clients follow this path to
// fetch the bytes.
std::string imagePath(std::int64_t draftId, std::int64_t imageId)
{
    return "/api/listing_drafts/" + std::to_string(draftId) + "/images/" + std::to_string(imageId);
}

} // namespace

// The figures of a home that a draft keeps. readDraftBody copies these keys and no others, so an
// unlisted key in "unit" is dropped without an error.
const QStringList& draftUnitKeys()
{
    static const QStringList keys { "unit", "num_bedrooms", "num_baths", "num_rooms", "listing_price", "sqft",
        "monthly_payment", "real_estate_tax" };
    return keys;
}

// Checks the whole body before anything is stored and stops at the first problem, leaving its text
// in error. Absent and null members count as not given; on a PUT that clears the old text or list,
// because the result replaces the draft and isn't merged into it.
std::optional<DraftBody> readDraftBody(const QJsonObject& body, std::string& error)
{
    DraftBody draft;
    const QJsonValue status = body.value("status");
    if (!status.isUndefined() && !status.isNull()) {
        if (status != QJsonValue("draft") && status != QJsonValue("submitted")) {
            error = "\"status\" must be \"draft\" or \"submitted\"";
            return std::nullopt;
        }
        draft.status = status.toString();
    }
    const QJsonValue building = body.value("building_id");
    if (!building.isUndefined() && !building.isNull()) {
        // A value that is given but is no valid id comes back empty, which tells it apart from an
        // absent one and leads to the refusal below.
        draft.buildingId = positiveId(building);
        if (!draft.buildingId) {
            error = "\"building_id\" must be a building id or null";
            return std::nullopt;
        }
    }
    // Each entry ties a JSON key to the member it fills and to its length limit. The limit also
    // decides below whether line breaks are allowed, so kDraftDescriptionLimit has to differ from
    // kDraftTextLimit, or all three texts would accept them.
    for (const auto& [key, field, limit] : { std::tuple { "address", &draft.address, kDraftTextLimit },
             std::tuple { "neighborhood", &draft.neighborhood, kDraftTextLimit },
             std::tuple { "description", &draft.description, kDraftDescriptionLimit } }) {
        const std::optional<QString> text = textMember(body, QLatin1String(key));
        if (!text) {
            error = std::string("\"") + key + "\" must be a text";
            return std::nullopt;
        }
        // The description may run over lines; the rest are one line each.
        if (const auto problem = textProblem(key, *text, TextRule { limit, limit == kDraftDescriptionLimit })) {
            error = *problem;
            return std::nullopt;
        }
        *field = *text;
    }
    const QJsonValue features = body.value("features");
    if (!features.isUndefined() && !features.isNull()) {
        if (!features.isArray()) {
            error = "\"features\" must be a list of features";
            return std::nullopt;
        }
        for (const QJsonValue& feature : features.toArray()) {
            if (!feature.isString() || !knownFeatures().contains(feature.toString())) {
                // The value is wrapped in an array because it may be of any JSON type and a
                // document needs an array or object at its root: the number 5 is reported as [5].
                error = "Unknown feature " + QJsonDocument(QJsonArray { feature }).toJson(QJsonDocument::Compact).toStdString();
                return std::nullopt;
            }
            // A repeated feature is quietly dropped, unlike a repeated picture id, which refuses
            // the body.
            if (!draft.features.contains(feature.toString()))
                draft.features.append(feature.toString());
        }
    }
    const QJsonValue unit = body.value("unit");
    if (!unit.isUndefined() && !unit.isNull() && !unit.isObject()) {
        error = "\"unit\" must be an object";
        return std::nullopt;
    }
    for (const QString& key : draftUnitKeys()) {
        // An absent or null unit turns into an empty object here, so each key is still stored,
        // with an empty text. Figures stay texts and are not checked as numbers.
        const std::optional<QString> text = textMember(unit.toObject(), key);
        if (!text) {
            error = "\"unit." + key.toStdString() + "\" must be a text";
            return std::nullopt;
        }
        if (const auto problem = textProblem("unit." + key.toStdString(), *text, TextRule { kDraftTextLimit })) {
            error = *problem;
            return std::nullopt;
        }
        draft.unit.insert(key, *text);
    }
    // The second list is read only when the first was good, so that error keeps the message about
    // the photos.
    const auto photos = idList(body, "photos", error);
    const auto floorplans = photos ? idList(body, "floorplans", error) : std::nullopt;
    if (!photos || !floorplans)
        return std::nullopt;
    draft.photos = *photos;
    draft.floorplans = *floorplans;
    // Tested last, once both values are known. A body with status "draft" may leave the building
    // out until later.
    if (draft.status == QLatin1String("submitted") && !draft.buildingId) {
        error = "A submitted listing needs its building";
        return std::nullopt;
    }
    return draft;
}

// Tells the type from the leading bytes alone, so a type claimed by the client plays no part. The
// casts matter where char is signed: a byte 0xFF would read as -1 and never equal 0xFF.
std::optional<std::string> draftImageType(const std::string& bytes)
{
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8
        && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return std::string("image/jpeg");
    // The length is given so that the text is exactly the eight bytes of the PNG signature. An
    // upload shorter than that compares unequal and is refused.
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.compare(0, png.size(), png) == 0)
        return std::string("image/png");
    return std::nullopt;
}

// The time is stored twice: updated_at is the text answered to the app, updated_ms the number the
// drafts are sorted by. The first index serves the list of one owner by time, the second the
// pictures of a draft by kind and position.
std::vector<Migration> listingDraftMigrations()
{
    return {
        { 16, "listing drafts", R"sql(
            CREATE TABLE listing_drafts (
                id INTEGER PRIMARY KEY,
                owner_id INTEGER NOT NULL,
                status TEXT NOT NULL,
                building_id INTEGER,
                doc TEXT NOT NULL,
                updated_at TEXT NOT NULL,
                updated_ms INTEGER NOT NULL
            );
            CREATE INDEX listing_drafts_owner ON listing_drafts(owner_id, updated_ms);
            -- A picture waits without a position from its upload until a save of the draft places it.
            CREATE TABLE listing_draft_images (
                id INTEGER PRIMARY KEY,
                draft_id INTEGER NOT NULL,
                kind TEXT NOT NULL,
                position INTEGER,
                content_type TEXT NOT NULL,
                bytes BLOB NOT NULL
            );
            CREATE INDEX listing_draft_images_draft ON listing_draft_images(draft_id, kind, position);
        )sql" },
    };
}

namespace {

void registerDraftLists(Router& router, ServerContext& context)
{
    Database& db = context.database;

    router.add("GET", "/api/my_listings", { Access::User },
        [&context, &db](const ApiRequest& request, httplib::Response& response) {
            QJsonArray ids;
            const std::optional<QJsonObject> user = context.users.document(request.userId);
            const QString email = user ? user->value("email").toString().trimmed().toLower() : QString();
            // Anyone who isn't an agent, or has no address, gets an empty list with 200 and not an
            // error. The test for an empty address matters: the pattern would become "%%" and
            // match every listing, and agents stored with an empty address would then pass the
            // comparison.
            if (context.users.isBroker(request.userId) && !email.isEmpty()) {
                // The text match narrows the scan; the agents' own addresses decide.
                db.query("SELECT l.id FROM listings l WHERE l.doc LIKE ? AND EXISTS (SELECT 1 FROM "
                         "json_each(l.doc, '$.agents') a WHERE lower(trim(json_extract(a.value, '$.email'))) = ?) "
                         "ORDER BY l.list_date DESC, l.id DESC",
                    { "%" + email.toStdString() + "%", email.toStdString() }, [&ids](const SqlRow& row) {
                        ids.append(static_cast<qint64>(row.integer(0)));
                        return true;
                    });
            }
            sendJson(response, 200, QJsonObject { { "listing_ids", ids } });
        });

    router.add("GET", "/api/listing_drafts", { Access::User }, [&db](const ApiRequest& request, httplib::Response& response) {
        QJsonArray drafts;
        // The rows are gathered first and answered afterwards, because draftAnswer runs two more
        // queries for each draft; this way they don't run inside the callback of the outer one.
        std::vector<StoredDraft> stored;
        db.query(std::string("SELECT ") + kDraftColumns
                + " FROM listing_drafts WHERE owner_id = ? ORDER BY updated_ms DESC, id DESC",
            { request.userId }, [&stored](const SqlRow& row) {
                stored.push_back(storedDraft(row));
                return true;
            });
        for (const StoredDraft& draft : stored)
            drafts.append(draftAnswer(db, draft));
        sendJson(response, 200, QJsonObject { { "drafts", drafts } });
    });
}

void registerDraftWrites(Router& router, ServerContext& context)
{
    Database& db = context.database;

    // Only agents list homes (the new-listing flow is theirs alone), so only they make or change drafts;
    // the reads stay open to every signed-in user and show a client none.
    router.add("POST", "/api/listing_drafts", { Access::Broker }, [&db](const ApiRequest& request, httplib::Response& response) {
        std::string error;
        const std::optional<DraftBody> body = readDraftBody(request.body, error);
        if (!body) {
            sendError(response, 422, error);
            return;
        }
        // Filled by storeDraft when it refuses: 409 for too many drafts, 422 for a picture that
        // doesn't fit, 500 for the rest.
        int status = 0;
        const std::optional<std::int64_t> id = storeDraft(db, request.userId, std::nullopt, *body, status, error);
        if (!id) {
            sendError(response, status, error);
            return;
        }
        answerStoredDraft(db, *id, 201, response);
    });

    router.add("PUT", "/api/listing_drafts/:id", { Access::Broker },
        [&db](const ApiRequest& request, httplib::Response& response) {
            // Has to come before the store, whose UPDATE goes by id alone and would change
            // anyone's draft. It also means a bad body sent to a draft of someone else gets the
            // 404 and not a 422.
            const std::optional<StoredDraft> draft = ownDraft(db, request, response);
            if (!draft)
                return;
            std::string error;
            const std::optional<DraftBody> body = readDraftBody(request.body, error);
            if (!body) {
                sendError(response, 422, error);
                return;
            }
            int status = 0;
            if (!storeDraft(db, request.userId, draft->id, *body, status, error)) {
                sendError(response, status, error);
                return;
            }
            answerStoredDraft(db, draft->id, 200, response);
        });
}

void registerDraftImages(Router& router, ServerContext& context)
{
    Database& db = context.database;

    router.add("POST", "/api/listing_drafts/:id/images", { Access::Broker, false },
        [&db](const ApiRequest& request, httplib::Response& response) {
            const std::optional<StoredDraft> draft = ownDraft(db, request, response);
            if (!draft)
                return;
            // The kind comes from the query string because the request body is the picture itself,
            // byte for byte. A missing kind becomes an empty text and is refused with the unknown
            // ones.
            const std::string kind = request.queryValue("kind").value_or("");
            if (kind != "photo" && kind != "floorplan") {
                sendError(response, 422, "\"kind\" must be \"photo\" or \"floorplan\"");
                return;
            }
            if (request.http.body.size() > kDraftImageLimitBytes) {
                // The 10 MB is written out here, so this text has to be changed together with
                // kDraftImageLimitBytes.
                sendError(response, 413, "A picture may not be larger than 10 MB");
                return;
            }
            const std::optional<std::string> type = draftImageType(request.http.body);
            if (!type) {
                sendError(response, 415, "The picture must be a JPEG or a PNG");
                return;
            }
            // The limits are checked and the picture kept in one transaction, so uploads at once cannot
            // pass them together, and the id answered is the one this insert made.
            std::int64_t imageId = 0;
            int refusal = 0;
            std::string refused;
            const bool kept = db.transaction([&] {
                const auto inDraft
                    = db.queryOne("SELECT COUNT(*) FROM listing_draft_images WHERE draft_id = ?", { draft->id });
                // Adds up the pictures of all the caller's drafts, waiting ones included. SUM over
                // no rows is NULL, which COALESCE turns into 0 for a first upload.
                const auto ownerBytes = db.queryOne("SELECT COALESCE(SUM(length(i.bytes)), 0) FROM listing_draft_images i "
                                                    "JOIN listing_drafts d ON d.id = i.draft_id WHERE d.owner_id = ?",
                    { request.userId });
                if (!inDraft || !ownerBytes)
                    return false;
                if (inDraft->integer(0) >= kDraftImagesPerDraft) {
                    // A refusal returns true although nothing was inserted: false is kept for
                    // database failures and would be answered with a 500 below. The refusal code
                    // then tells the two successful ends apart.
                    refusal = 409;
                    refused = "A draft holds at most " + std::to_string(kDraftImagesPerDraft) + " pictures";
                    return true;
                }
                // The new picture is counted in, and landing exactly on the limit is allowed: with
                // 3 MB left, a picture of 3 MB is kept and one a byte larger is refused.
                if (ownerBytes->integer(0) + static_cast<std::int64_t>(request.http.body.size()) > kDraftImageBytesPerUser) {
                    refusal = 413;
                    refused = "The pictures of all your drafts may take at most "
                        + std::to_string(kDraftImageBytesPerUser / (1024 * 1024)) + " MB";
                    return true;
                }
                const std::optional<std::int64_t> inserted
                    = db.insert("INSERT INTO listing_draft_images (draft_id, kind, position, content_type, bytes) "
                                "VALUES (?, ?, NULL, ?, ?)",
                        { draft->id, kind, *type, request.http.body });
                if (!inserted || *inserted == 0)
                    return false;
                imageId = *inserted;
                return true;
            });
            if (!kept) {
                sendError(response, 500, "The picture could not be kept");
                return;
            }
            if (refusal) {
                sendError(response, refusal, refused);
                return;
            }
            // The client needs this id for its next save: until a PUT names it under the matching
            // list, the picture shows in no answer of the draft, and a PUT without it deletes it.
            sendJson(response, 201,
                QJsonObject { { "id", static_cast<qint64>(imageId) }, { "kind", QString::fromStdString(kind) },
                    { "url", QString::fromStdString(request.origin() + imagePath(draft->id, imageId)) } });
        });

    router.add("GET", "/api/listing_drafts/:id/images/:image", { Access::User },
        [&db](const ApiRequest& request, httplib::Response& response) {
            const std::optional<StoredDraft> draft = ownDraft(db, request, response);
            if (!draft)
                return;
            const std::optional<std::int64_t> imageId = positiveId(request.param("image"));
            // The picture must belong to the draft in the path, so an id from another draft gives
            // a 404 even when the caller owns both.
            const std::optional<SqlRow> row = imageId
                ? db.queryOne("SELECT content_type, bytes FROM listing_draft_images WHERE id = ? AND draft_id = ?",
                      { *imageId, draft->id })
                : std::nullopt;
            if (!row) {
                sendError(response, 404, "No such picture");
                return;
            }
            response.status = 200;
            // The type sent is the one found from the bytes at upload. The column order of the
            // query above decides the indexes: 0 is the type, 1 the bytes.
            response.set_content(row->text(1), row->text(0));
        });
}

} // namespace

// The handlers keep references to the context and its database, so both must outlive the router.
void registerListingDraftEndpoints(Router& router, ServerContext& context)
{
    registerDraftLists(router, context);
    registerDraftWrites(router, context);
    registerDraftImages(router, context);
}

} // namespace standin
