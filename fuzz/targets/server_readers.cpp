// The stand-in's readers of the people, report, chart and listing-draft bodies, each given the input: a
// detail query, a chart fetch, a share, a client and an agent invitation and a listing draft (as JSON),
// the kind of an uploaded picture (the raw bytes), and a profile form (the input split into parts,
// each "name\ncontent" between NUL bytes).
#include "FuzzSupport.h"

#include "market/DetailQuery.h"
#include "routes/DiscussionEndpoints.h"
#include "routes/ListingDraftEndpoints.h"
#include "market/MarketCharts.h"
#include "routes/PeopleEndpoints.h"
#include "routes/ProfileForm.h"

#include <QJsonDocument>

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    // The bodies as the stand-in reads them (the app's own JSON reader is not part of the server).
    if (const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size)); document.isObject()) {
        const QJsonObject body = document.object();
        if (const auto query = standin::DetailQuery::read(body, error)) {
            FUZZ_CHECK(query->page >= 1);
            FUZZ_CHECK(query->index == QLatin1String("listings") || query->index == QLatin1String("historicals")
                || query->index == QLatin1String("houses"));
            (void)query->matches(standin::DetailQuery::hitFields(body));
            (void)query->matches(standin::DetailQuery::saleFields(body, body));
            (void)query->matches(standin::DetailQuery::houseFields(body));
        }
        if (const auto chart = standin::readChartRequest(body, error)) {
            FUZZ_CHECK(!chart->chartType.isNull());
            FUZZ_CHECK(chart->index == QLatin1String("listings") || chart->index == QLatin1String("historicals")
                || chart->index == QLatin1String("houses"));
        }
        if (const auto share = standin::readShare(body, error))
            FUZZ_CHECK(share->itemId > 0);
        if (const auto invitation = standin::readClientInvitation(body, error))
            FUZZ_CHECK(!invitation->email.isEmpty());
        if (const auto invitation = standin::readAgentInvitation(body, error))
            FUZZ_CHECK(!invitation->email.isEmpty());
        if (const auto draft = standin::readDraftBody(body, error)) {
            FUZZ_CHECK(draft->unit.size() == standin::draftUnitKeys().size());
            FUZZ_CHECK(draft->address.size() <= standin::kDraftTextLimit);
            FUZZ_CHECK(draft->description.size() <= standin::kDraftDescriptionLimit);
            FUZZ_CHECK(draft->status != QLatin1String("submitted") || draft->buildingId);
        }
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const auto type = standin::draftImageType(input))
        FUZZ_CHECK(*type == "image/jpeg" || *type == "image/png");
    std::vector<standin::FormPart> parts;
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\0', start), input.size());
        const std::string chunk = input.substr(start, end - start);
        const size_t newline = chunk.find('\n');
        parts.push_back({ chunk.substr(0, newline), "f", "image/jpeg", newline == std::string::npos ? "" : chunk.substr(newline + 1) });
        start = end + 1;
    }
    int status = 0;
    if (const auto form = standin::ProfileForm::read(parts, status, error))
        FUZZ_CHECK(!form->pictureJpeg || !form->pictureJpeg->isEmpty());
    else
        FUZZ_CHECK(status == 400 || status == 413 || status == 422 || status == 500);
    return 0;
}
