"""The walk's steps of the results: the list and its first-time hints, the map and its clusters, a
listing (photos, calculator, charts), a building (its charts, map, contact rows and listings), and the
way back to the results.
"""

import os
import re
import time

import account
import forms as f
import signin
import steps
from basics import StepFailed


def step_list(w):
    # The results first (the wait since the sign-in), then the question that may come over them.
    w.wait_for(*steps.LISTINGS)
    signin.escape_prompt(w, "Would you like to receive notifications")
    found = w.wait_for(*steps.LISTINGS)
    w.listing_count = int(steps.digits(found.text) or 0)
    w.wait_for(r"re=^\$[0-9]")


def walk_hints(w, *hints):
    """A new user's first-time hints: each one shows and a click on it moves on, until the last goes."""
    for hint in hints:
        w.wait_for(f"prefix={hint}")
        w.click(f"prefix={hint}")
    w.wait_gone(f"prefix={hints[-1]}")


def step_welcome_tour(w):
    """The welcome tour over the results list: the saved-search bar, the account button, the charts and the
    map tabs."""
    walk_hints(w, *steps.TOUR_HINTS)
    w.wait_for("idprefix=Listing Results: ")


def step_stands_still(w):
    """The screen left alone draws nothing: over a second in which nobody touches the app, no view is laid
    out or painted and its clock fires no timer nor frame (a view that changed in its own layout what that
    layout reads laid the screen out and painted it on every frame, a core's worth while it stood). The
    second is looked at again while something still comes (a picture's answer), five times at most."""
    w.wait_at_rest()
    did = {}
    for _ in range(5):
        w.dump_now()
        before = w.activity()
        if not before:
            raise StepFailed("the app wrote no account of what its views did beside the dump")
        # The idle second itself, measured by the app's own counts on either side.
        time.sleep(1.0)
        w.dump_now()
        after = w.activity()
        did = {name: after.get(name, 0) - before[name] for name in before}
        if not any(did.values()):
            return
    raise StepFailed("the screen keeps drawing while nobody touches it: in its last second "
                     + ", ".join(f"{count} {name}" for name, count in did.items()))


def step_listing_hint(w):
    """The first listing detail: the share button's hint once its buttons have bounced. The hint comes by
    itself when the share button's spring ends, a second after the listing opened: no input asks for it, and
    the walk waits for it untimed."""
    w.wait_for("prefix=DISCUSS THIS WITH YOUR CLIENT OR AGENT", untimed=True)
    walk_hints(w, "DISCUSS THIS WITH YOUR CLIENT OR AGENT")
    w.wait_for("id=NavigationBar.back")


def step_compare_hint(w):
    """The first compare screen with listings on it: the swipes' hint."""
    walk_hints(w, "SWIPE UP TO REMOVE A PROPERTY")
    w.wait_for("class=CompareCell")


def step_map(w):
    w.click("id=mapViewButton")
    # The map flips in over the list from its first frame. Its first markers come by design only after the
    # camera's move to the results, 0.4 s and the loading HUD's hide, or as the flip ends and the map hands
    # its loaded locations to the clusters again: waited for untimed.
    w.wait_for("class=platform::map::MapView", "id=PropertiesMapView")
    with w.untimed():
        w.wait_for("class=MapMarker", "re=^cluster [0-9]+$")
        # A fresh install's map asks for the location five seconds after it first shows: answered before the
        # next step's click, which it would take.
        w.wait_for("prefix=Want to see nearby homes")
        w.answer_prompts()
        w.wait_for("class=MapMarker", "re=^cluster [0-9]+$")


def step_cluster(w):
    # The card strip of the cluster's listings, each card named after its address.
    w.tap_until("class=MapMarker", "re=^cluster [0-9]+$", "--", "class=SelectedPropertyCollectionViewCell",
                "idprefix=Cell: ")
    w.wait_for(r"re=^\$[0-9.,]+[kmb]?$")


def wait_listing_price(w):
    steps.either(lambda: w.wait_for("prefix=Asking"), lambda: w.wait_for("prefix=Rent"))


def step_listing(w):
    # The first card that shows whole. The location prompt may come up just as the card is clicked and
    # take the click, so the walk answers it and clicks again.
    opened = False
    for _ in range(5):
        w.dump_now()
        w.answer_prompts()
        w.dump_now()
        cards = [v for v in w.matches("class=SelectedPropertyCollectionViewCell") if v.x >= w.window_x]
        if not cards:
            raise StepFailed("no card shows whole")
        w.click_view(cards[0])
        if w.attempt(w.wait_for, "id=NavigationBar.back", timeout=5):
            opened = True
            break
    if not opened:
        raise StepFailed("nothing shows [id=NavigationBar.back] after five clicks on a card")
    wait_listing_price(w)
    # The monthlies beside their parts: the figure is the common charges and the taxes together.
    if w.shows("text=Monthlies"):
        caption = w.last("text=Monthlies")
        middle = caption.x + caption.w / 2
        monthly, best = "", 0
        for figure in w.matches(r"re=^\$[0-9,]+$"):
            if abs(figure.x + figure.w / 2 - middle) < 60 and figure.bottom <= caption.y + 2 and figure.y > best:
                best, monthly = figure.y, steps.digits(figure.text)
        common = "".join(steps.digits(v.text) for v in w.matches(r"re=^\$[0-9,]+ common$"))
        taxes = "".join(steps.digits(v.text) for v in w.matches(r"re=^\$[0-9,]+ taxes$"))
        if monthly and common and taxes and int(monthly) != int(common) + int(taxes):
            raise StepFailed(f"the monthlies ${monthly} are not the ${common} common charges and ${taxes} taxes "
                             "beside them")


def step_photo_viewer(w):
    # The header's photo: the topmost image view high on the screen.
    w.dump_now()
    photos = [v for v in w.views if "ImageView" in v.cls and v.y < w.window_y + 200 and v.w > w.window_w * 3 // 4]
    if not photos:
        raise StepFailed("no header photo")
    w.click_view(photos[-1])
    w.wait_for("re=^[0-9]+ of [0-9]+$")
    w.click("text=Done")
    w.wait_gone("re=^[0-9]+ of [0-9]+$")


def step_calculator(w):
    """The listing's payment summary row (a listing for sale): its total and ring, then the calculator modal
    it opens, with its four slider rows and its chart pages."""
    w.wait_for("id=NavigationBar.back")
    if w.shows("prefix=Rent"):
        steps.note(w, "the walk's listing is a rental: it has no payment summary row")
        return
    w.scroll_window_to(100, 60, "id=totalMonthlyPayment", r"re=^\$[0-9,]+$")
    w.tap_until("id=totalMonthlyPayment", "--", "text=MORTGAGE CALCULATOR")
    for text in ("SALE PRICE", "DOWN PAYMENT", "30 years", "4.75%"):
        w.wait_for(f"text={text}")
    w.wait_for(r"re=^20% \(\$[0-9,]+\)$")
    w.wait_for("text=MONTHLY PAYMENT")


def step_calculator_term(w):
    """The term slider dragged to its left end: five years, and the pages follow."""
    if not w.shows("text=MORTGAGE CALCULATOR"):
        return
    w.dump_now()
    # The third slider from the top is the term's.
    sliders = sorted(w.matches("class=platform::Slider"), key=lambda v: v.y)
    if len(sliders) < 3:
        raise StepFailed("no term slider")
    s = sliders[2]
    w.drag_from_to(s.x + s.w - 14, s.y + s.h // 2, s.x + 4, s.y + s.h // 2)
    w.wait_for("text=5 years")


def step_calculator_close(w):
    """The close control returns to the listing."""
    if not w.shows("text=MORTGAGE CALCULATOR"):
        return
    w.click("id=bar button: close")
    w.wait_gone("text=MORTGAGE CALCULATOR")
    w.wait_for("id=NavigationBar.back")


def step_listing_charts(w):
    """The listing's charts row: its tiles drawn from the stand-in (the premium against similar listings and
    the price-per-foot percentiles), each under its header."""
    w.wait_for("id=NavigationBar.back")
    w.scroll_window_to(60, 20, "re=^(asking price per foot percentiles|doorman premium)$")
    # Drawn by a chart tile, not an empty one.
    if not (w.shows("class=MarketReportMultipleBarChartTableViewCell")
            or w.shows("class=MarketReportBarChartTableViewCell")):
        raise StepFailed("the chart's title shows without its tile")


def step_charts_row_end(w):
    """The charts row ends with its lower tile: no empty room (an empty tile's worth) below the tiles, and the
    next row follows at once (on the listing the map above the similar listings)."""
    x, y = w.middle()
    turned = 0
    for _ in range(30):
        w.dump_now()
        tile = max([v.bottom for v in w.views if re.search(r"^MarketReport.*TableViewCell$", v.cls)] + [0])
        row = max([v.bottom for v in w.views if v.cls == "AnalyticsTableViewCell"] + [0])
        if tile > 0 and row > 0 and row < w.window_y + w.window_h - 60:
            if row - tile > 40:
                raise StepFailed(f"{row - tile} px of empty room under the charts row's tiles")
            if not any(v.y == row and v.cls != "platform::View" for v in w.views):
                raise StepFailed("nothing follows the charts row")
            # Back where the step found the listing, for the steps after it.
            if turned:
                w.wheel(x, y, -turned)
            return
        w.wheel(x, y, 2)
        turned += 2
        time.sleep(0.2)
    raise StepFailed("scrolling never showed the end of the charts row")


def step_building_charts(w):
    """The building's charts row: closings by year and listings by bedrooms."""
    w.scroll_window_to(60, 20, "re=^(closings by year|listings by bedrooms)$")
    if not (w.shows("class=MarketReportStackedBarChartTableViewCell")
            or w.shows("class=MarketReportMultiplePiecePieChartTableViewCell")):
        raise StepFailed("the chart's title shows without its tile")


def step_building(w):
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "prefix=Sales: "))
    # The building's header and its blocks.
    w.wait_for("re=^(active (sales?|rentals?)|pending|closings?)$")


def step_building_photo_share(w):
    """[phone] The building's photo viewer: Share copies the photo and says so in the viewer (a menu beside the
    app's window, which the dump listed, never showed)."""
    f.building_photo_share_says_so(w)


def _pin_red(rgb):
    """Whether a pixel is the map pin's red (a marker drawn in 234 67 53, its edge darker)."""
    return rgb is not None and rgb[0] >= 150 and rgb[1] <= 110 and rgb[2] <= 100 and rgb[0] - rgb[1] >= 90


def step_building_area_map(w):
    """[phone] The building's area map: its picture shows the building's pin at its middle, and a tap on it opens
    the map of the building alone with the building's pin on it. The street names on the map are drawn into its
    pictures, which the view dump does not read; the sample market's check over every building keeps them to the
    buildings' addresses."""
    cell = w.scroll_window_to(100, 120, "class=AreaCell")
    cx, cy = cell.center()
    # The pin stands on the middle of the picture, its tip at the building: red just above the middle.
    probes = [(cx + dx, cy - dy) for dy in range(2, 40, 2) for dx in (-2, 0, 2)]
    found = w.poll(lambda: [p for p, rgb in zip(probes, w.colours_at(probes)) if _pin_red(rgb)],
                   "the building's area map shows no pin at its middle", fresh=False)
    steps.note(w, f"the area map's pin at {found[0][0] - cell.x},{found[0][1] - cell.y} of its {cell.w}x{cell.h} picture")
    w.click_view(cell)
    w.wait_for("class=MapMarker", "re=^pin\\b")
    w.wait_at_rest()
    w.click("id=NavigationBar.back")
    w.wait_for("class=AreaCell")


OPEN_HOUSE_MONTHS = {m: i + 1 for i, m in enumerate(
    ("JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"))}


def step_open_house_badges(w):
    """[phone, tablet] Every open-house badge of the results names a day still to come: the market's badges had
    named the first open house of its making even once that day had passed ("OH: SUN, DEC 27" on Dec 31). And
    some badge shows: the stand-in keeps its market's open houses ahead of the day it runs, whatever that day
    is; a list without one had every open house behind it (the market's own weeks, from late January 2027)."""
    import datetime
    w.wait_at_rest()
    w.dump_now()
    today = datetime.date.today()
    seen = 0
    for view in w.views:
        found = re.match(r"^OH: [A-Z]{3}, ([A-Z]{3}) (\d+)", view.text or "")
        if not found or found.group(1) not in OPEN_HOUSE_MONTHS:
            continue
        seen += 1
        day = datetime.date(today.year, OPEN_HOUSE_MONTHS[found.group(1)], int(found.group(2)))
        if day < today - datetime.timedelta(days=180):
            day = day.replace(year=today.year + 1)
        if day < today:
            raise StepFailed(f"the badge {view.text!r} names a day that has passed ({day}, today {today})")
    if not seen:
        raise StepFailed(f"no open-house badge on the results (today {today}): the market's open houses have passed")
    steps.note(w, f"{seen} open-house badges, none past")


def step_building_call(w):
    """The building's contact rows: the front desk's number asks to call the desk."""
    w.click_view(w.scroll_window_to(100, 160, "re=^management & contacts$"))
    w.scroll_window_to(100, 120, "text=FRONT DESK")
    # The desk's number: the lowest number on screen, under its row's title.
    phones = sorted(w.matches("id=contactPhone"), key=lambda v: v.y)
    if not phones:
        raise StepFailed("the front desk shows no number")
    w.click_view(phones[-1])
    w.wait_for("text=CANCEL")
    # The prompt is addressed to the desk: its title stands beside the row's own.
    if len(w.matches("text=FRONT DESK")) < 2:
        raise StepFailed("the call prompt is not addressed to the front desk")
    w.click("text=CANCEL")
    w.wait_gone("text=CANCEL")


def step_building_filter_by_address(w):
    """[phone] The building's listings filter ("Filter by price, address, beds...") finds the first listing by the
    address its row shows: by its unit with and without the "#", by its street's name and by the whole address,
    the row stays and NO MATCH never shows; an emptied field brings every listing back."""
    # The field heads the listings: brought in first, then a notch of the wheel at a time until a row shows
    # under it with the field still in sight.
    w.scroll_window_to(100, 300, "class=platform::TextField")
    row = None
    for _ in range(8):
        w.dump_now()
        field = w.last("class=platform::TextField")
        rows = [v for v in w.matches("idprefix=Address: ") if field and v.y > field.bottom
                and v.bottom <= w.window_y + w.window_h - 60]
        if field and field.y >= w.window_y + 60 and rows:
            row = min(rows, key=lambda v: v.y)
            break
        x, y = w.middle()
        w.wheel(x, y, 1)
        w.wait_still("class=platform::TextField")
    if row is None:
        raise StepFailed("no listing row shows under the building's listings filter")
    address = row.text
    street, _, unit = address.partition(" #")
    queries = [address, street.split(" ")[1] if " " in street else street]
    if unit:
        queries += [unit, "#" + unit]
    for query in queries:
        w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
        w.key("ctrl+a")
        w.key("BackSpace")
        w.type_text(query.lower())
        w.wait_for("class=platform::TextField", f"text={query.lower()}")
        w.wait_for(f"text={address}")
        w.wait_at_rest()
        if w.shows("text=NO MATCH"):
            raise StepFailed(f'the filter "{query.lower()}" finds nothing, with {address} listed')
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.key("ctrl+a")
    w.key("BackSpace")
    w.key("Return")
    w.wait_for(f"text={address}")


def step_back_to_results(w):
    w.click("id=NavigationBar.back")
    w.wait_for("id=NavigationBar.back")
    w.click("id=NavigationBar.back")
    w.wait_for("id=saveSearchButton")
    # Back on the map the listing came from (the road went there by a cluster's cards): its markers are
    # there as soon as the map is, in the same dump.
    if not w.shows("class=MapMarker"):
        raise StepFailed("the map shows again without its markers")


def row_discussion_button(w):
    """The discussion button of the first results row shown whole in the last dump: the rightmost button
    under its photo."""
    bottom = w.window_y + w.window_h - 60
    cell, best = None, None
    for view in w.views:
        if cell is None:
            if view.cls == "ListingTableViewCell" and view.y >= 0 and view.bottom <= bottom:
                cell = view
            continue
        if (view.cls == "platform::Button" and view.x >= cell.x and view.right <= cell.right
                and view.y > cell.y + cell.h / 2 and view.bottom <= cell.bottom and view.x > (best.x if best else 0)):
            best = view
    if best is None:
        raise StepFailed("no discussion button on a results row")
    return best


def step_results_discuss(w):
    """The results row's discussion button pushes the inbox about that listing; its back arrow returns."""
    if w.shows("id=listViewButton"):
        w.click("id=listViewButton")
    w.wait_for("class=ListingTableViewCell")
    w.click_view(row_discussion_button(w))
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")
    w.wait_for("id=recommendButtonLabel", "text=DISCUSS WITH ANOTHER CLIENT")
    w.click("id=messagesBack")
    w.wait_gone("id=messagesTitle")
    w.wait_for("class=ListingTableViewCell")


def to_list_view(w):
    """The list, where the map shows (a wait that may find no map button)."""
    w.attempt(w.click, "id=listViewButton")


def back_out_to_results(w, tries):
    """Backs out of whatever stands over the results (a listing, the tags screen, the account panel):
    topmost first, the listing's back, the tags screen's close, then the panel (whose views are in the dump
    under the screens over it too)."""
    for _ in range(tries):
        if w.shows("id=NavigationBar.back"):
            w.attempt(w.click, "id=NavigationBar.back")
            w.attempt(w.wait_gone, "id=NavigationBar.back")
        elif w.shows("id=bar button: close"):
            w.attempt(w.click, "id=bar button: close")
            w.attempt(w.wait_gone, "id=bar button: close")
        elif w.shows("id=AccountViewController"):
            w.attempt(account.close_panel, w)
        else:
            break
        w.wait_at_rest()


def header_photo_of(w, left, width, top):
    """The header photo of the listing on show: the topmost wide image view near the top of `left width`."""
    photos = [v for v in w.views if "ImageView" in v.cls and v.x >= left - 2 and v.right <= left + width + 2
              and v.y < top + 260 and v.w > width * 3 // 4]
    return photos[-1] if photos else None


def step_viewer_in_app_window(w):
    before = w.app_shown_windows()
    if w.device == "tablet":
        left, top, width, _ = w.wait_for("id=inspectionContainer").frame
    else:
        left, top, width = w.window_x, w.window_y, w.window_w
    w.wait_at_rest()
    w.dump_now()
    photo = header_photo_of(w, left, width, top)
    if photo is None:
        raise StepFailed("no header photo")
    w.click_view(photo)
    title = w.wait_for("id=photoGalleryTitle", "re=^[0-9]+ of [0-9]+$")
    # A listing's photos are shown, not handed on: no Share beside Done; a sideways drag turns the photo.
    w.wait_gone("id=photoGalleryAction")
    shown, count = (int(n) for n in title.text.split(" of "))
    if count > 1:
        y = w.window_y + w.window_h // 2
        left, right = w.window_x + w.window_w // 4, w.window_x + w.window_w * 3 // 4
        turned = shown + 1 if shown < count else shown - 1
        w.drag_from_to(*((right, y, left, y) if shown < count else (left, y, right, y)))
        w.wait_for("id=photoGalleryTitle", f"text={turned} of {count}")
    close = w.wait_for("id=photoGalleryClose")
    if not close.inside(*w.window):
        raise StepFailed(f"the viewer's close button ({close.x},{close.y} {close.w}x{close.h}) lies outside the "
                         "app's window")
    now = w.app_shown_windows()
    if now > before:
        raise StepFailed(f"the viewer opened {now - before} window(s) of its own beside the app's")
    # The photo is drawn, as large as the window lets it be: neither the middle of the viewer nor a point
    # halfway to its left edge is the bare black of an empty page.
    for probe in (w.window_w // 2, w.window_w // 4):
        if w.colour_at(w.window_x + probe, w.window_y + w.window_h // 2) == "0 0 0":
            raise StepFailed(f"the viewer shows no photo, or a small one (black at {probe},{w.window_h // 2} of "
                             "the window)")
    w.click("id=photoGalleryClose")
    w.wait_gone("id=photoGalleryTitle")


def first_whole_row(w):
    """The first results row shown whole below the bars (the phone's list view; the tablet's list pane), and
    its listing's id, which its tag and discussion buttons are named by."""
    if w.device == "phone":
        to_list_view(w)
    w.wait_still("class=ListingTableViewCell")
    bottom = w.window_y + w.window_h
    rows = sorted((v for v in w.matches("class=ListingTableViewCell")
                   if v.x >= w.window_x and v.y >= w.window_y and v.bottom <= bottom), key=lambda v: v.y)
    for row in rows:
        for view in w.views:
            for name in ("TAG BUTTON ", "DISCUSS BUTTON "):
                if view.id.startswith(name) and view.inside(*row.frame):
                    return row, view.id[len(name):]
    raise StepFailed("no results row shows whole with its listing's buttons")


def step_building_listings_change_under_wheel(w):
    """[phone] The building's listings, all of them (SHOW MORE), filtered, cleared and switched to PAST LISTINGS,
    the wheel turned down and up between each change and while it comes (down 10, up 12, up 6): the app stays
    and its list shows (the table once tiled rows a filter had taken away, and the program died)."""
    w.scroll_window_to(100, 300, "class=platform::TextField")
    if w.shows("text=SHOW MORE"):
        w.click("text=SHOW MORE")
    x, y = w.middle()

    def turnings():
        for clicks in (10, -12, -6):
            w.wheel(x, y, clicks)
        w.wait_for("id=NavigationBar.back")

    w.scroll_window_to(100, 300, "class=platform::TextField")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("1")
    turnings()
    w.scroll_window_to(100, 300, "class=platform::TextField")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    turnings()
    # The halves are one segmented control, named by its one line of the dump (a building without past listings
    # has a caption of one title there).
    w.scroll_window_to(100, 300, "class=platform::TextField")
    w.dump_now()
    if not w.matches(LISTINGS_HALVES):
        steps.note(w, "the building's listings have one half: no PAST LISTINGS to switch to")
        return
    for half in ("PAST LISTINGS", "CURRENT LISTINGS"):
        # Anywhere above the screen's foot: a list of few past listings scrolls no further than its end.
        click_segment(w, w.scroll_window_to(100, 100, LISTINGS_HALVES), half)
        turnings()
    w.scroll_window_to(100, 300, "class=platform::TextField")


# ---- A past listing whose closing is on record --------------------------------------------------------------

# A past listing whose code names no closing (850, an administrator's copy of a sale) while its closing is on
# record, by the size of the walk's market: its building's address as SEARCH BY ADDRESS is typed into, and the
# listing's own as its rows write it. The whole sample market's (scripts/run.sh) is the one users met reading
# ASKING with no badge; the walk's small market has no such unit, and one of its own of the same kind stands
# in for it.
SOLD_PAST_LISTINGS = {
    20000: ("53 Dunmere Lane", "53 DUNMERE LANE #16E"),
    600: ("78 Quarry Lane", "78 QUARRY LANE #8C"),
}


# A building's listings' halves: one segmented control, whose dump line names its segments, "A | B", and flags
# the chosen one's index ("segment=0").
LISTINGS_HALVES = r"re=^CURRENT LISTINGS \| PAST LISTINGS$"


def click_segment(w, control, title):
    """A click on the segment of that title of a segmented control (its segments share its width), and the
    wait until the control has it chosen."""
    titles = control.text.split(" | ")
    if title not in titles:
        raise StepFailed(f"the control [{control.text}] has no segment {title}")
    at = titles.index(title)
    w.wait_at_rest()
    w.click_at(control.x + control.w * (2 * at + 1) // (2 * len(titles)), control.y + control.h // 2)
    w.wait_for(f"text={control.text}", f"flag=segment={at}")
    w.wait_at_rest()


def sold_past_listing(w):
    """(the building's address, the listing's) of the walk's market."""
    if w.seed_size not in SOLD_PAST_LISTINGS:
        raise StepFailed(f"no past listing with a recorded closing is known in a market of {w.seed_size} listings")
    return SOLD_PAST_LISTINGS[w.seed_size]


def open_building_by_address(w, address):
    """The saved-search bar's menu, SEARCH BY ADDRESS, the building's address typed and its row clicked: the
    building (pushed over the address search on the phone, in the inspector on the tablet)."""
    import search_form
    bar = ("id=savedSearchBarContainer",) if w.device == "tablet" else (
        "re=^(tap to edit or save|unsaved|tap to save changes)$",)
    w.click(*bar)
    search_form.search_menu_opens(w, ("class=platform::NavigationBar",) if w.device == "phone" else bar,
                                  ("text=SEARCH BY ADDRESS",))
    w.click("text=SEARCH BY ADDRESS")
    w.wait_still("class=platform::TextField")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(address)
    number, street = address.split(" ", 1)
    row = rf"re=(^|, ){number} {street.split(' ')[0]}\b"
    w.wait_for("idprefix=BUILDING ADDRESS: ", row)
    w.click("idprefix=BUILDING ADDRESS: ", row)


def past_listing_reads_sold(w, scroll, address):
    """The building's PAST LISTINGS, the listing's unit typed into its filter: the listing's row badged SOLD
    (as the list of a search badges a sold listing), with no ASKING in it. `scroll(*queries)` brings a view of
    the building into sight. Returns the row."""
    click_segment(w, scroll(LISTINGS_HALVES), "PAST LISTINGS")
    scroll("class=platform::TextField")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    w.type_text(address.split("#", 1)[1])
    shown = scroll(f"idprefix=Address: {address} ")
    listing_id = shown.id.rsplit(" ", 1)[1]
    w.wait_at_rest()
    w.dump_now()
    rows = [v for v in w.matches("class=SimilarListingTableViewCell") if v.y <= shown.y and shown.bottom <= v.bottom]
    if not rows:
        raise StepFailed(f"no row holds {address}")
    row = rows[-1]
    inside = [v for v in w.views if v.inside(*row.frame) and v.line > row.line]
    badges = [v for v in inside if v.id.startswith("Listing Status: ")]
    if not any(v.text == "SOLD" for v in badges):
        raise StepFailed(f"the row of {address}, whose closing is on record, is not badged SOLD (badges: "
                         f"{[(v.id, v.text) for v in badges]})")
    if not any(v.id == f"Listing Status: SoldBanner {listing_id}" for v in badges):
        raise StepFailed(f"the row's badge names no sale: {[(v.id, v.text) for v in badges]}")
    asking = [v.text for v in inside if re.search(r"\bASKING\b", v.text or "")]
    if asking:
        raise StepFailed(f"the row of {address} reads {asking}")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-past-listing-sold-row.png"))
    return row


def open_row_by_its_photo(w, row):
    """A click on the photo at a row's left: the floating share button may stand over its right end."""
    w.click_at(row.x + min(row.w // 6, 60), row.y + row.h // 2)


def listing_reads_sold(w, address):
    """The listing's own screen: the header's badge SOLD and the word under its price SOLD, not ASKING."""
    with w.untimed():
        w.wait_for(r"re=^SOLD \(")
    w.wait_at_rest()
    w.dump_now()
    if not w.matches("text=SOLD"):
        raise StepFailed(f"{address}'s screen shows no SOLD badge")
    # The price's word alone, or with its price a foot ("ASKING ($1,231 / FT2)"); a chart's title may begin so.
    asking = [v.text for v in w.views if re.search(r"^ASKING( \(|$)", v.text or "")]
    if asking:
        raise StepFailed(f"{address}'s screen reads {asking}")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-past-listing-sold.png"))


def step_past_listing_sold(w):
    """[phone] A past listing off the market whose closing is on record (53 Dunmere Lane #16E of the whole
    market) reached as a user does: SEARCH BY ADDRESS, its building's address typed, the building's PAST
    LISTINGS, its unit typed into the filter: its row badged SOLD, and its own screen, opened from the row,
    with the SOLD badge and SOLD under its price (both read ASKING with no badge)."""
    building, address = sold_past_listing(w)
    open_building_by_address(w, building)
    w.wait_for("id=NavigationBar.back")
    row = past_listing_reads_sold(w, lambda *q: w.scroll_window_to(100, 20, *q), address)
    open_row_by_its_photo(w, row)
    w.wait_for("id=Compare Bar Button")
    listing_reads_sold(w, address)


def step_past_listing_back(w):
    """[phone] Back from the listing and its building to the address search, whose close button (the one
    button beside its field) returns to the results."""
    for _ in range(2):
        w.click("id=NavigationBar.back")
        w.wait_at_rest()
    field = w.wait_still("class=platform::TextField")
    w.dump_now()
    close = [v for v in w.matches("class=platform::Button") if v.x >= field.right - 2
             and v.y < field.y + field.h / 2 < v.bottom]
    if not close:
        raise StepFailed("the address search shows no close button beside its field")
    w.click_view(close[-1])
    w.wait_for("id=saveSearchButton")
