#pragma once

// The openers of the screens that other screens open (the rows are in Openings.h).
#include "Veltmoor/App/crawl/Crawler.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"

#include <functional>

namespace veltmoor::crawl {

// ---- Screens that other screens open: reached through their opener, as a user reaches them

// Opens `first`, then what `then` opens from it; the result is what the shell shows on top.
Opened through(Crawler& c, const Opened& first, const std::function<bool(const Opened&)>& then);

// A screen EDIT SEARCH's form opens, through the form the shell shows.
Opened fromSearchForm(Crawler& c, const std::function<void(SearchTableViewController&)>& open);

// A text prompt laid over its screen: left by its CANCEL.
Opened promptOpened(TextInputViewController* input);

// Once the tag list has loaded, a tag to open: the account's first, or one made by the list's own add when the
// account has none.
bool someTag(Crawler& c, EditTagsViewController* screen);

// What `open` opens from a listing's detail screen, opened as the shell opens it.
Opened fromListing(Crawler& c, const std::function<bool(ListingTableViewController*)>& open);
Opened listingsTags(Crawler& c);
// The tag editor of the account's first tag, from a listing's tag list.
Opened tagEditor(Crawler& c);

// Whether a press at `local` in `view` reaches `view` or a view in it, rather than one laid over it.
bool pressReaches(QWidget* view, const QPointF& local);

// The custom boundary screen with a shape drawn on its map as a user draws one, every press through the
// window: its add button when it shows its list, a tap at each corner of a square round the middle of the
// map, a tap on the first corner again to close the shape, then one corner dragged further out by its handle.
// The name field of the shape then shows in the toolbar over the map.
Opened withShapeDrawn(Crawler& c, const Opened& opened);



} // namespace veltmoor::crawl
