#pragma once

#include "http/Router.h"

#include <string>

namespace standin {

// The market web site's two pages the app shows, as static HTML a plain text browser renders; public:
//   GET /terms[?nochrome=1]  the terms and privacy page; "nochrome=1" (as the app asks) drops the
//                            site's header and footer
//   GET /selvoprice          the help page on the price estimate
void registerSitePages(Router& router);

// The page bodies, for the tests.
std::string termsPage(bool withChrome);
std::string selvoPricePage();

} // namespace standin
