/*
 * Builds two fixed HTML pages and serves them over public GET routes. Both pages go through
 * page(), which wraps a title and body in one document and adds the site's header and footer when
 * asked. The handlers hold no state and build the text afresh for each request.
 */
#include "routes/SitePages.h"

#include <httplib.h>

namespace standin {

namespace {

// The charset here has to agree with the meta tag that page() writes.
constexpr const char* kHtmlContentType = "text/html; charset=utf-8";

const char* const kHeader = R"(<div id="site-header"><h1>Veltmoor</h1><p>Homes, buildings and markets</p><hr></div>)";
const char* const kFooter = R"(<div id="site-footer"><hr><p>Veltmoor sample market &middot; served by the local stand-in</p></div>)";

// Title and body are inserted as they are, so both must already be valid HTML, with characters
// such as & written as entities.
std::string page(const std::string& title, const std::string& body, bool withChrome)
{
    std::string html = "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>";
    if (withChrome)
        html += kHeader;
    html += body;
    if (withChrome)
        html += kFooter;
    html += "</body></html>";
    return html;
}

} // namespace

std::string termsPage(bool withChrome)
{
    // The adjacent literals join into a single body argument; a comma between two of them would
    // split it into separate arguments.
    return page("Terms and privacy",
        "<h2>Terms of use</h2>"
        "<p>By using Veltmoor you agree to these terms. Keep your sign-in details to yourself; you are "
        "responsible for what is done with your account.</p>"
        "<p>Listings, prices and estimates come from brokerages and public records and are shown as "
        "received. An estimate is not an appraisal.</p>"
        "<h2>Privacy</h2>"
        "<p>We keep your name, e-mail address, company and picture, what you save and the discussions "
        "you take part in. Your agent or your clients see what you share with them; we do not sell your "
        "details.</p>"
        "<p>You can edit your profile in the app at any time and ask us to delete your account.</p>",
        withChrome);
}

std::string selvoPricePage()
{
    // The header and footer are fixed on here, as this route reads no query.
    return page("What is SelvoPrice?",
        "<h2>What is SelvoPrice?</h2>"
        "<p>SelvoPrice is our estimate of what a home would sell for today. It starts from the recorded "
        "sales of similar homes in the same building and neighborhood, and adjusts for size, bedrooms, "
        "floor, outdoor space and how the market has moved since each sale.</p>"
        "<p>Searching by SelvoPrice finds homes whose estimate lies in your range, whatever their asking "
        "price. Where few similar sales exist the estimate is less certain, and some homes have none.</p>"
        "<p>An estimate is not an appraisal: ask the listing agent before you make an offer.</p>",
        true);
}

void registerSitePages(Router& router)
{
    router.add("GET", "/terms", { Access::Public }, [](const ApiRequest& request, httplib::Response& response) {
        // Only the exact value "1" drops the header and footer: a missing item becomes an empty
        // string and keeps them, and so does "nochrome=true".
        const bool noChrome = request.queryValue("nochrome").value_or(std::string()) == "1";
        response.status = 200;
        response.set_content(termsPage(!noChrome), kHtmlContentType);
    });
    router.add("GET", "/selvoprice", { Access::Public }, [](const ApiRequest&, httplib::Response& response) {
        response.status = 200;
        response.set_content(selvoPricePage(), kHtmlContentType);
    });
}

} // namespace standin
