#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// An agent's own listings and the drafts of new listings the agent keeps here while filling them in.
//   GET  /api/my_listings → {"listing_ids": [int, …]}: the market listings whose "agents" hold the
//        caller's e-mail address, newest list date first; [] for a caller who is not a broker.
//   GET  /api/listing_drafts → {"drafts": [draft, …]}, the caller's, newest change first.
//   POST /api/listing_drafts, PUT /api/listing_drafts/:id → the stored draft. The PUT's "photos" and
//        "floorplans" set the order of the draft's pictures; a picture left out is deleted.
//   POST /api/listing_drafts/:id/images?kind=photo|floorplan with JPEG or PNG bytes
//        → {"id", "kind", "url"}; GET that url → the bytes. Only the owner reaches a draft or a picture.
std::vector<Migration> listingDraftMigrations();
void registerListingDraftEndpoints(Router& router, ServerContext& context);

// The longest text a draft keeps in a field, and in its description.
inline constexpr int kDraftTextLimit = 2000;
inline constexpr int kDraftDescriptionLimit = 10000;
inline constexpr size_t kDraftImageLimitBytes = 10 * 1024 * 1024;
// What one agent's drafts may hold: more than any listing's photos and floor plans, and room for many
// listings at once; past each the upload (or the new draft) is refused.
inline constexpr int kDraftImagesPerDraft = 50;
inline constexpr std::int64_t kDraftImageBytesPerUser = 200 * 1024 * 1024;
inline constexpr int kDraftsPerUser = 100;

// The eight figures of the unit, as the draft's "unit" names them.
const QStringList& draftUnitKeys();

// What a draft body says, checked: a known status, features the app offers, texts within their limits.
struct DraftBody
{
    QString status = QStringLiteral("draft");
    std::optional<std::int64_t> buildingId;
    QString address;
    QString neighborhood;
    QStringList features;
    QJsonObject unit; // every key of draftUnitKeys(), as text
    QString description;
    QList<std::int64_t> photos;
    QList<std::int64_t> floorplans;
};

// The body read by the rules of the app's conventions (numbers may come as text); nothing and the
// reason in `error` when the body cannot be stored.
std::optional<DraftBody> readDraftBody(const QJsonObject& body, std::string& error);

// The picture's content type when the bytes are a JPEG or a PNG; nothing otherwise.
std::optional<std::string> draftImageType(const std::string& bytes);

} // namespace standin
