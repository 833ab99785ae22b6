"""The phone's steps and the helpers both devices share. Each step takes the driver (`w`) and raises
StepFailed with its reason when the app does not show what it should."""

import glob
import json
import os
import random
import re
import sys
import time
import urllib.request

from driver import UNTIMED, StepFailed
import forms as f
import looks138

LISTINGS = ("idprefix=Listing Results: ", "re=^[0-9,]+ listings$")
LISTINGS_ANY = ("idprefix=Listing Results: ", "re=^[0-9,]+ listings?$")
TOUR_HINTS = ("EDIT SEARCH FILTERS", "MANAGE YOUR PROFILE", "TRANSFORM DATA INTO MARKET INSIGHTS",
              "EXPLORE SEARCH RESULTS BY LOCATION")
PRICE_MIN = "id=Asking Price Minimum Value Input"
PRICE_MAX = "id=Asking Price Maximum Value Input"
TAG_FIELD = "text=[Type to find or create a tag]"
# A drawn chart tile of the market report (neither a placeholder nor a failed one).
CHART_TILE_CLASSES = (r"classre=^MarketReport(TwoPiecePie|MultiplePiecePie|Pie|Bar|MultipleBar|StackedBar|TrendsBar"
                      r"|Line)ChartTableViewCell$|^MarketReportChartMedianTableViewCell$")


def digits(text):
    return re.sub(r"[^0-9]", "", text)


def walk_name(prefix):
    return f"{prefix} {random.randint(1000, 9999)}"


def note(w, text):
    print(f"walk: {w.device}: {text}", file=sys.stderr, flush=True)


def either(*attempts):
    """The first of the waits (callables) that goes through; the last one's failure when none does."""
    for attempt in attempts[:-1]:
        try:
            return attempt()
        except StepFailed:
            pass
    return attempts[-1]()


# ---- Signing in and the first screens ------------------------------------------------------------

def type_sign_in(w, email, landing="text=Sign in with e-mail"):
    """From the landing's e-mail button: the address and the password typed into the sign-in form, each
    field reached by its click, and the form's button clicked; what comes of it is the caller's to wait for."""
    w.tap_until(landing, "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.click("id=SigninPassword")
    w.type_text(w.password)
    w.click("id=SigninButton")


def sign_in_as(w, email):
    type_sign_in(w, email)
    signed_in_shows(w, "id=Account Bar Button")


def signed_in_shows(w, *queries):
    """After the sign-in's click: the main window fades in over the sign-in window for half a second,
    showing from its first frame; what the user waited for is that window, the end of its fade is not."""
    w.wait_for(*queries)
    w.wait_gone("id=SigninButton", untimed=True)


def step_sign_in_lockout(w):
    """Five wrong passwords typed for an address, then the right one: the service holds the address back, and
    the form says so in the service's words with its wait, never that the right password is wrong. Back to
    the landing, for the sign-in that follows."""
    email = f"locked-{w.device}@veltmoor.example"
    password = "right-password-7"
    w.api_call("/accounts", {"user": {"email": email, "password": password, "name": "Lock Out"}})
    w.tap_until("text=Sign in with e-mail", "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    for attempt in range(1, 7):
        w.click("id=SigninPassword")
        w.key("ctrl+a", "BackSpace")
        w.type_text(password if attempt == 6 else "wrong-password")
        w.click("id=SigninButton")
        said = w.wait_for("id=AuthErrorMessage", "re=.").text
        if attempt == 1:
            forgot_link_at_the_foot(w)
        if attempt < 6:
            if said != "Invalid email or password. Please try again.":
                raise StepFailed(f'wrong password {attempt} reads "{said}"')
            # The same words come again: the next attempt waits for this message to fade.
            w.wait_gone("id=AuthErrorMessage", untimed=True)
        elif said != "Too many failed sign-ins: please try again in 15 minutes.":
            raise StepFailed(f'the right password of an address held back reads "{said}"')
    w.click("id=SigninBack")
    w.wait_gone("id=SigninEmail")


def forgot_link_at_the_foot(w):
    """[phone] "Forgot your password?" stands at the foot of the screen (above the keyboard while one is up),
    below the error box and clear of it, whole inside the window: where the design pins it, kept so (on the
    phone it moves there from under the button once the box shows)."""
    box = w.wait_for("id=AuthErrorMessage", "re=.")
    link = w.wait_for("id=SigninForgotPassword")
    button = w.wait_for("id=SigninButton")
    if link.y < max(box.bottom, button.bottom) or link.bottom > w.window_y + w.window_h:
        raise StepFailed(f"the forgot-password link ({' '.join(map(str, link.frame))}) is not at the foot of the "
                         f"screen below the error box ({' '.join(map(str, box.frame))})")


def type_sign_in_by_keys(w, email, landing="text=Sign in with e-mail"):
    """The sign-in form as a hardware keyboard's user fills it: a click into E-mail, the address, Tab to the
    password (never typed into the address), the password, and Return to sign in."""
    w.tap_until(landing, "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.key("Tab")
    w.type_text(w.password)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.key("Return")


def escape_prompt(w, question):
    """A question that shows within a few seconds, closed by Escape (its "Not now")."""
    if w.poll(lambda: w.matches(f"prefix={question}"), timeout=4):
        w.wait_at_rest()
        w.key("Escape")
        w.wait_gone(f"prefix={question}")


def step_sign_in(w):
    type_sign_in_by_keys(w, "agent@veltmoor.example")
    signed_in_shows(w, "id=Account Bar Button")


def step_escape_closes(w):
    """[phone] Escape closes the search form as its close button does, then the search menu."""
    back_out_to_results(w, 8)
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    with w.untimed():
        w.wait_still("text=Edit search")
    w.click("text=Edit search")
    w.wait_for("re=reset filters$")
    w.wait_at_rest()
    w.key("Escape")
    discard_if_asked(w, "re=reset filters$")
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    with w.untimed():
        w.wait_still("text=Edit search")
    w.key("Escape")
    w.wait_gone("id=My Saved Searches Button")


def step_list(w):
    # The results first (the wait since the sign-in), then the question that may come over them.
    w.wait_for(*LISTINGS)
    escape_prompt(w, "Would you like to receive notifications")
    found = w.wait_for(*LISTINGS)
    w.listing_count = int(digits(found.text) or 0)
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
    walk_hints(w, *TOUR_HINTS)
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


# ---- The map and a listing -----------------------------------------------------------------------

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
    either(lambda: w.wait_for("prefix=Asking"), lambda: w.wait_for("prefix=Rent"))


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
                best, monthly = figure.y, digits(figure.text)
        common = "".join(digits(v.text) for v in w.matches(r"re=^\$[0-9,]+ common$"))
        taxes = "".join(digits(v.text) for v in w.matches(r"re=^\$[0-9,]+ taxes$"))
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


def create_tag(w, name):
    """In the tag-and-untag screen: a name no tag has offers to create it; the new tag is applied at once and
    shows as a bubble."""
    w.wait_for("text=Add tag")
    w.click(TAG_FIELD)
    w.type_text(name)
    w.click("id=button: create tag")
    w.wait_for(f"id=Remove Button: {name}")


def step_listing_tags(w):
    # The listing's tags row opens the tag-and-untag screen.
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    name = walk_name("Walk")
    create_tag(w, name)
    # A tag row dragged left uncovers its edit and bell buttons, once the list the new tag reloaded has
    # come to rest.
    w.wait_still("class=TagTableViewCell")
    row = w.matches("class=TagTableViewCell")[0]
    w.drag_from_to(row.x + row.w - 30, row.y + row.h // 2, row.x + row.w // 3, row.y + row.h // 2)
    w.wait_for("idprefix=button: edit tag ")
    # Back on the listing, its tags row names the new tag.
    w.click("id=bar button: back")
    w.wait_for("class=TagsContainerTableViewCell")
    w.wait_for(f"text={name}")


def refuse_a_tag_name_past_its_bound(w):
    """On ADD TAG: a name of 270 characters is refused with the bound and its length before anything is sent,
    and the field and its ADD stay to shorten it."""
    w.wait_for("text=Add tag")
    w.click(TAG_FIELD)
    w.type_text("Loft " * 53 + "Attic")
    w.click("id=button: create tag")
    w.wait_for("re=200 CHARACTERS; THIS ONE HAS 270")
    w.click("text=OK")
    w.wait_gone("re=200 CHARACTERS; THIS ONE HAS 270")
    w.wait_for("id=button: create tag")


def step_tag_name_bound(w):
    """[phone] A tag name past the service's 200 characters is refused with the bound before anything is sent,
    the typing kept to be shortened (it read "Tag was not created – please try again" every time)."""
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    refuse_a_tag_name_past_its_bound(w)
    w.click("id=bar button: back")
    w.wait_for("class=TagsContainerTableViewCell")


def strip_rows_whole(w, what):
    """The tag strip's bubbles and its search field stand whole: the strip cuts none of them at its edges."""
    w.wait_still("class=TagCollectionViewCell")
    cells = w.matches("class=TagCollectionViewCell")
    full = max(cell.h for cell in cells)
    cut = [cell for cell in cells if cell.h < full]
    if cut:
        raise StepFailed(f"{what}: the tag strip cuts {len(cut)} of its bubbles ({cut[0].h} of {full} pixels shown)")
    return cells


def step_long_tag_strip(w):
    """[phone] In ADD TAG, tags long enough for a row of their own push the bubbles past the strip's two rows:
    once it has come to rest it stands at whole rows with its search field in view (it had stood between rows,
    the first cut and the field out of sight), and the wheel brings its first bubble back whole."""
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    w.wait_for("text=Add tag")
    w.wait_still("class=TagCollectionViewCell")
    first = sorted(w.matches("idprefix=Remove Button: "), key=lambda v: (v.y, v.x))
    created = []
    for _ in range(3):
        name = walk_name("Walk strip, a tag named at length to take a row")
        create_tag(w, name)
        created.append(name)
        strip_rows_whole(w, f"after {name}")
        w.wait_for(TAG_FIELD)
        if len(w.matches("idprefix=Remove Button: ")) < len(first) + len(created):
            break  # a bubble is out of sight: the strip scrolls
    else:
        note(w, "the listing's bubbles fit the strip's rows: nothing to scroll")
    if first:
        strip = w.last("class=TagListView")
        w.wheel(strip.x + strip.w // 2, strip.y + strip.h // 2, -3)
        w.wait_for(f"id={first[0].id}")
        strip_rows_whole(w, "scrolled back")
        w.wheel(strip.x + strip.w // 2, strip.y + strip.h // 2, 3)
        w.wait_for(TAG_FIELD)
    for name in created:
        w.click(f"id=Remove Button: {name}")
        w.wait_gone(f"id=Remove Button: {name}")
    w.click("id=bar button: back")
    w.wait_for("class=TagsContainerTableViewCell")


def step_calculator(w):
    """The listing's payment summary row (a listing for sale): its total and ring, then the calculator modal
    it opens, with its four slider rows and its chart pages."""
    w.wait_for("id=NavigationBar.back")
    if w.shows("prefix=Rent"):
        note(w, "the walk's listing is a rental: it has no payment summary row")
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
    note(w, f"the area map's pin at {found[0][0] - cell.x},{found[0][1] - cell.y} of its {cell.w}x{cell.h} picture")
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
    note(w, f"{seen} open-house badges, none past")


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


# ---- The search form -----------------------------------------------------------------------------

def to_list_view(w):
    """The list, where the map shows (a wait that may find no map button)."""
    w.attempt(w.click, "id=listViewButton")


def step_edit_search(w):
    to_list_view(w)
    open_search_form_from_menu(w, "text=Tap to edit or save")


def search_menu_opens(w, bar, entry):
    """The saved-search bar's tap drops the search menu: its four buttons slide down from under the bar one
    after another, the close button first and the edit entry last, a tenth of a second apart. What the tap
    answers is the menu starting to show, its close button coming out below the bar (timed); the walk then
    waits, untimed, until the entry it means to click has come down and stands still."""
    bar_bottom = []

    def below_its_bar():
        if not bar_bottom:
            found = w.last(*bar)
            if found is None:
                return False
            bar_bottom.append(found.bottom)
        return any(v.bottom > bar_bottom[0] for v in w.matches("id=Close Button"))

    w.wait_until("the search menu coming out below the bar", below_its_bar)
    with w.untimed():
        w.wait_still(*entry)


def open_search_form_from_menu(w, *bar):
    """The bar's tap, then the menu's edit entry: the search form slides up over the results."""
    w.click(*bar)
    search_menu_opens(w, ("class=platform::NavigationBar",), ("text=Edit search",))
    w.click("text=Edit search")
    w.wait_for("re=reset filters$")
    w.wait_for("text=Location")


def tap_number_pad(w, number):
    """Clicks the keys of the number pad that stands open, one digit after another."""
    pad = w.wait_for("id=numberPad")
    gap = 6
    key_w = (pad.w - 4 * gap) / 3
    key_h = (pad.h - 5 * gap - 20) / 4
    for digit in str(number):
        slot = 10 if digit == "0" else int(digit) - 1
        w.click_at(int(pad.x + gap + (slot % 3) * (key_w + gap) + key_w / 2),
                   int(pad.y + gap + (slot // 3) * (key_h + gap) + key_h / 2))
        time.sleep(0.1)


def step_price_picker(w):
    # The price fields take numbers from the number pad; Done writes the figure back to the form.
    w.click(PRICE_MIN)
    try:
        tap_number_pad(w, 750000)
    except StepFailed as failure:
        raise StepFailed(f"no number pad for the price ({failure.reason})") from None
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    try:
        w.wait_for(PRICE_MIN, r"re=^\$?750,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the price typed did not reach the form ({failure.reason})") from None


def focused_in(w, field, *also):
    """The field takes the keys (the field itself flagged, or the line edit in it)."""
    either(lambda: w.wait_for(field, "flag=focused"), lambda: w.wait_for("class=QLineEdit", "flag=focused", *also))


def message_above(w, bar_queries, what):
    """The form's refusal of a Min above the Max, ending above the view `bar_queries` name (the pad's bar)."""
    message = w.wait_for("text=Min must be less than max")
    bar = w.wait_for(*bar_queries)
    if message.bottom > bar.y:
        raise StepFailed(f"the message ends at y {message.bottom}, under {what} at {bar.y}")


def discard_if_asked(w, gone):
    """After a way out of a form was taken: the form goes (`gone`, a query, no longer shows) or it asks first
    whether to drop its changes (DISCARD CHANGES?), which DISCARD answers as a user leaving it does."""
    w.poll(lambda: w.matches("text=DISCARD CHANGES?") or not w.matches(gone), timeout=5)
    if w.matches("text=DISCARD CHANGES?"):
        w.click("text=DISCARD")
        w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_gone(gone)


def search_form_close_button(w):
    """The search form's X: the button at the left end of the form's navigation bar."""
    # The tablet's form moves up over the number pad as it opens and back as it goes: the X is looked up
    # where the form stands.
    w.wait_at_rest()
    bar = w.wait_for("id=NavigationBar")
    close = [v for v in w.matches("class=platform::Button")
             if v.x < bar.x + 60 and v.y >= bar.y and v.bottom <= bar.bottom]
    if not close:
        raise StepFailed("no close button at the left of the form's bar")
    return close[-1]


def close_search_form(w, gone="Apply search", asks=False):
    """The search form's X; then waits until the view named `gone` (SHOW, "Apply search", unless told) has
    gone with the form. A form whose criteria changed asks first (DISCARD CHANGES?), answered DISCARD; with
    `asks` the question must come, and its CANCEL is tried first, which keeps the form."""
    w.click_view(search_form_close_button(w))
    if asks:
        w.wait_for("text=DISCARD CHANGES?")
        w.click("text=CANCEL")
        w.wait_dismissed(404, "text=DISCARD CHANGES?")
        if not w.shows(f"id={gone}"):
            raise StepFailed("CANCEL on DISCARD CHANGES? closed the search form")
        w.click_view(search_form_close_button(w))
        w.wait_for("text=DISCARD CHANGES?")
    discard_if_asked(w, f"id={gone}")


def step_price_min_above_max(w):
    """A Max, and then a Min above that Max: the form refuses the range and says so above the pad's bar; a
    click into the Max moves the editing there; back in the Min, still editing, [phone] the form's X asks
    before it drops the prices (DISCARD CHANGES?): CANCEL keeps the form, DISCARD closes it all the same: the
    app lives on, back on its results."""
    w.click(PRICE_MAX)
    w.wait_for("id=numberPad")
    w.type_text("3000000")
    w.wait_for(PRICE_MAX, r"re=^\$?3,?000,?000$")
    w.click(PRICE_MIN)
    focused_in(w, PRICE_MIN)
    w.type_text("5000000")
    w.wait_for(r"re=^\$?5,?000,?000$")
    # The form says why, above the number pad's bar, where it can be read.
    message_above(w, ("class=platform::Toolbar",), "the pad's bar")
    # A click into the Max moves the editing there: the next digit lands in the Max, not in the Min.
    w.click(PRICE_MAX)
    w.type_text("0")
    w.wait_for(PRICE_MAX, r"re=^\$?30,?000,?000$")
    w.wait_for(PRICE_MIN, r"re=^\$?5,?000,?000$")
    w.click(PRICE_MIN)
    close_search_form(w, asks=True)
    w.wait_for("id=saveSearchButton")


def step_edit_search_again(w):
    """The form again, after the X: the bar's status says whether the search was touched, either way it
    opens."""
    open_search_form_from_menu(w, "re=^(tap to edit or save|unsaved)$")


# ---- The search form on a saved search: its prices closed in every state, its amenities kept ---------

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
            w.attempt(close_panel, w)
        else:
            break
        w.wait_at_rest()


SAVE_CHANGES_QUESTION = "re=^would you like to save the changes made"


def search_is_unsaved(w):
    """Whether the saved-search bar says that the current search has changes not saved."""
    return w.shows("re=^(unsaved|tap to save changes)$")


def answer_save_changes(w, answer):
    """The question asked before a search with unsaved changes is left for another: `answer` is "Save",
    "Discard" or "Cancel", which acts once the question has faded out."""
    w.wait_for(SAVE_CHANGES_QUESTION)
    w.click(f"re=^{answer}$")
    w.wait_dismissed(404, SAVE_CHANGES_QUESTION)


def discard_changes_if_asked(w, list_query):
    """After a click in the saved searches that leaves the current search: the app asks first while that search
    has changes not saved, which the walk then discards. It goes by what the app does, not by the bar's look,
    which may still be fading from one state to the other."""
    w.poll(lambda: w.matches(SAVE_CHANGES_QUESTION) or not w.matches(list_query),
           "neither the question about unsaved changes nor the search chosen came")
    if w.matches(SAVE_CHANGES_QUESTION):
        answer_save_changes(w, "Discard")


def open_saved_search_phone(w, *name):
    """The phone's saved-search bar, MY SAVED SEARCHES, and the search the queries name; changes of the
    current search not saved are discarded when the app asks."""
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
    w.click(*name)
    discard_changes_if_asked(w, "id=SavedSearchesTableViewController")
    w.wait_gone("id=SavedSearchesTableViewController")


def form_load_saved_search(w, name):
    """MY SAVED SEARCHES from the bar's menu, then the search named: it becomes the current search."""
    if w.device == "tablet":
        import tablet  # pylint: disable=import-outside-toplevel  (it builds on this module)
        tablet.to_home(w)
        tablet.open_saved_search(w, name)
        return
    back_out_to_results(w, 6)
    open_saved_search_phone(w, f"text={name}")
    w.wait_for(f"text={name}")


def form_open(w):
    """The form of the current search, from the bar's menu; on the phone the bar must call the search
    unchanged."""
    if w.device == "tablet":
        import tablet  # pylint: disable=import-outside-toplevel  (it builds on this module)
        tablet.open_search_form(w)
    else:
        to_list_view(w)
        open_search_form_from_menu(w, "text=Tap to edit or save")
        # The form answered from the first frame of its slide up (its top, timed above); SHOW at its foot comes
        # into the display only as the slide ends.
        w.wait_for("id=Apply search", untimed=True)


def step_form_saved_price_close(w):
    """The demo agent's rentals, whose search has a maximum price of its own: a Min typed above it (the form
    refuses the range and says so), and the form left while that Min still edits. The app lives on, its
    search keeps its price and the bar still calls it unchanged."""
    form_load_saved_search(w, "Rentals under $5,000")
    form_open(w)
    w.wait_for(PRICE_MAX, r"re=^\$?5,?000$")
    w.click(PRICE_MIN)
    w.type_text("9000")
    w.wait_for(PRICE_MIN, r"re=^\$?9,?000$")
    w.wait_for("text=Min must be less than max")
    # A click into the filled Max keeps its figure, the caret at its end: a 0 typed makes it $50,000, above
    # the Min, and the message goes.
    w.click(PRICE_MAX)
    w.wait_for(PRICE_MAX, r"re=^\$?5,?000$")
    w.type_text("0")
    w.wait_for(PRICE_MAX, r"re=^\$?50,?000$")
    w.wait_gone("text=Min must be less than max")
    # The Min again, above the Max once more, and the form left while it edits.
    w.click(PRICE_MIN)
    w.type_text("0")
    w.wait_for(PRICE_MIN, r"re=^\$?90,?000$")
    w.wait_for("text=Min must be less than max")
    close_search_form(w, "Asking Price Minimum Value Input")
    w.wait_for("text=Rentals under $5,000")
    if w.device == "tablet":
        w.wait_for("id=savedSearchBarContainer", untimed=True)
    else:
        w.wait_for(*LISTINGS_ANY)
    w.wait_for("text=Tap to edit or save")


# ---- The map after SHOW: the new search's clusters as its located results answer -----------------------

# On the tablet the stand-in holds the map's located results this long, so that their answer comes at a
# known moment.
MAP_ANSWER_DELAY_MS = 1000


def map_markers(w):
    """The map's markers in the last dump, by what they say ("cluster 12", "pin ..."), sorted: where they
    stand changes with the camera, what they count only with a clustering."""
    return ",".join(sorted(v.text for v in w.matches("class=MapMarker")))


def widen_search(w):
    """On the search form: another search made of the current one, its maximum price emptied where it has
    one (a wider search, with results wherever the narrower one had some), else its first 3+ (the
    bedrooms') chosen; the form at rest after it."""
    if w.matches(PRICE_MAX, r"re=^\$[0-9]"):
        w.click(PRICE_MAX)
        w.wait_for("id=numberPad")
        w.xdotool("key", "--delay", 20, "--repeat", 12, "BackSpace")
        try:
            w.wait_for(PRICE_MAX, r"re=^\[")
        except StepFailed as failure:
            raise StepFailed(f"the maximum price did not empty: {failure.reason}") from None
        w.click("text=Done")
        w.wait_gone("id=numberPad")
    else:
        chips = w.matches("text=3+")
        if not chips:
            raise StepFailed("the form shows neither a maximum price nor a bedroom chip")
        w.click_view(chips[0])
    w.wait_at_rest()


def step_map_after_show(w):
    """On the map, the current search's form: another search made of it, then SHOW. On the tablet SHOW shows
    the progress card at once (timed from the click), and the new search's clusters replace the old ones as
    the held answer comes (timed from the answer). The phone's SHOW brings the list, and its map tab then
    shows the new search's clusters (timed from the tab's tap)."""
    if w.device == "tablet":
        import tablet  # pylint: disable=import-outside-toplevel  (it builds on this module)
        tablet.to_home(w)
    else:
        w.click("id=mapViewButton")
    w.wait_for("class=platform::map::MapView", "id=PropertiesMapView")
    w.wait_for("class=MapMarker", untimed=True)
    w.wait_at_rest()
    before = map_markers(w)
    form_open(w)
    w.wait_at_rest()
    # Another search, whose clusters are others.
    widen_search(w)

    def new_clusters():
        def changed():
            now = map_markers(w)
            return bool(now) and now != before
        try:
            w.wait_until("the new search's clusters on the map", changed)
        except StepFailed as failure:
            raise StepFailed(f"the map still shows the clusters of the search before SHOW: {failure.reason}") \
                from None

    if w.device == "phone":
        w.click("id=Apply search")
        w.wait_gone("id=Apply search")
        # SHOW brings the list, unless the results stay on the map: then the new clusters come there.
        def list_or_new_clusters():
            if w.matches("idprefix=Listing Results: "):
                return True
            now = map_markers(w)
            return bool(now) and now != before
        try:
            w.wait_until("the list, or the new search's clusters on the map", list_or_new_clusters)
        except StepFailed as failure:
            raise StepFailed(f"neither the list nor the new search's clusters came after SHOW: {failure.reason}") \
                from None
        if w.matches("idprefix=Listing Results: "):
            w.click("id=mapViewButton")
            new_clusters()
        return
    w.stand_in_fault("/search/fetchall", delay_ms=MAP_ANSWER_DELAY_MS)
    try:
        w.click("id=Apply search")
        w.wait_for("id=HUDFrameView")
        w.clock_after(MAP_ANSWER_DELAY_MS)
        new_clusters()
    except StepFailed:
        w.attempt(w.stand_in_fault)
        raise
    w.stand_in_fault()


def amenity_control_of(w, name):
    """The yes/no control on the line of the amenity named, in the last dump (None when there is none)."""
    label = w.last(f"text={name}")
    if label is None:
        return None
    cy = label.y + label.h // 2
    controls = [v for v in w.views if v.cls == "UnselectSegmentedControl" and v.y <= cy <= v.bottom]
    return controls[-1] if controls else None


def flags_of(view):
    return " ".join(view.flags) if view is not None else ""


def form_scroll_to_amenity(w, name):
    """The form scrolled to the amenity's line; its control returned."""
    location = w.wait_for("text=Location")
    bottom = w.wait_for("id=Apply search").y
    top = location.y + 40
    w.scroll_to(location.x + 40, (top + bottom) // 2, top, bottom - 20, f"text={name}")
    w.wait_at_rest()
    w.dump_now()
    control = amenity_control_of(w, name)
    if control is None:
        raise StepFailed(f"no yes/no control on the line of {name}")
    return control


def step_form_amenity_saved(w):
    """Doorman's check mark in the form, then SHOW: the search has changed; saved over the saved search
    (OVERWRITE), loaded again from the list, its form still has Doorman's check mark chosen."""
    form_open(w)
    control = form_scroll_to_amenity(w, "Doorman")
    w.click_at(control.x + control.w // 4, control.y + control.h // 2)
    seen = [control]

    def chosen():
        now = amenity_control_of(w, "Doorman")
        seen[0] = now or seen[0]
        return now is not None and "segment=0" in flags_of(now)
    w.poll(chosen, lambda _: f"Doorman's check mark does not take the click ({flags_of(seen[0])})")
    w.click("id=Apply search")
    w.wait_gone("id=Apply search")
    if w.device == "tablet":
        w.click("id=iPadNavigationBarSave")
    else:
        w.wait_for("text=Unsaved")
        w.click("id=saveSearchButton")
    w.click("text=OVERWRITE")
    w.wait_dismissed(404, "text=OVERWRITE")
    if w.device != "tablet":
        w.wait_for("text=Tap to edit or save")
    form_load_saved_search(w, "Rentals under $5,000")
    form_open(w)
    control = form_scroll_to_amenity(w, "Doorman")
    if "segment=0" not in flags_of(control):
        raise StepFailed(f"the saved search lost Doorman ({flags_of(control)})")
    close_search_form(w, "Asking Price Minimum Value Input")


def step_neighbourhoods(w):
    w.tap_until("id=Add Button: NEIGHBORHOODS", "--", r"re=^port averell \([0-9]+\)$")
    w.wait_for("text=[Type a neighborhood]")


def step_neighbourhood_group(w):
    # The row in place before its arrow is clicked: the list may still be moving from the search form's
    # opening, and the click would then land elsewhere.
    group = w.wait_still(r"re=^port averell \([0-9]+\)$")
    # The group's arrow: the rightmost view on the group's row.
    right = w.window_x + w.window_w
    arrows = [v for v in w.views if group.y <= v.y + v.h / 2 <= group.bottom and v.w < 60 and v.right > right - 80]
    if arrows:
        w.click_view(arrows[-1])
    else:
        w.click_at(right - 40 + 15, group.y + group.h // 2)
    # The group opens on its neighborhoods; one of them is chosen alone. A neighborhood the search has already
    # (the city or its group chosen) shows checked, and a click takes it out: what is chosen goes first, by
    # the city's name (a city partly chosen is chosen whole by a first click, cleared by a second).
    for _ in range(2):
        w.wait_at_rest()
        w.dump_now()
        if w.shows("id=City-Port Averell "):
            break
        w.click("idprefix=City-Port Averell (")
    w.wait_for("id=City-Port Averell ")
    w.click("text=Quayside")
    w.wait_for("text=Quayside")
    w.click("id=NavigationBar.back")
    w.wait_for("id=Apply search")
    w.wait_for("text=Quayside")


def leave_neighbourhoods(w):
    """After the neighbourhood steps, whatever they left: back on the form."""
    if w.shows("id=NavigationBar.back") and not w.shows("id=Apply search"):
        w.click("id=NavigationBar.back")
    w.wait_for("id=Apply search")


def draw_and_drop_boundary(w):
    """The search form's CUSTOM BOUNDARIES (of its location row): the drawing map. A click at each corner of a
    square round the middle of the map sets its points, a click on the first closes the shape; its name field
    in the bar over the map takes a name; the back arrow asks before the shape is dropped, and Yes drops it:
    the form again, its search untouched."""
    w.tap_until("id=Add Button: CUSTOM BOUNDARIES", "--", "text=Tap the map to begin drawing a boundary")
    cx, cy = w.wait_still("class=CustomBoundaryView").center()
    half = 70
    prompts = ("Tap to add another point", "Tap to add another point",
               "Tap the first point or tap finish to close the boundary",
               "Tap the first point or tap finish to close the boundary",
               "Tap save to add this boundary to your search")
    for corner, (sx, sy) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1), (-1, -1))):
        w.click_at(cx + sx * half, cy + sy * half)
        try:
            w.wait_for(f"text={prompts[corner]}")
        except StepFailed as failure:
            raise StepFailed(f"the click at corner {corner + 1} of the boundary did not take ({failure.reason})") \
                from None
    w.click("idprefix=Polygon Name TextField")
    w.key("ctrl+a", "BackSpace")
    w.type_text("Walk boundary")
    w.wait_for("idprefix=Polygon Name TextField", "text=Walk boundary")
    w.click("id=NavigationBar.back")
    w.tap_until("text=Yes", "--", "id=Apply search")
    w.wait_gone("text=Walk boundary")


def step_custom_boundary(w):
    leave_neighbourhoods(w)
    draw_and_drop_boundary(w)


def step_bedrooms(w):
    leave_neighbourhoods(w)
    # The bedroom chips sit under their heading: the first "2+" of the form.
    w.wait_at_rest()
    w.wait_for("text=2+")
    w.click_view(w.matches("text=2+")[0])
    w.wait_for("text=Show")


def step_apply_refused(w):
    """[phone] SHOW whose first page the service refuses says the service's reason under UNABLE TO LOAD; SHOW
    that gets no answer asks to check the connection. CANCEL keeps the form and what was chosen in it."""
    for fault, said in ((dict(status=403), "text=FAULT SET FOR THIS PATH: FORBIDDEN"),
                        (dict(drop=True), "text=PLEASE CHECK YOUR CONNECTION")):
        w.stand_in_fault("/search/fetch", **fault)
        try:
            w.tap_until("text=Show", "--", "text=UNABLE TO LOAD")
            w.wait_for(said)
            w.wait_for("text=RETRY")
            if "status" in fault:
                w.wait_at_rest()
                w.screenshot(os.path.join(w.walk_dir, "show-refused.png"))
            w.tap_until("text=CANCEL", "--", "id=Apply search")
            w.wait_gone("text=UNABLE TO LOAD")
        finally:
            w.stand_in_fault()


def step_apply(w):
    w.click("text=Show")
    w.wait_gone("id=Apply search")
    # The narrower search finds fewer listings, one ("1 Listing") or none at all in the walk's small market,
    # which the list says with its empty state.
    def listings_on_the_list():
        to_list_view(w)
        return w.wait_for(*LISTINGS_ANY)
    try:
        count = int(digits(either(lambda: w.wait_for(*LISTINGS_ANY), listings_on_the_list).text) or 0)
    except StepFailed:
        if not w.shows("text=No listings found"):
            raise
        count = 0
    if count >= w.listing_count:
        raise StepFailed(f"the search still finds {count} listings (before: {w.listing_count})")
    w.wait_for("text=Unsaved")


def step_save(w):
    w.click("id=saveSearchButton")
    w.wait_for("id=TextInputSave")
    # [phone] The name field takes the keys as the sheet opens, its caret shown (it had none until a click).
    w.wait_for("class=platform::TextField")
    w.wait_for("class=QLineEdit", "flag=focused")
    # Typing goes where the keys go: the name field, once it has them.
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Walk search")
    w.wait_for("class=platform::TextField", "text=Walk search")
    # The sheet's own SAVE (the bar has one too).
    w.click("id=TextInputSave")
    w.wait_gone("id=TextInputSave")
    w.wait_for("text=Walk search")


# ---- Tags ------------------------------------------------------------------------------------------

def step_tags(w):
    """The round account button, the panel's "MY TAGS": the tags screen over the panel."""
    w.tap_until("id=Account Bar Button", "--", "id=tagsActionView")
    w.tap_until("id=tagsActionView", "--", "text=MY TAGS")
    w.wait_for("text=Shared with clients")
    w.wait_for("text=Other Tags")


def step_tags_swipe(w):
    """A row dragged left uncovers its edit and bell buttons."""
    w.swipe_left(w.wait_still("idprefix=label: Doorman buildings"))
    w.wait_for("idprefix=button: edit tag ")
    w.wait_for("idprefix=button: set notification ")


def choose_two_tags_and_apply(w):
    """Favorites and Open house tour chosen by their rows and applied: their items with the server's count."""
    w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
    w.click("idprefix=label: Open house tour")
    w.wait_for("text=Open house tour")
    w.click("text=APPLY")
    w.wait_for("text=TAGGED ITEMS")
    w.wait_for("re=^[0-9]+ items$")


def step_tags_apply(w):
    """Two tags chosen by their rows, applied: their items with the server's count and the sort."""
    choose_two_tags_and_apply(w)
    w.wait_for("text=Date added")
    w.wait_for("id=Share Tagged Items Button")


def step_tags_share(w):
    """SHARE over the tagged items, and the dialog's SHARE TAGGED ITEMS: the share form."""
    w.tap_until("id=Share Tagged Items Button", "--", "text=SHARE TAGGED ITEMS")
    w.tap_until("text=SHARE TAGGED ITEMS", "--", "id=ShareTagsViewController")
    w.wait_for("id=Recipient Email Field")
    w.wait_for("id=Message Box")


def recipient_top(w):
    """Where the share form's recipient field stands now (a fresh dump), or None."""
    w.dump_now()
    found = w.last("id=Recipient Email Field")
    return found.y if found else None


def step_tags_share_message(w):
    """A click into MESSAGE: its keyboard, with the box's Done bar, is taller than the form leaves room for, so
    the whole form moves up (the fields with their bars, each move an animation's step) and takes the typing."""
    before = w.wait_still("id=Recipient Email Field").y
    w.click("id=Message Box")
    w.wait_for("text=Done")
    w.until(lambda: recipient_top(w), lambda y: y is not None and y < before,
            lambda y: f"the recipient field stands at y {y}, not above the {before} of before the keyboard")
    w.wait_still("id=Recipient Email Field")
    w.type_text("Walked by")
    w.wait_for("id=Message Box")
    w.wait_for("re=walked by")
    if recipient_top(w) >= before:
        raise StepFailed("the form went back down while MESSAGE was edited")


def step_tags_share_refused(w):
    """SEND refused by the service says the service's reason; SEND that gets no answer asks to check the
    connection. What was typed stays for the next SEND, and MESSAGE takes the keyboard again."""
    w.click("id=Recipient Email Field")
    w.type_text("jordan.lee@example.com")
    w.click("id=Title Field")
    w.type_text("Walked homes")
    for fault, said in ((dict(status=403), "text=FAULT SET FOR THIS PATH: FORBIDDEN"),
                        (dict(drop=True), "text=PLEASE CHECK YOUR CONNECTION AND TRY AGAIN")):
        w.stand_in_fault("/conversations/mail", **fault)
        try:
            w.tap_until("id=Send Button", "--", "text=SOMETHING WENT WRONG!")
            w.wait_for(said)
            w.tap_until("text=OK", "--", "id=ShareTagsViewController")
            w.wait_gone("text=SOMETHING WENT WRONG!")
        finally:
            w.stand_in_fault()
    w.wait_for("re=walked by")
    w.click("id=Message Box")
    w.wait_for("text=Done")


def step_tags_share_back(w):
    """Done puts the keyboard away and the form back; [phone] the back arrow with a message typed asks first
    (DISCARD CHANGES?): CANCEL keeps the form and its message, DISCARD returns to the tagged items."""
    w.click("text=Done")
    w.wait_gone("text=Done")
    leave_asking(w, "id=bar button: back", "id=ShareTagsViewController", ("id=Message Box",))
    w.wait_for("id=Share Tagged Items Button")


def take_chip_off(w, name):
    """The x of the chip of the tag named, among the chosen tags over the list."""
    def x_button():
        return [v for v in w.matches("idprefix=Remove Button") if v.id.endswith(f": {name}")]
    found = w.poll(x_button, f"the chip of {name} shows no x")
    w.click_view(found[-1])


def step_tags_change_keeps_share(w):
    """The tag choice changed on TAGGED ITEMS keeps SHARE in the bar: one of the two chips taken off by its x
    (the items of the other show), then the other (back to the tags), and the two chosen again and applied."""
    take_chip_off(w, "Open house tour")
    w.wait_for("text=TAGGED ITEMS")
    w.wait_for("re=^[0-9]+ items$")
    w.wait_for("id=Share Tagged Items Button")
    take_chip_off(w, "Favorites")
    w.wait_for("text=MY TAGS")
    w.wait_gone("id=Share Tagged Items Button")
    choose_two_tags_and_apply(w)
    w.wait_for("id=Share Tagged Items Button")


def close_panel(w):
    """A tap on the dimmed backdrop left of the panel closes it."""
    w.wait_for("id=accountWrapperView")
    w.click_at(w.window_x + 20, w.window_y + w.window_h // 2)
    w.wait_gone("id=AccountViewController")


# ---- The account panel itself ------------------------------------------------------------------------

def step_account_open(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.wait_for("id=accountName")
    w.wait_for("id=inviteActionView")
    w.wait_for("id=inviteFriendsButton", "text=HELP")
    w.wait_for("id=logoutButton", "text=LOG OUT")


def step_account_discussions(w):
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def step_account_invite(w):
    w.tap_until("id=inviteActionView", "--", "id=inviteByEmail")
    w.wait_for("id=inviteBySms")
    w.click("id=inviteBack")
    w.wait_gone("id=inviteByEmail")
    w.wait_for("id=inviteActionView")


def step_account_settings(w):
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.wait_for("id=settingsEmail")
    w.wait_for("id=settingsSave")
    w.tap_until("id=settingsTerms", "--", "text=TERMS AND PRIVACY")
    w.wait_for("id=WebViewViewController")
    w.click("id=webPageClose")
    w.wait_gone("id=WebViewViewController")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountWrapperView")


def step_account_close(w):
    close_panel(w)
    w.wait_for("id=Account Bar Button")


# ---- The account panel's CLIENTS ----------------------------------------------------------------------

def step_clients(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY CLIENTS")
    w.wait_for("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("text=ADD NEW CLIENT")
    w.wait_for("id=groupsButton")


def step_clients_search(w):
    """Each keystroke narrows the list at once."""
    w.tap_until("id=contactsSearchBar", "--", "class=QLineEdit", "flag=focused")
    w.type_text("ra")
    w.wait_for("id=userNameLabel", "text=THEO BRANDT")
    w.wait_gone("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("id=userNameLabel", "text=MARA QUIST")
    # [phone] The rows a text finds stand undimmed while the field still edits: the first click is theirs.
    w.wait_gone("id=transParentView")
    w.wait_for("class=QLineEdit", "flag=focused")


def answer_question(w, question, answer):
    """A question the app asks before it acts ("Delete this discussion?"): it stands, and `answer` is clicked."""
    w.wait_for(f"re=^{question}$")
    w.click(f"re=^{answer}$")
    w.wait_gone(f"re=^{question}$")


def step_clients_swipe(w):
    """A row dragged left with the mouse uncovers the removal; its tap asks first, and REMOVE removes the
    client."""
    # The search key ends the editing.
    w.key("Return")
    w.wait_gone("class=QLineEdit", "flag=focused")
    w.swipe_left(w.wait_still("id=userNameLabel", "text=MARA QUIST"))
    w.click("class=platform::SwipeActionsView")
    answer_question(w, r"remove this client\?", "remove")
    w.wait_gone("id=userNameLabel", "text=MARA QUIST")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_card(w):
    """A row opens the client's card: name, e-mail, group and the discussions button."""
    w.tap_until("id=userNameLabel", "text=PRIYA RAMAN", "--", "text=CLIENT DETAIL")
    w.wait_for("id=clientNameField", "text=PRIYA RAMAN")
    w.wait_for("id=Text Field: Buyers Group")
    w.wait_for("text=SEE OUR DISCUSSIONS")


def group_row_shows(w, group, label, text):
    """The row of `group` (on the groups screen or in the group picker) shows `text` in its `label`: each
    group's own count, not any row's."""
    def shown():
        w.dump_now()
        row = w.last(f"id=Table View Cell: {group}")
        return row is not None and any(row.y <= v.y + v.h / 2 <= row.bottom
                                       for v in w.matches(f"id={label}", f"text={text}"))
    w.poll(shown, f"the {group} row does not show {text}")


def choose_group(w, group):
    """Clicks a group of the group picker: its row takes the checkmark at once, which is what the user waited
    for; the picker goes by itself a moment later (0.4 s), so that the choice can be seen."""
    w.click("id=groupLabel", f"text={group}")

    def checked():
        # The checkmark of the group's row.
        row = w.last(f"id=Table View Cell: {group}")
        if row is not None and any(row.y <= v.y + v.h / 2 <= row.bottom for v in w.matches("id=groupCheckmark")):
            return True
        # The picker may have gone already, on a slow machine.
        return None if w.matches("text=SELECT A GROUP") else UNTIMED
    w.wait_until(f"the checkmark of {group}", checked, failure=f"the group {group} never took the checkmark")
    w.wait_gone("text=SELECT A GROUP", untimed=True)


def step_clients_card_group(w):
    """The group row opens the picker; a group chosen there closes it and shows on the card; leaving the card
    saves the group."""
    w.tap_until("id=groupCoverButton", "--", "text=SELECT A GROUP")
    w.wait_for("id=numberOfMembersLabel", "text=3 Clients")
    # Mara Quist, removed by the swipe, is no longer counted in Renters.
    group_row_shows(w, "Renters", "numberOfMembersLabel", "2 Clients")
    choose_group(w, "Renters")
    w.wait_for("id=Text Field: Renters Group")
    w.click("id=clientDetailBack")
    w.wait_gone("text=CLIENT DETAIL")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_groups(w):
    """GROUPS opens the groups to show: a tap switches "past clients" off, a row dragged left offers the
    rename (its input cancelled here); "Done" takes the list (still searched for "ra") back without them."""
    w.wait_for("id=userNameLabel", "text=RAVI SHAH")
    w.tap_until("id=groupsButton", "--", "text=SELECT GROUPS TO SHOW")
    w.wait_for("id=Table View Cell: Not Grouped")
    # The counts add up to the clients listed: Mara Quist removed, Priya Raman moved from Buyers to Renters.
    group_row_shows(w, "Renters", "groupMembersCount", "3 Clients")
    group_row_shows(w, "Buyers", "groupMembersCount", "2 Clients")
    # The marks counted once the list has come to rest: the same count on two looks in a row.
    w.wait_gone("flag=sliding")

    def marks_now():
        w.dump_now()
        return len(w.matches("id=groupCheckmark"))
    marks = w.settle(marks_now, timeout=10, pause=0.2)
    w.click("id=editGroupNameField", "text=past clients")
    w.poll(lambda: len(w.matches("id=groupCheckmark")) == marks - 1,
           f"the tap on past clients left {marks} check marks")
    w.swipe_left(w.wait_still("id=editGroupNameField", "text=Renters"))
    w.click("class=platform::SwipeActionsView")
    w.wait_for("text=[Rename this group...]")
    w.click("id=TextInputCancel")
    w.wait_gone("text=[Rename this group...]")
    w.click("id=clientGroupsDone")
    w.wait_gone("text=SELECT GROUPS TO SHOW")
    w.wait_gone("id=userNameLabel", "text=RAVI SHAH")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_add(w):
    """The add button opens the new client's form; its back arrow returns to the list."""
    w.tap_until("id=addContactButton", "--", "text=ADD CLIENT")
    w.wait_for("text=SEND INVITATION")
    w.click("id=NavigationBar.back")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def fill_add_client(w, name, email, group):
    """ADD CLIENT's name and address typed into their fields and its group chosen in its picker."""
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(name)
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(email)
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    choose_group(w, group)
    w.wait_for("id=clientGroupField", "text=" + group)


def step_clients_add_send(w):
    """The form filled in and sent: the group from its picker, which closes by itself; the invitation returns
    to the list, which shows the new client, and says so."""
    w.tap_until("id=addContactButton", "--", "text=ADD CLIENT")
    fill_add_client(w, "Cora  Walker ", "cora.walker@example.com", "Buyers")
    w.click("id=inviteButton")
    w.wait_for("text=CLIENT SUCCESSFULLY ADDED")
    w.click("text=OK")
    w.wait_gone("text=CLIENT SUCCESSFULLY ADDED")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=CORA WALKER")
    # The list is still narrowed to "ra", where the new client comes first.
    first_client_in_view(w, "CORA WALKER")


def first_client_in_view(w, first):
    """The list, come to rest on a new client, still shows its first client (`first`) inside the table: it was
    not scrolled further than the new row needs."""
    w.wait_at_rest()

    def in_view():
        w.dump_now()
        table = w.last("id=clientsTable")
        row = w.last("id=userNameLabel", f"text={first}")
        return table is not None and row is not None and row.y >= table.y - 1
    w.poll(in_view, f"the first client, {first}, is above the list's view after ADD CLIENT")


def step_clients_close(w):
    """The list's close control, then the panel's: back on the results."""
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    close_panel(w)


def step_clients_card_discussions(w):
    """The card's "SEE OUR DISCUSSIONS" opens the inbox narrowed to the client (none yet: the no-results row);
    its close control returns to the card."""
    w.tap_until("id=conversationsButton", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("text=CLIENT DETAIL")


# ---- The demo client's agents: a second session of the app, signed in as the client -------------------

def step_client_sign_in(w):
    sign_in_as(w, "client@veltmoor.example")
    w.dismiss_prompt("Would you like to receive notifications")
    w.wait_for("id=Account Bar Button")


def step_client_agent_card(w):
    """The account panel's agents: the agent's card, without a group row, whose phone row offers the call."""
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("text=ADD NEW AGENT")
    w.tap_until("id=userNameLabel", "text=AVERY AGENT", "--", "text=AGENT DETAIL")
    w.wait_for("id=clientNameField", "text=AVERY AGENT")
    w.wait_for("id=companyTextField", "text=Veltmoor Realty")
    w.wait_gone("id=contactGroupContainer")
    w.tap_until("id=contactPhoneTextField", "--", "text=CALL")
    w.wait_for("text=CANCEL")
    w.click("text=CANCEL")
    w.wait_gone("text=CALL")
    # (The click waits for the call sheet to have faded out.)
    w.click("id=clientDetailBack")
    w.wait_gone("text=AGENT DETAIL")
    w.wait_for("text=MY AGENTS")


def step_client_discussions_search(w):
    """From the agents list to the panel's DISCUSSIONS: a text that finds nobody says so among the suggestions;
    the suggestion AVERY AGENT narrows the list to the client's discussions with him, not to "NO DISCUSSIONS
    FOUND"."""
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("idprefix=discussion: ")
    w.tap_until("id=messagesSearchBar", "--", "class=QLineEdit", "flag=focused")
    w.type_text("zzz")
    w.wait_for("id=noContactFound")
    w.wait_for("id=contactDisplayName", "text=NO DISCUSSIONS FOUND")
    w.key("ctrl+a", "BackSpace")
    w.type_text("avery")
    suggestion = w.wait_for("id=contact: agent@veltmoor.example")
    w.wait_for("text=AVERY AGENT")
    w.wait_at_rest()
    w.click_view(suggestion)
    w.wait_gone("id=contactsTableView")
    w.wait_for("idprefix=discussion: ")
    w.wait_gone("id=noDiscussions")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    close_panel(w)


def step_client_add_agent(w):
    """"ADD NEW AGENT" opens the agent form; its back arrow returns to the list."""
    w.tap_until("id=addContactButton", "--", "text=ADD MY AGENT")
    w.wait_for("id=agentEmailField")
    w.click("id=addAgentBack")
    w.wait_gone("text=ADD MY AGENT")
    w.wait_for("text=MY AGENTS")


# ---- The profile editor: the client's name cut to its first word empties the last name; the save says so
# only once the service has it, so after the app starts again in a fresh home and the client signs in again,
# the panel and the editor show the first name alone.

def step_profile_empty_last_name(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.tap_until("id=accountName", "--", "id=settingsName")
    name = w.wait_for("id=settingsName", "re=^[^ ]+ [^ ]")
    w.profile_first_name = name.text.split()[0]
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a")
    w.type_text(w.profile_first_name)
    w.wait_for("id=settingsName", f"text={w.profile_first_name}")
    w.click("id=settingsSave")
    w.wait_for("text=SUCCESSFULLY SAVED")
    w.click("text=OK")
    w.wait_gone("text=SUCCESSFULLY SAVED")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountName", f"text={w.profile_first_name}")
    close_panel(w)


def step_profile_emptied_name(w):
    """[phone, tablet] The profile editor with the name emptied: SAVE says why it cannot be saved instead of
    "SUCCESSFULLY SAVED", and the panel keeps the name."""
    account = "id=Account Bar Button" if w.device == "phone" else "id=iPadNavigationBarUser"
    w.tap_until(account, "--", "id=accountWrapperView")
    shown = w.wait_for("id=accountName").text
    w.tap_until("id=accountName", "--", "id=settingsName")
    before = w.wait_for("id=settingsName", "re=.").text
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    w.wait_gone("id=settingsName", f"text={before}")
    w.click("id=settingsSave")
    w.wait_for("text=PLEASE ENTER A NAME")
    if w.shows("text=SUCCESSFULLY SAVED"):
        raise StepFailed("an emptied name was reported saved")
    w.click("text=OK")
    w.wait_gone("text=PLEASE ENTER A NAME")
    if w.shows("text=SUCCESSFULLY SAVED"):
        raise StepFailed("an emptied name was reported saved")
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.type_text(before)
    w.wait_for("id=settingsName", f"text={before}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    # The tablet's editor is a modal of its own, which took the panel's place.
    if w.device != "phone":
        w.tap_until(account, "--", "id=accountWrapperView")
    w.wait_for("id=accountName", f"text={shown}")
    close_panel(w)


# ---- An address the agent invited before it had an account signs up (the phone's ADD CLIENT invited Cora
# Walker): the agent is hers at once.

def step_invited_sign_up(w):
    """SIGN UP with the invited address: the account panel's MY AGENTS lists the agent who invited her."""
    sign_up_invited(w)
    w.wait_for("id=Account Bar Button")
    w.dismiss_prompt("Would you like to receive notifications")
    walk_hints(w, *TOUR_HINTS)
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("id=userNameLabel", "text=AVERY AGENT")
    w.wait_gone("text=None added yet")
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    close_panel(w)


def sign_up_invited(w):
    """From the landing, SIGN UP with the name and address the agent's ADD CLIENT invited (Cora Walker)."""
    w.wait_at_rest()
    if not w.shows("id=LandingSignUp"):
        w.click("id=SigninBack")
    w.tap_until("id=LandingSignUp", "--", "id=SignupView")
    w.tap_until("id=SignupFullName", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Cora Walker")
    w.tap_until("id=SignupEmail", "--", "class=QLineEdit", "flag=focused")
    w.type_text("cora.walker@example.com")
    w.tap_until("id=SignupPassword", "--", "class=QLineEdit", "flag=focused")
    w.type_text("walk-password-7")
    w.click("id=SignupButton")
    w.wait_gone("id=SignupView")


def step_profile_after_restart(w):
    sign_in_as(w, "client@veltmoor.example")
    w.dismiss_prompt("Would you like to receive notifications")
    walk_hints(w, *TOUR_HINTS)
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.wait_for("id=accountName", f"text={w.profile_first_name}")
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.wait_for("id=settingsName", f"text={w.profile_first_name}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    close_panel(w)


def step_signed_in_after_a_kill(w):
    # The run before ended as a crash ends it, with no clean exit: the sign-in made in it is kept, so the app
    # opens on the main window, never the landing.
    w.wait_for("id=Account Bar Button")
    w.wait_for(*LISTINGS)
    if w.shows("text=Sign in with e-mail") or w.shows("id=SigninButton"):
        raise StepFailed("the landing shows after the run before was killed: the sign-in was dropped")


# ---- Quick compare: two listings added from their detail screens, the account panel's QUICK COMPARE with
# their columns, one column swiped up and removed.

def untried_item_row(w, tried):
    """The first row of the tags screen's item list in the last dump (not of the results list under the
    screen) whose photo shows below the bars and whose texts (joined by " | ") are not in `tried`, as
    (row, texts); None when every row in view has been tried."""
    top, bottom = w.window_y + 150, w.window_y + w.window_h - 150
    in_list = False
    cell, texts = None, []

    def candidate():
        if cell is not None and texts and " | ".join(texts) not in tried:
            return cell, " | ".join(texts)
        return None

    for view in w.views:
        if view.id == "tagSearchTableView":
            in_list = True
            continue
        if not in_list:
            continue
        if view.cls == "ListingTableViewCell":
            found = candidate()
            if found:
                return found
            cell = view if top <= view.y <= bottom else None
            texts = []
            continue
        if cell is not None and (view.y < cell.y or view.y >= cell.bottom):
            found = candidate()
            if found:
                return found
            cell = None
            continue
        if cell is not None and view.text:
            texts.append(view.text)
    return candidate()


def next_item_row(w, tried):
    """The next tagged item row to try ((row, texts); its texts join `tried`), looked up once nothing slides,
    fades or moves (a list still sliding in, or back after an item that opened without what the step wants,
    takes no click). With every row in view tried, the list scrolls on and None comes back: the caller looks
    again."""
    w.wait_at_rest()
    w.wait_for("class=ListingTableViewCell")
    found = untried_item_row(w, tried)
    if found is None:
        w.wheel(*w.middle(), 8)
        return None
    tried.add(found[1])
    return found


def step_compare_add(w):
    """Two of the tagged items on the tags screen put on the compare list by their detail screens' compare
    icon (an item that opens as a building has none: the walk goes back and takes the next, and scrolls the
    list on for more once it has tried every row it shows)."""
    tried, added = set(), 0
    # The tagged items begin with buildings, which have no compare button, and a look that finds every row in
    # view tried only scrolls on: room for all of those before two listings are found.
    for _ in range(16):
        if added >= 2:
            break
        found = next_item_row(w, tried)
        if found is None:
            continue
        row, texts = found
        # A click on its photo opens it.
        w.click_at(row.x + row.w // 2, row.y + 80)
        try:
            w.wait_for("id=NavigationBar.back")
        except StepFailed:
            raise StepFailed(f"a click on the photo of the item row [{texts}] opened nothing") from None
        if w.attempt(w.wait_for, "id=Compare Bar Button", timeout=5):
            w.click("id=Compare Bar Button")
            added += 1
        w.click("id=NavigationBar.back")
        w.wait_gone("id=Compare Bar Button")
    if added != 2:
        raise StepFailed(f"only {added} listings could be put on the compare list")


def step_compare_open(w):
    """The account panel's "QUICK COMPARE": the compare screen with a column for each listing added."""
    # Back from the tags screen to the panel it was opened over.
    w.tap_until("id=bar button: close", "--", "id=compareActionView")
    w.tap_until("id=compareActionView", "--", "id=compareCollectionView")
    w.wait_for("class=CompareCell")
    columns = len(w.matches("class=CompareCell"))
    if columns != 2:
        raise StepFailed(f"the compare screen shows {columns} columns, not the 2 listings added")
    w.wait_for(r"re=^\$[0-9.,]+[kmb]?$")


def step_compare_remove(w):
    """A quick stroke up the first column asks; REMOVE leaves one column."""
    c = min(w.matches("class=CompareCell"), key=lambda v: v.frame)
    w.drag_from_to(c.x + c.w // 2, c.y + c.h * 2 // 3, c.x + c.w // 2, c.y + c.h // 3)
    w.wait_for("text=REMOVE PROPERTY?")
    w.click("text=REMOVE")
    w.wait_gone("text=REMOVE PROPERTY?")
    w.poll(lambda: len(w.matches("class=CompareCell")) == 1,
           lambda _: f"{len(w.matches('class=CompareCell'))} columns after the removal, not 1")


# ---- Discussions: the listing's share menu, "SEND WITHIN VELTMOOR": the sharing sheet; "NEW" opens the
# clients list, whose pick opens the thread; a message sent shows as a bubble; the thread's header opens its
# listing; back through the list, the sheet shows the client's bubble, which opens the thread.

def open_sharing_sheet(w):
    """The share button's menu, SEND WITHIN VELTMOOR: the sheet slides up from the foot of the screen from its
    first frame."""
    w.tap_until("id=Share Button", "--", "text=SEND WITHIN VELTMOOR")
    w.click("text=SEND WITHIN VELTMOOR")
    w.wait_dismissed(404, "text=SHARE THIS LISTING:")
    w.wait_for("id=SharingViewController")


def step_discuss_sheet(w):
    w.wait_for("id=NavigationBar.back")
    open_sharing_sheet(w)
    # Its panel comes into the display with the slide.
    with w.untimed():
        w.wait_for("text=DISCUSS WITH MY CLIENT")
        w.wait_for("id=sharing: NEW")


def no_account_yet_marked(w, invited="JORDAN LEE", member="CASEY CLIENT"):
    """[phone, tablet] The share's client picker (SEND WITHIN VELTMOOR, NEW) marks the client the agent invited
    who has made no account yet ("NO ACCOUNT YET"), and not one who has; a click on the marked row says so in
    the service's words (never the connection's) and opens no discussion. The picker is left where `member`
    shows, to be clicked."""
    def marked(row):
        return any(abs(v.y - row.y) < 4 for v in w.matches("id=noAccountLabel", "text=NO ACCOUNT YET"))
    casey = w.wait_for("id=userNameLabel", f"text={member}")
    if marked(casey):
        raise StepFailed(f"{member}, who has an account, is marked NO ACCOUNT YET")
    jordan = w.scroll_window_to(100, 100, "id=userNameLabel", f"text={invited}")
    w.dump_now()
    if not marked(w.last("id=userNameLabel", f"text={invited}")):
        raise StepFailed(f"{invited}, invited without an account, is not marked NO ACCOUNT YET")
    w.click_view(jordan)
    w.wait_for("text=THIS CLIENT HAS NOT MADE AN ACCOUNT YET")
    if w.shows("re=CHECK YOUR CONNECTION"):
        raise StepFailed("the service's reason is told as a connection failure")
    w.click("text=OK")
    w.wait_gone("text=THIS CLIENT HAS NOT MADE AN ACCOUNT YET")
    w.wait_gone("id=chatTable")
    # Back up to the member's row, where the list scrolled past it.
    for _ in range(10):
        w.dump_now()
        row = w.last("id=userNameLabel", f"text={member}")
        if row is not None and row.y >= w.window_y + 100:
            break
        w.wheel(*w.middle(), -5)
    w.wait_still("id=userNameLabel", f"text={member}")


def step_discuss_new(w):
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    no_account_yet_marked(w)
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("id=chatTable")
    w.wait_for("id=chatPartner", "text=Casey Client")


def step_discuss_send(w):
    w.discussion_text = walk_name("Walk message")
    w.click("id=messageInput")
    w.type_text(w.discussion_text)
    w.click("id=sendButton")
    w.wait_for("class=RightChatBubbleTableViewCell")
    w.wait_for(f"text={w.discussion_text}")


def step_discuss_header(w):
    w.click("id=chatHeader")
    wait_listing_price(w)
    w.click("id=NavigationBar.back")
    w.wait_for("id=chatTable")


def step_discuss_bubble(w):
    # Back to the clients list, closed: the sheet again, now with the client's bubble.
    w.click("id=NavigationBar.back")
    w.wait_for("id=closeContacts")
    w.click("id=closeContacts")
    # The list slides away over the sheet: a tap before it has gone may land on it.
    w.wait_gone("id=closeContacts")
    w.tap_until("id=sharing: client@veltmoor.example", "--", f"text={w.discussion_text}")
    # The thread's close control, then the sheet's: back on the listing.
    w.click("id=chatCloseButton")
    w.wait_for("id=closeButton")
    w.click("id=closeButton")
    w.wait_gone("id=closeButton")


def step_discuss_inbox(w):
    """The sheet's "VIEW ALL DISCUSSIONS FOR THIS LISTING" opens the inbox about the listing: the walk's
    discussion is its row, under the floating button to discuss it with another client."""
    open_sharing_sheet(w)
    # Its panel, with the button, comes in with the slide.
    with w.untimed():
        w.click("text=VIEW ALL DISCUSSIONS FOR THIS LISTING")
    # The sheet goes first; the inbox opens once it has.
    w.wait_dismissed(350, "text=DISCUSS WITH MY CLIENT")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")
    # The inbox slides up from its first frame: its floating button, at the foot, comes in with the slide.
    with w.untimed():
        w.wait_for("id=recommendButtonLabel", "text=DISCUSS WITH ANOTHER CLIENT")
        w.wait_for("id=messagePreview", f"text={w.discussion_text}")


def step_discuss_inbox_row(w):
    """A row opens its thread; back again on the inbox."""
    w.tap_until("id=messagePreview", f"text={w.discussion_text}", "--", "id=chatTable")
    w.wait_for(f"text={w.discussion_text}")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSS THIS LISTING")


def step_discuss_inbox_button(w):
    """The floating button opens the clients list to start another discussion; its back arrow returns."""
    w.tap_until("id=recommendButton", "--", "text=SELECT CLIENT")
    w.click("id=contactsBack")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")


def step_discuss_inbox_swipe(w):
    """A row dragged left with the mouse uncovers the delete action; its tap asks first, and DELETE leaves the
    no-results row."""
    w.swipe_left(w.wait_still("id=messagePreview", f"text={w.discussion_text}"))
    w.click("class=platform::SwipeActionsView")
    answer_question(w, r"delete this discussion\?", "delete")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")


# ---- Contacting listing agents: the listing's agent row opens the form with every agent chosen; Send asks
# to confirm the names, Confirm has the stand-in write to each, and the form closes by itself.

def outbox_holds(w, kind, what):
    if f'"kind":"{kind}"' not in w.admin_get("/__admin/outbox"):
        raise StepFailed(f"the stand-in's outbox holds no mail to {what}")


def step_contact_agent(w):
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "re=^(seller|landlord)'s agents?$"))
    w.wait_for("re=^contact listing agents?$")
    # The form slides in from the right from its first frame: its send button, at the right, and the agents'
    # rows come into the display with the slide.
    with w.untimed():
        w.wait_for("id=sendMessageButton")
        w.wait_for("id=agentName")
    recipients_once(w)


def recipients_once(w):
    """The mail form to a listing's agents shows each recipient's address once: its tag in the "To" field, with
    no second row of the same addresses above it."""
    w.wait_at_rest()
    w.dump_now()
    # A copy in capitals (the spelling of the hidden bubbles) counts as a second one.
    shown = [v.text.lower() for v in w.views if v.cls == "platform::Label" and "@" in v.text]
    if not shown:
        raise StepFailed('the "To" field shows no address')
    twice = sorted({text for text in shown if shown.count(text) > 1})
    if twice:
        raise StepFailed(f"the form shows {', '.join(twice)} more than once")


def step_contact_agent_sent(w):
    w.click("id=sendMessageButton")
    w.wait_for("text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:")
    w.click("text=CONFIRM")
    # The mail goes once the question has gone; the answer's alert follows.
    w.wait_dismissed(404, "text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:")
    w.wait_for("text=MESSAGE SUCCESSFULLY SENT")
    # The stand-in's outbox holds the mail, from the walk's agent.
    outbox_holds(w, "contact_broker_with_listing", "the listing's agents")
    # The form closes two seconds after the answer, with the alert: a click on its OK could land, as the form
    # goes, on the listing under it. (The answer is what the user waited for; the close comes on a timer.)
    with w.untimed():
        w.wait_gone("id=sendMessageButton")
        w.wait_for("re=^(asking|rent)")


def select_listings(w, count, top, bottom):
    """`count` listings of the results list picked by their select buttons, each one not picked yet whose
    button's top stands between the heights `top` and `bottom` of the display."""
    picked = ""
    for nth in range(1, count + 1):
        w.wait_for("idprefix=Select button: ")
        # A listing not picked yet (its button's name may keep its state until redrawn).
        choice = None
        for view in w.views:
            if view.id.startswith("Select button: ") and top <= view.y <= bottom:
                listing = re.sub(r"^Select button: [a-z]+ ", "", view.id)
                if listing != picked:
                    choice = (view, listing)
                    break
        if choice is None:
            raise StepFailed("no unselected listing shows whole")
        picked = choice[1]
        w.click_view(choice[0])
        w.wait_for(f"idprefix=Number of selected listings: {nth}")


def contact_selected_listings_agents(w):
    """The more button of the bar that holds "Deselect all", "Contact Listing Agents": the several-listings
    form, with its message written and taken (SEND on)."""
    # The more button stands right of "Deselect all", in the same bar.
    deselect = w.wait_for("id=Deselect all button")
    more = [v for v in w.views if v.cls == "platform::Button" and v.x >= deselect.right
            and v.y >= deselect.y - 10 and v.bottom <= deselect.bottom + 10]
    if not more:
        raise StepFailed('no more button beside "Deselect all"')
    w.click_view(more[-1])
    w.click("id=cell: Contact Listing Agents")
    w.wait_for("id=contactAgentsSentence")
    w.wait_for("id=contactAgentsSendButton")
    # A click in the message area below its first line puts the cursor in it. The message is taken once its
    # input ends editing (a tap on the subject); then Send comes on.
    w.click_in(("class=platform::TextView", r"re=^\[write message here"), lambda text: (text.x + text.w // 2, text.bottom - 3))
    w.wait_for("class=QPlainTextEdit", "flag=focused")
    w.type_text("Walk inquiry about both listings")
    w.wait_for("text=Walk inquiry about both listings")
    w.click("id=subjectInput")
    w.wait_gone("id=contactAgentsSendButton", "flag=disabled")


def cc_typing_field(w, *queries):
    """The CC area's field to type an address into (matching the queries), as the last look shows it, or None."""
    cc = w.last("id=ccInput")
    if cc is None:
        return None
    typing = [v for v in w.matches("class=QLineEdit", *queries) if v.inside(cc.x, cc.y, cc.w, cc.h)]
    return typing[-1] if typing else None


def type_into_cc(w, clear=False):
    """A click on the CC area's field, until it has the keyboard's focus; then, with `clear`, what it holds
    selected and erased."""
    w.wait_for("id=ccInput")
    field = cc_typing_field(w)
    if field is None:
        raise StepFailed("CC shows no field to type an address into")
    w.click_view(field)
    w.wait_until("the CC field has the focus", lambda: cc_typing_field(w, "flag=focused") is not None,
                 failure="a click on the CC field gave it no focus")
    if clear:
        w.key("ctrl+a", "BackSpace")
        w.wait_until("the CC field is empty", lambda: cc_typing_field(w, "text=") is not None)


def cc_refused_then_sent(w, typed):
    """The several-listings form: each address of `typed` that is none, typed into CC, stops SEND with the
    reason (INVALID EMAIL ADDRESS, the address named), OK takes the reason away, nothing went and the form
    stays; the address cleared, SEND goes to the listings' agents and the form goes."""
    mails = outbox_size(w)
    for nth, address in enumerate(typed):
        # The refusal keeps what was typed: the next address replaces it. (A Backspace in the empty field
        # would take away the tag before it.)
        type_into_cc(w, clear=nth > 0)
        w.type_text(address)
        w.wait_until(f'CC holds "{address}"', lambda held=f"text={address}": cc_typing_field(w, held) is not None)
        w.click("id=contactAgentsSendButton")
        w.wait_for("text=INVALID EMAIL ADDRESS")
        # The reason names the address (the field itself holds it too).
        w.wait_until(f"the reason names {address}", lambda named=address.lower(): any(
            named in v.text.lower() and v.cls != "QLineEdit" for v in w.views))
        w.click("text=OK")
        w.wait_dismissed(404, "text=INVALID EMAIL ADDRESS")
        if outbox_size(w) != mails or not w.shows("id=contactAgentsSentence"):
            raise StepFailed(f'SEND went with "{address}" in CC, which is no address')
    type_into_cc(w, clear=True)
    w.click("id=subjectInput")
    w.click("id=contactAgentsSendButton")
    w.wait_gone("id=contactAgentsSentence")
    outbox_holds(w, "contact_brokers_with_listings", "the listings' agents")
    looks138.mails_went_said(w)


def step_contact_agents(w):
    """The results list: two listings selected, the top bar's more button, "Contact Listing Agents": the
    several-listings form; an address typed into CC that is none ("bad@") stops SEND with the reason and
    nothing goes; cleared, the mail goes to the stand-in's outbox and the form goes back to the list."""
    to_list_view(w)
    select_listings(w, 2, w.window_y + 130, w.window_y + w.window_h - 100)
    contact_selected_listings_agents(w)
    cc_refused_then_sent(w, ("bad@",))
    # Back on the list, still choosing: "Deselect all" leaves the choice.
    w.wait_for("text=Selected")
    w.click("id=Deselect all button")
    w.wait_for("idprefix=Listing Results: ")


# ---- The report wizard: opened from a listing's share sheet, a building comparison chosen, walked to its
# last step and created on the stand-in, then left.

def open_report_wizard_from_listing(w):
    """The report wizard from the open listing's share sheet (CREATE REPORT), sliding in."""
    w.tap_until("id=Share Button", "--", "text=SHARE THIS LISTING:")
    w.click("text=CREATE REPORT")
    w.wait_dismissed(404, "text=SHARE THIS LISTING:")
    w.wait_for("id=ReportWizardViewController")


def step_report_open(w):
    # Out of the compare screen; the panel's MY TAGS, its tagged items (the walk's search may hold none).
    w.tap_until("id=bar button: close", "--", "id=tagsActionView")
    w.tap_until("id=tagsActionView", "--", "text=MY TAGS")
    if not w.attempt(w.wait_for, "text=TAGGED ITEMS", timeout=3):
        if not w.attempt(w.wait_for, "idprefix=image: tag selected ", timeout=3):
            w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
        w.click("text=APPLY")
        w.wait_for("text=TAGGED ITEMS")
    # The first tagged item that opens as a listing: its share sheet offers "Create Report".
    tried, opened = set(), False
    for _ in range(8):
        found = next_item_row(w, tried)
        if found is None:
            continue
        row = found[0]
        w.click_at(row.x + row.w // 2, row.y + 80)
        w.wait_for("id=NavigationBar.back")
        # The share button, at the right, comes in with the listing's slide.
        if w.attempt(w.wait_for, "id=Share Button", timeout=5, untimed=True):
            opened = True
            break
        w.click("id=NavigationBar.back")
        w.wait_gone("id=NavigationBar.back")
    if not opened:
        raise StepFailed("no tagged item opened as a listing with a share button")
    open_report_wizard_from_listing(w)
    # The wizard slides in from its first frame; it loads its report types once it is on display and shows
    # them through its refresh's two fades.
    with w.untimed():
        w.wait_for("text=Select Report")
        w.wait_for("text=Building Comparison")


def step_report_type(w):
    w.tap_until("text=Building Comparison", "--", "id=bar button: next")
    w.wait_for("text=Customize Report")


def step_report_generate(w):
    w.tap_until("id=bar button: next", "--", "id=reportWizardApplyButton")
    w.wait_for("text=Generate Report")
    w.wait_gone("id=bar button: next")


def step_report_created(w):
    # The comparison needs its title before the button takes a tap.
    w.tap_until("id=Report Title textField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Walk comparison")
    # The row takes the title when its editing ends.
    w.key("Return")
    w.wait_gone("class=QLineEdit", "flag=focused")
    w.wait_for("id=reportWizardApplyButton", "text=GENERATE REPORT")
    w.poll(lambda: not w.matches("id=reportWizardApplyButton", "flag=disabled"), timeout=5)
    w.tap_until("id=reportWizardApplyButton", "--", "text=REPORT CREATED")
    w.wait_for("re=^building comparison was created with 1 listing")
    # OK acts once the alert's fade ends: the wizard's going is timed from there.
    w.click("text=OK")
    w.wait_dismissed(404, "text=REPORT CREATED")


def step_report_leave(w):
    # A report made is not thrown away: OK on "REPORT CREATED" takes the wizard back to the listing that
    # opened it, with no question to discard it.
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")
    if w.shows("text=DISCARD REPORT?"):
        raise StepFailed("the wizard asked to discard a report already made")


# ---- The market report: the demo search's six charts, the limit, the reorder screen, the PDF menu ------

def open_demo_saved_search(w):
    """Backs out of whatever stands over the shell (a listing, the account panel) and opens the demo agent's
    first saved search from the bar's menu."""
    back_out_to_results(w, 8)
    w.wait_gone("id=AccountViewController")
    open_saved_search_phone(w, "re=^Two bedrooms under three million$")


def list_count(w, untimed=False):
    """The list's count once the search's first page is in: the same on two looks in a row."""
    def read():
        return digits(w.wait_for(*LISTINGS_ANY, untimed=untimed).text)
    return w.settle(read, "the list's count does not settle")


def step_saved_searches_close(w):
    """MY SAVED SEARCHES from the bar's menu, closed by its own X: the bar takes the very next tap, which drops
    the menu again (one click, no second try); the menu's close then folds it."""
    back_out_to_results(w, 8)
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
    w.click("id=closeSavedSearches")
    w.wait_gone("id=SavedSearchesTableViewController")
    w.click("id=SavedSearchBar")
    search_menu_opens(w, ("class=platform::NavigationBar",), ("id=My Saved Searches Button",))
    w.click("id=Close Button")
    w.wait_gone("id=My Saved Searches Button")


def step_saved_search_open(w):
    """The saved search opens with every criterion it holds: its list counts two bedrooms and up, and its form
    has the bedrooms' 2+ chip chosen. Closed again unchanged."""
    open_demo_saved_search(w)
    to_list_view(w)
    w.wait_for("text=Two bedrooms under three million")
    w.saved_search_count = list_count(w)
    open_search_form_from_menu(w, "text=Tap to edit or save")
    # The bedroom chips are the form's first "1+", "2+" and "3+"; the chosen one is filled with the form's
    # colour, the others with their grey (sampled beside the chip's text), once the form has come to rest:
    # while it slides and fades in, every chip reads as the same pale colour. (The form answered the click
    # from its first frame; the chips' row comes into the display later in the slide.)
    w.wait_for("text=2+", untimed=True)
    w.wait_at_rest()
    # The screen is read until its pixels show the form at rest too (the last frame may follow the dump).
    colours = {}

    def two_chosen():
        for chip in ("1+", "2+", "3+"):
            found = w.matches(f"text={chip}")
            if not found:
                raise StepFailed(f"the form shows no bedroom chip {chip}")
            colours[chip] = w.colour_at(found[0].x + 5, found[0].y + found[0].h // 2)
        return colours["2+"] != colours["1+"] and colours["1+"] == colours["3+"]
    w.poll(two_chosen, lambda _: "the saved search's form does not have its 2+ bedroom chip chosen "
           f"([{colours['1+']}] [{colours['2+']}] [{colours['3+']}])", fresh=False)
    # The form's X: the bar's leftmost button (its item's identifier does not reach the button it shows).
    close = [v for v in w.views if v.cls == "platform::Button" and v.x < w.window_x + 60
             and v.y < w.window_y + 91 and v.w <= 44]
    if not close:
        raise StepFailed("the form's bar shows no close button")
    w.click_view(close[-1])
    w.wait_gone("re=reset filters$")
    w.wait_for(*LISTINGS_ANY)


def step_market_report_open(w):
    """The demo agent's first saved search and the charts tab: its report's charts."""
    open_demo_saved_search(w)
    w.tap_until("id=analyticsButton", "--", "id=chartGrid")
    # The report's tiles drawn, as many as the display shows (two); the limit's step counts all six.
    w.wait_for(CHART_TILE_CLASSES, count=2)
    w.wait_for("class=MarketReportTwoPiecePieChartTableViewCell")
    if w.shows("prefix=THIS CHART COULD NOT LOAD"):
        raise StepFailed("a chart of the demo report did not load")


def doughnut_total(w):
    """The total of the market report's doorman doughnut (the listings of the search it counts), once it
    stands still: its figure counts up to its total."""
    chart = w.wait_for("class=MarketReportTwoPiecePieChartTableViewCell")

    def read():
        w.dump_now()
        labels = [v for v in w.views if v.cls == "CountingLabel" and v.inside(*chart.frame)]
        total = digits(labels[-1].text) if labels else ""
        return total or None
    return w.settle(read, "the doughnut shows no steady total")


def step_market_report_count(w):
    """The report's doorman doughnut counts the listings of the search on screen: the list's count."""
    if not w.saved_search_count:
        raise StepFailed("no count of the saved search's list to compare with")
    total = doughnut_total(w)
    if total != w.saved_search_count:
        raise StepFailed(f"the doughnut counts {total} listings, the list {w.saved_search_count}")


def step_market_report_limit(w):
    """The add button with six charts on the report: the limit's alert."""
    w.click("id=addChart")
    w.wait_for("text=MAXIMUM 6 CHARTS ALLOWED")
    w.click("text=OK")
    w.wait_gone("text=MAXIMUM 6 CHARTS ALLOWED")


def step_market_report_reorder(w):
    """A chart held down: the reorder screen with its wobbling tiles over its own grey."""
    # Held down once the grid stands still: a press on a tile still moving is no long press.
    cx, cy = w.wait_still("class=MarketReportTwoPiecePieChartTableViewCell").center()
    w.xdotool("mousemove", cx, cy, "mousedown", 1)
    time.sleep(1.2)
    w.xdotool("mouseup", 1)
    w.wait_for("id=MarketReportChartReorderViewController")
    grid = w.wait_for("id=reorderGrid")
    # Below the last row of tiles the screen shows its own grey, nothing of the report it covers. (The screen
    # may still be sliding up.)
    colour = [""]

    def grey():
        colour[0] = w.colour_at(grid.x + 20, grid.bottom - 30)
        return colour[0] == "247 247 247"
    w.poll(grey, lambda _: f"the reorder screen shows [{colour[0]}] below its tiles, not its grey", fresh=False)


def step_market_report_reorder_close(w):
    """The reorder screen closed without a change: the report's grid again."""
    w.click("id=reorderDismiss")
    w.wait_gone("id=MarketReportChartReorderViewController")
    w.wait_for("id=chartGrid")


def step_market_report_pdf(w):
    """The PDF button: whom to send the report to; cancelled."""
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    w.wait_for("text=CLIENT EMAIL")
    w.click("text=CANCEL")
    w.wait_gone("text=SEND REPORT PDF TO:")


def addresses(w):
    """The detail list's rows in the last dump, top to bottom."""
    return sorted(w.matches("id=detailField:address", "re=[a-z0-9]"), key=lambda v: v.y)


def step_detail_list_open(w):
    """A whole chart of the report tapped: its pieces to pick from, each with its colour disc; the first opens
    its list in the same stack, with the piece's title and the floating sort button's count. What the piece's
    click answers is the list sliding in and its first page's rows; the sort button leaves while the page
    loads and comes back with its count once its half-second hide has run out, which the walk waits for
    untimed."""
    w.tap_until("class=MarketReportTwoPiecePieChartTableViewCell", "--", "id=MarketReportResultDetailItemSelector")
    w.wait_for("id=pieceTitle")
    w.click("id=pieceTitle")
    w.wait_for("id=MarketReportResultDetailList")
    w.wait_for("id=detailField:address", "re=[a-z0-9]")
    with w.untimed():
        w.wait_for("id=detailListSortText", "re=^[0-9,]+ listings? by address$")
        # The floating sort button stands inside the screen, centred, above the first row's address.
        button = w.wait_for("id=detailListSortButton")
        # The button springs in and takes its count's width: measure it once it stands still.
        button = w.until_still(button, ("id=detailListSortButton",), pause=0.3)
    rows = addresses(w)
    first_y = rows[0].y if rows else 0
    if button.x < w.window_x or button.right > w.window_x + w.window_w:
        raise StepFailed(f"the sort button ({button.x}+{button.w}) leaves the screen ({w.window_x}+{w.window_w})")
    off = (button.x + button.w // 2) - (w.window_x + w.window_w // 2)
    if abs(off) > 2:
        raise StepFailed(f"the sort button is not centred ({off} points off)")
    if button.bottom > first_y:
        raise StepFailed(f"the sort button (bottom {button.bottom}) covers the first row (top {first_y})")
    # [phone] A price per bedroom reads as one, "($450,000/BR)", as the price per foot beside it does (it stood
    # bare in the third column, under no heading, as a second price). Kept as designed: the addresses shorten
    # their street and avenue (ST., AVE.).
    w.wait_for(r"re=^\(\$[0-9,]+/BR\)$")
    written_out = [v.text for v in rows if re.search(r"\b(STREET|AVENUE)\b", v.text)]
    if written_out:
        raise StepFailed(f"the piece's list writes out a street or avenue: {written_out[0]!r}")


def step_detail_list_sort(w):
    """The floating sort button opens the panel; "Lowest Price" re-sorts and the button reads its order. What
    the choice answers is the list in its new order: it empties at once and takes the first page of the new
    order (timed). The sort button leaves while that page loads and comes back reading the new order once its
    half-second hide has run out, which the walk waits for untimed."""
    w.click("id=detailListSortButton")
    # The panel slides down from above the list: its choice is clicked once it stands.
    before = [v.text for v in addresses(w)]
    if not before:
        raise StepFailed("the list shows no rows before its sort")
    w.click("id=sortItem:Lowest Price")

    def reordered():
        rows = [v.text for v in addresses(w)]
        return bool(rows) and rows != before
    w.wait_until("the rows in their new order", reordered)
    w.wait_for("id=detailListSortText", "re= by lowest price$", untimed=True)


def step_detail_list_row(w):
    """A row opens its listing above the list; back returns to the list."""
    w.wait_at_rest()
    w.wait_for("id=detailField:address", "re=[a-z0-9]")
    # The third row, well inside the list.
    rows = addresses(w)
    if len(rows) < 3:
        raise StepFailed("the list shows fewer than three rows")
    w.click_view(rows[2])
    w.wait_for("id=NavigationBar.back")
    w.wait_gone("id=detailListSortText")
    w.click("id=NavigationBar.back")
    w.wait_for("id=detailListSortText", "re= by lowest price$")


def step_detail_list_close(w):
    """Back to the pieces, then the selector's own close: the report's grid again."""
    w.click("id=NavigationBar.back")
    w.wait_for("id=MarketReportResultDetailItemSelector")
    w.wait_gone("id=MarketReportResultDetailList")
    w.click("id=pieceSelectorClose")
    w.wait_gone("id=MarketReportResultDetailItemSelector")
    w.wait_for("id=chartGrid")


# ---- The price range on the number pad, a guest's discussions and tags, and the market report's prompts
# over the tab bar.

def points_of(w, view):
    """The view's frame in points of the app's screen, measured from the screen's top left corner, a point
    being the screen's width / 390 display pixels (the phone's width)."""
    s = w.window_w / 390
    return (int((view.x - w.window_x) / s + 0.5), int((view.y - w.window_y) / s + 0.5), int(view.w / s + 0.5),
            int(view.h / s + 0.5))


def step_price_range_on_the_pad(w):
    """A Min above the Max, both typed on the number pad: the form says so above the pad, where it can be
    read; a click into the Max moves the editing there, and the pad's next digit lands in the Max, not in the
    Min."""
    w.click(PRICE_MAX)
    tap_number_pad(w, 4000000)
    w.wait_for(PRICE_MAX, r"re=^\$?4,?000,?000$")
    w.click(PRICE_MIN)
    focused_in(w, PRICE_MIN)
    tap_number_pad(w, 6000000)
    w.wait_for(PRICE_MIN, r"re=^\$?6,?000,?000$")
    message_above(w, ("id=numberPad",), "the top of the number pad")
    # The Max clicked while the Min edits: the editing moves there, and so do the pad's digits.
    w.click(PRICE_MAX)
    focused_in(w, PRICE_MAX, r"re=^\$?4,?000,?000$")
    tap_number_pad(w, 0)
    try:
        w.wait_for(PRICE_MAX, r"re=^\$?40,?000,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the pad's digit did not land in the Max ({failure.reason})") from None
    try:
        w.wait_for(PRICE_MIN, r"re=^\$?6,?000,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the Min changed though the Max was clicked ({failure.reason})") from None
    w.click("text=Done")
    w.wait_gone("id=numberPad")


def guest_discussions_centred(w):
    """Whether the guest's empty state of discussions stands in the middle of the screen, whole, with its
    button in full: the picture's title and LOG IN centred (within 2 points), the button 240 by 44 points
    inside the screen, below the text."""
    w.wait_for("prefix=It's quiet in here")
    w.wait_for("text=LOG IN", "class=platform::Button")
    # Read at rest: not while the inbox slides in or the state fades in.
    w.wait_at_rest()
    tx, _, tw, _ = points_of(w, w.wait_for("prefix=It's quiet in here"))
    bx, by, bw, bh = points_of(w, w.wait_for("text=LOG IN", "class=platform::Button"))
    middle = 195
    if abs(tx + tw // 2 - middle) > 2:
        raise StepFailed(f"the title's middle stands at x {tx + tw // 2}, not at the screen's middle ({middle})")
    if abs(bx + bw // 2 - middle) > 2:
        raise StepFailed(f"LOG IN's middle stands at x {bx + bw // 2}, not at the screen's middle ({middle})")
    if not (238 <= bw <= 242 and 42 <= bh <= 46):
        raise StepFailed(f"LOG IN is {bw}x{bh} points, not 240x44")
    if bx < 0 or bx + bw > 390 or by + bh > w.window_h * 390 // w.window_w:
        raise StepFailed(f"LOG IN ({bx} {by} {bw} {bh}) lies partly outside the screen")


def step_guest_skip(w):
    """A guest: signed out, past the landing's "Skip for now", on the default search's list."""
    w.tap_until("text=Skip for now", "--", "idprefix=Listing Results: ")
    # The notification question comes with the first list, maybe while the welcome tour fades in: it is
    # answered once nothing fades any more (a press on a fading screen is dropped).
    if w.poll(lambda: w.matches("prefix=Would you like to receive notifications"), timeout=6):
        w.wait_gone("flag=fading")
        w.answer_prompts()
    w.wait_for("class=ListingTableViewCell")


def step_guest_price_range(w):
    """The guest's search form, fresh: the price range typed on the pad, then closed with its X."""
    step_edit_search(w)
    step_price_range_on_the_pad(w)
    close_search_form(w)
    w.wait_for("class=ListingTableViewCell")


def step_guest_discussions_from_a_row(w):
    """The discussion button of a results row: the guest's inbox, its empty state in the middle."""
    w.wait_for("class=ListingTableViewCell")
    w.wait_gone("flag=sliding")
    w.click_view(row_discussion_button(w))
    w.wait_for("id=messagesTitle")
    guest_discussions_centred(w)
    w.click("id=messagesBack")
    w.wait_gone("id=messagesTitle")
    w.wait_for("class=ListingTableViewCell")


def step_guest_discussions_from_the_panel(w):
    """The account panel's DISCUSSIONS: the same empty state, over the panel."""
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    guest_discussions_centred(w)
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def step_guest_account_clients(w):
    """[phone] A guest's account panel names its first row CLIENTS, as its Part has it for a user without a role,
    beside DISCUSSIONS and MY TAGS, and offers LOG IN."""
    if not w.shows("id=accountActionView"):
        w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.wait_for("text=CLIENTS")
    w.wait_for("text=LOG IN")


def step_guest_tags(w):
    """The panel's MY TAGS: the log-in state at once, with no load failure before or after it."""
    w.tap_until("id=tagsActionView", "--", "text=Nothing tagged yet!")
    w.wait_for("text=LOG IN", "class=platform::Button")
    w.wait_gone("flag=fading")
    if w.shows("prefix=UNABLE TO LOAD"):
        raise StepFailed("the guest's tags show a load failure")
    w.wait_for("text=Nothing tagged yet!")
    w.click("id=bar button: close")
    w.wait_gone("text=Nothing tagged yet!")
    close_panel(w)


def step_market_report_client_email(w):
    """[phone] The report's PDF for a client: the address prompt confirms with SEND (it sends the report, it saves
    nothing); its CANCEL and SEND stand free of the tab bar (it steps aside while the prompt is up) and inside the
    screen; CANCEL closes the prompt and the bar comes back."""
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    w.click("text=CLIENT EMAIL")
    w.wait_dismissed(404, "text=SEND REPORT PDF TO:")
    w.wait_for("id=TextInputSave", "text=SEND")
    w.wait_gone("flag=fading")
    for which in ("TextInputCancel", "TextInputSave"):
        button = w.wait_for(f"id={which}")
        frame = " ".join(str(n) for n in button.frame)
        if button.bottom > w.window_y + w.window_h or button.y < w.window_y:
            raise StepFailed(f"{which} ({frame}) lies outside the screen")
        # Drawn later means drawn above: the tab bar must not stand over the button.
        lines = [v.line for v in w.views if v.id == which]
        bars = [v for v in w.views if lines and v.line > lines[0] and v.id == "tabBarView"]
        if bars:
            bar = bars[0]
            if bar.x < button.right and bar.right > button.x and bar.y < button.bottom and bar.bottom > button.y:
                raise StepFailed(f"the tab bar ({' '.join(str(n) for n in bar.frame)}) covers {which} ({frame})")
    w.click("id=TextInputCancel")
    w.wait_gone("id=TextInputSave")
    w.wait_for("id=tabBarView")


# ---- A reply in a thread ---------------------------------------------------------------------------------

def lowest_bubble(w):
    """The class of the thread's lowest bubble in the last dump."""
    bubbles = sorted((v for v in w.views if v.cls.endswith("ChatBubbleTableViewCell")), key=lambda v: (v.y, v.cls))
    return bubbles[-1].cls if bubbles else ""


def client_writes(w, token, discussion, text):
    """The demo client's message in a discussion, from a device of hers (a session of the walk's own): its id."""
    try:
        answer = json.loads(w.api_call("/api/comments", {"body": text, "commentable_id": discussion,
                                                         "commentable_type": "Notification"}, token=token))
        return answer["id"]
    except (OSError, ValueError, KeyError) as error:
        raise StepFailed(f"the stand-in took no message from the client: {error}") from None


def bubble_shows(w, text):
    """Whether a bubble of the open thread reads `text` (the last dump), not only a list's preview of it."""
    cells = [v for v in w.views if v.cls.endswith("ChatBubbleTableViewCell")]
    return any(label.inside(*cell.frame) for label in w.matches(f"text={text}") for cell in cells)


def step_thread_followed(w):
    """[both] The agent's DISCUSSIONS open, the client writes from her own device: the row of their discussion
    comes to the top with her message, with no input; opened, its thread shows her next message by itself,
    and loses it when she deletes it. What the other person does reaches the app by the push service's stream
    (the stand-in is it)."""
    if w.device == "tablet":
        import tablet  # pylint: disable=import-outside-toplevel
        tablet.panel_row(w, "discussionsActionView")
    else:
        w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview")
    w.wait_at_rest()
    token = walk_session(w, "client@veltmoor.example")
    try:
        listed = json.loads(w.api_call("/api/notifications.json?sort_by=updated_at", token=token))
        discussion = next(d for d in listed.get("notifications", [])
                          if d.get("broker_email") == "agent@veltmoor.example")["id"]
    except (OSError, ValueError, StopIteration, KeyError) as error:
        raise StepFailed(f"the demo client's discussion with the agent: {error}") from None
    first = walk_name("Walk from her phone")
    client_writes(w, token, discussion, first)
    with w.untimed():
        w.wait_for("id=messagePreview", f"text={first}")
    w.tap_until("id=messagePreview", f"text={first}", "--", "id=chatTable")
    w.wait_for("id=messageInput")
    w.wait_until("her message in the open thread", lambda: bubble_shows(w, first))
    w.wait_at_rest()
    second = walk_name("Walk pushed")
    said = client_writes(w, token, discussion, second)
    # No input of the walk's starts this wait, whose clock runs from its last one: bench_UserWaits times it
    # from the send ("pushed-message").
    with w.untimed():
        w.wait_until("her next message in the open thread, with no input", lambda: bubble_shows(w, second))
    try:
        request = urllib.request.Request(f"{w.api}/api/comments/{said}", headers={"authorization": token},
                                         method="DELETE")
        with urllib.request.urlopen(request, timeout=30) as answer:
            answer.read()
    except OSError as error:
        raise StepFailed(f"the stand-in deleted no message of the client's: {error}") from None
    with w.untimed():
        w.wait_until("her deleted message gone from the open thread", lambda: not bubble_shows(w, second))
    if not bubble_shows(w, first):
        raise StepFailed("the open thread lost the message that was not deleted")
    if w.device == "tablet":
        tablet.to_home(w)
    else:
        w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
        w.click("id=closeMessages")
        w.wait_gone("id=messagesTitle")
        w.wait_for("id=discussionsActionView")


def step_thread_reply(w):
    """The account panel's DISCUSSIONS, a demo thread opened: a reply typed and sent shows as the newest
    bubble of the thread, on the right, and back on the inbox the thread's row reads the reply."""
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview")
    # The topmost thread.
    w.click_view(min(w.matches("id=messagePreview"), key=lambda v: v.y))
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput")
    reply = walk_name("Walk reply")
    w.click("id=messageInput")
    w.type_text(reply)
    # The lowest bubble before the reply: when it is the user's own, the reply's row comes in only once that
    # bubble has faded its icon, in 0.2 s; the input empties at once.
    last_own = lowest_bubble(w) == "RightChatBubbleTableViewCell"
    w.click("id=sendButton")
    w.wait_gone("id=messageInput", f"text={reply}")
    if last_own:
        w.clock_after(200)
    w.wait_for("class=RightChatBubbleTableViewCell")
    w.wait_for(f"text={reply}")
    # The reply is the thread's newest bubble, the lowest one: the sender's, on the right.
    lowest = lowest_bubble(w)
    if lowest != "RightChatBubbleTableViewCell":
        raise StepFailed(f"the thread's lowest bubble is a {lowest}, not the reply")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview", f"text={reply}")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


# ---- Everything in the app's one window: the photo viewer, and a progress HUD that ends with its save ---
# The photo viewer opens in the app's window (no window of its own beside it), its photo drawn, its close
# button there (a listing's viewer has no Share); a sideways drag turns the photo, and the close button closes it. The profile save, slowed
# by the stand-in, outlives the screen that started it: leaving the editor and logging out leaves no HUD once the
# save has ended, the log-out question stands above the HUD while both show, and the landing's buttons take a tap
# as soon as they show.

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


def start_slow_profile_save(w):
    """SAVE in the profile editor with its save held back by the stand-in; the progress HUD shows."""
    w.stand_in_fault("/api/user/update", delay_ms=6000)
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.click("id=settingsSave")
    w.wait_for("id=HUDFrameView")


def slow_save_leaves_no_hud(w):
    """The HUD goes once the held save has ended (6 s after it began), and the faults are lifted."""
    try:
        w.wait_gone("id=HUDFrameView", untimed=True)
    except StepFailed as failure:
        w.attempt(w.stand_in_fault)
        raise StepFailed(f"the progress HUD stays after its save: {failure.reason}") from None
    w.stand_in_fault()


def log_out_to_landing(w):
    """The log-out question, asked with the HUD still up, stands above it; YES brings the landing, whose
    e-mail button takes the first tap."""
    w.click("id=logoutButton")
    w.wait_for(r"re=log out\?")
    def line_of(*queries):
        found = w.last(*queries)
        return found.line if found is not None else 0
    if w.shows("id=HUDFrameView") and line_of(r"re=log out\?") < line_of("id=HUDFrameView"):
        raise StepFailed("the progress HUD is drawn over the log-out question")
    # YES logs out once the question has faded out (an alert's choice acts after its dismissal): the landing
    # is timed from there.
    w.click("text=YES")
    w.wait_dismissed(404, r"re=log out\?")
    w.wait_for("text=Sign in with e-mail")
    w.tap_until("text=Sign in with e-mail", "--", "id=SigninEmail")


def step_slow_save_log_out(w):
    """The phone: in a fresh session of the agent's (the log-out ends it), the editor over the account panel,
    Back while the save runs, then LOG OUT."""
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    start_slow_profile_save(w)
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    log_out_to_landing(w)
    slow_save_leaves_no_hud(w)


# ---- What holds across a session: a new tag's list at its top, a listing's tags after a restart ----------

def tag_list_starts_at_its_top(w):
    """The list of tags a listing's tags row opens, once a new tag is created there: at rest at its top, its
    first section's header right under the search field and that section's first tag under it (a bare
    footer once made the list's content taller than its rows, and the scroll to the new tag put the first
    section out of sight over blank space)."""
    w.wait_still("class=TagTableViewCell")
    w.dump_now()
    header = w.last("text=Shared with clients")
    field = w.last(TAG_FIELD)
    first = w.last("idprefix=label: Casey's shortlist")
    if header is None or field is None or first is None:
        raise StepFailed("the tag list does not show its first section's header and first tag under the search "
                         "field")
    if header.y < field.bottom or first.y < header.bottom - 1:
        raise StepFailed(f"the tag list is scrolled: its first header at {header.y} (the search field ends at "
                         f"{field.bottom}), its first tag at {first.y}")


def first_row_of_demo_search(w):
    """The demo saved search's list; its first row and its listing's id."""
    open_demo_saved_search(w)
    to_list_view(w)
    w.wait_still("class=ListingTableViewCell")
    rows = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
    if not rows:
        raise StepFailed("the demo saved search lists no listing")
    row = rows[0]
    ids = [v.id[len("TAG BUTTON "):] for v in w.views if v.inside(*row.frame) and v.id.startswith("TAG BUTTON ")]
    if not ids:
        raise StepFailed("the first row shows no tag button")
    return row, ids[0]


def step_tag_list_after_create(w):
    """The first listing of the demo saved search tagged from its row with a new tag: the tag list, at rest
    after the tag's creation, starts at its top."""
    _, w.kept_id = first_row_of_demo_search(w)
    w.click(f"id=TAG BUTTON {w.kept_id}")
    w.kept_tag = walk_name("Kept")
    create_tag(w, w.kept_tag)
    tag_list_starts_at_its_top(w)
    w.click("id=bar button: back")
    w.wait_for(f"id=TAG BUTTON {w.kept_id}", "re=[0-9]")


def step_tags_after_restart(w):
    """The listing tagged before the restart (nothing of that session kept on this side): its row counts the
    tag and its detail's tags row names it."""
    if not w.kept_id:
        raise StepFailed("no listing was tagged before the restart")
    row, row_id = first_row_of_demo_search(w)
    if row_id != w.kept_id:
        raise StepFailed(f"the demo saved search's first listing is {row_id} after the restart, {w.kept_id} "
                         "before")
    try:
        w.wait_for(f"id=TAG BUTTON {w.kept_id}", "re=[0-9]")
    except StepFailed:
        raise StepFailed("the tagged listing's row shows no tag after the restart") from None
    rows = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
    row = rows[0] if rows else row
    # The row's middle: its address, clear of the tag and select buttons.
    w.click_at(row.x + row.w // 2, row.y + row.h // 3)
    w.wait_for("id=NavigationBar.back")
    w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell")
    if w.shows("text=Tap to add tags"):
        raise StepFailed('the tagged listing\'s detail says "Tap to add tags" after a restart')
    w.wait_for(f"text={w.kept_tag}")



# ---- The share form's SEND over the keyboard ----------------------------------------------------------

def step_share_send_above_done(w):
    """While MESSAGE edits, the form's SEND stands whole above the keyboard's Done bar; a click into the message
    itself keeps the keyboard, its bar and the form where they stand, and the typing goes on in the message."""
    done = w.wait_still("text=Done")
    send = w.wait_for("id=Send Button")
    # The bar that holds Done: the toolbar whose frame holds the button, else the button itself.
    bars = [v for v in w.matches("classre=Toolbar") if v.y <= done.y and v.bottom >= done.bottom]
    bar_top = min([v.y for v in bars] + [done.y])
    if send.bottom > bar_top:
        raise StepFailed(f"SEND ends at y {send.bottom}, under the Done bar's top at y {bar_top}")
    before = recipient_top(w)
    box = w.wait_for("id=Message Box")
    w.click_at(box.x + box.w // 2, box.y + min(box.h // 2, 40))
    w.wait_for("text=Done")
    w.wait_still("id=Recipient Email Field")
    after = recipient_top(w)
    if after is None or abs(after - before) > 2:
        raise StepFailed(f"a click into MESSAGE moved the form from y {before} to y {after}")
    w.key("ctrl+End")
    w.type_text(" twice")
    w.wait_for("re=walked by.* twice")
    if w.last("id=Send Button").bottom > bar_top:
        raise StepFailed("SEND went under the Done bar while MESSAGE was typed into")


# ---- ADD CLIENT's group picker, then Done at once (phone) --------------------------------------------------

def outbox_size(w):
    """How many mails the stand-in has sent."""
    import json  # pylint: disable=import-outside-toplevel
    return len(json.loads(w.admin_get("/__admin/outbox")).get("mails", []))


def add_client_up_to_group(w, add_button):
    """ADD CLIENT opened by `add_button`, a name and an address typed and its group picker open at rest: the
    picker's Done and its Buyers row."""
    w.tap_until(add_button, "--", "text=ADD CLIENT")
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Dora Quick")
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("dora.quick@example.com")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    w.wait_at_rest()
    return w.wait_for("id=groupPickerDone"), w.wait_for("id=groupLabel", "text=Buyers")


def add_client_group_then_done(w, add_button, failure):
    """ADD CLIENT's group picker goes by itself a moment after a group is chosen: Buyers chosen, a press on the
    picker's Done made at once, while it still stands, and let go once the form stands again must send
    nothing and leave the form open with the group taken (`failure` says otherwise)."""
    done, row = add_client_up_to_group(w, add_button)
    mails = outbox_size(w)
    w.click_view(row)
    w.xdotool("mousemove", *done.center(), "mousedown", 1)
    with w.untimed():
        w.wait_gone("text=SELECT A GROUP")
        w.wait_for("id=clientGroupField", "text=Buyers")
        w.wait_at_rest()
        w.xdotool("mouseup", 1)
        w.wait_at_rest()
    if outbox_size(w) != mails or not w.shows("text=ADD CLIENT"):
        raise StepFailed(failure)


def group_then_done_after(w, delays_s, failure):
    """[tablet] On an open ADD CLIENT form: for each delay, its group picker opened, Buyers tapped and the
    picker's Done clicked that long after the tap, as a user aims at Done while the picker goes by itself and
    the form comes back (0.3 to 1 s): no invitation goes (`failure` says otherwise) and the form stays."""
    for delay in delays_s:
        w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
        w.wait_at_rest()
        done, row = w.wait_for("id=groupPickerDone"), w.wait_for("id=groupLabel", "text=Buyers")
        mails = outbox_size(w)
        w.click_view(row)
        # The user's own timing, not a wait for the screen: the click goes when the user's hand gets there.
        w.xdotool("mousemove", *done.center(), "sleep", f"{delay:.2f}", "click", 1)
        with w.untimed():
            w.wait_gone("text=SELECT A GROUP")
            w.wait_for("id=clientGroupField", "text=Buyers")
            w.wait_at_rest()
        if outbox_size(w) != mails or not w.shows("text=ADD CLIENT"):
            raise StepFailed(f"{failure} ({delay} s after the group tap)")


def leave_asking(w, close, form_query, kept_query):
    """A form with typing in it left by `close`: "DISCARD CHANGES?" comes first; CANCEL keeps the form with
    its typing (`kept_query`), then `close` again and DISCARD leave it."""
    w.click(close)
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_for(*kept_query)
    if not w.shows(form_query):
        raise StepFailed("CANCEL on DISCARD CHANGES? left the form")
    w.click(close)
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_gone(form_query)


def step_clients_add_group_done(w):
    """ADD CLIENT's group picker goes by itself a moment after a group is chosen: a press on its Done made right
    after the choice and let go once the form stands again sends nothing (no invitation, the form still open,
    the group taken). The form's back then asks before it drops the name and address typed; DISCARD returns
    to the list."""
    add_client_group_then_done(
        w, "id=addContactButton", "a press on the picker's Done let go over the form sent the invitation or closed it")
    w.click("id=NavigationBar.back")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel")
# ---- Captions that act as their buttons, the client card's header, a long saved-search name -----------
# The words beside a floating round button ("ADD NEW CLIENT", "SEND INVITATION", "SEE OUR DISCUSSIONS") take
# the click the disc takes; the client card's header shades into its arc without a band; a long name saved
# from the bar is shown whole in it, on two lines if need be.

def step_clients_add_by_words(w):
    """"ADD NEW CLIENT" opens the form as the round button does; "SEND INVITATION" with nothing typed asks
    for the name and the address; the back arrow returns to the list."""
    w.tap_until("text=ADD NEW CLIENT", "--", "text=ADD CLIENT")
    w.wait_at_rest()
    w.click("text=SEND INVITATION")
    w.wait_for("text=EMAIL AND NAME ARE REQUIRED.")
    w.click("text=OK")
    w.wait_dismissed(404, "text=EMAIL AND NAME ARE REQUIRED.")
    w.click("id=NavigationBar.back")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def steepest_step_down(x, top, bottom):
    """The largest change of any colour channel from one pixel row to the next down the display's column x
    between top and bottom, and the row where it is."""
    from driver import _rgb, _root_image  # pylint: disable=import-outside-toplevel
    image = _root_image()
    if image is None:
        raise StepFailed("no picture of the display")
    steepest, at = 0, top
    above = _rgb(image, x, top)
    for y in range(top + 1, bottom):
        below = _rgb(image, x, y)
        if above and below:
            step = max(abs(a - b) for a, b in zip(above, below))
            if step > steepest:
                steepest, at = step, y
        above = below
    return steepest, at


def step_clients_card_header_and_words(w):
    """The card's header is one picture lightening towards its arc (no row steps to a band of another shade
    down its left edge), and the words "SEE OUR DISCUSSIONS" open the inbox narrowed to the client, as the
    round button does; its close control returns to the card."""
    w.wait_for("text=CLIENT DETAIL")
    w.wait_at_rest()
    veil = w.wait_for("id=transparentOverlay")
    steepest, at = steepest_step_down(veil.x + 12, veil.y - 20, veil.bottom - 2)
    if steepest > 8:
        raise StepFailed(f"the card's header steps by {steepest} at y {at} (its veil starts at {veil.y})")
    w.tap_until("text=SEE OUR DISCUSSIONS", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("text=CLIENT DETAIL")


def step_save_long_name(w):
    """The changed search saved under a long new name (SAVE, SAVE AS...): the bar shows the whole name, on two
    lines and smaller where one line cannot hold it, nothing of it cut."""
    w.click("id=saveSearchButton")
    w.click("text=SAVE AS...")
    w.wait_dismissed(404, "text=SAVE AS...")
    w.wait_for("id=TextInputSave")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    name = walk_name("Walk two bedrooms by the park")
    w.type_text(name)
    w.wait_for("class=platform::TextField", f"text={name}")
    w.click("id=TextInputSave")
    w.wait_gone("id=TextInputSave")
    shown = w.wait_for(f"text={name}")
    if shown.has_flag("truncated"):
        raise StepFailed(f'the bar cuts the name "{name}"')
# ---- A listing's words wherever it was opened from; the tagged items after Back -------------------------

def public_listing(w, listing_id):
    """The stand-in's whole record of a listing, as anyone may read it."""
    try:
        answer = json.loads(w.api_call(f"/api/v3/listings/{listing_id}"))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in did not give listing {listing_id}: {error}") from None
    return answer.get("listing", answer)


# The first of the demo discussions is about this rental of the walk's market (the stand-in seeds them
# about its first listings on the market that anyone may see).
DEMO_RENTAL_DISCUSSED = 4


def step_discussion_rental_header(w):
    """The panel's DISCUSSIONS (the client's: the agent's walk took the thread about this rental off the
    agent's list), the demo thread about a rental, its header: the listing opens from what the discussion
    names of it (no kind, no price per foot), and once its record is in its header reads RENT with the rent per
    foot, never ASKING. It is the client's first listing: its share button's hint comes by itself once the
    buttons have bounced in, and takes the next click, so it is tapped away before Back."""
    rental = public_listing(w, DEMO_RENTAL_DISCUSSED)
    if rental.get("sale_or_rental") != "R":
        raise StepFailed(f"listing {DEMO_RENTAL_DISCUSSED} of the demo discussions is not a rental")
    street = rental.get("address", "").upper()
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.tap_until("id=messageRelatedItem", f"prefix={street}", "--", "id=chatTable")
    # [phone] The thread's header words the rent as one: "$4,500/MO RENT | 1 BEDROOM", never ASKING.
    w.wait_for(r"re=^\$[0-9,.]+K?/MO RENT\b")
    if w.shows(r"re=\bASKING\b"):
        raise StepFailed("the thread's header words the rental as a sale")
    # (The thread has a Back of its own: what the tap leads to is the listing's price line.)
    w.tap_until("id=chatHeader", "--", r"re=^RENT \(\$[0-9,]+ / FT")
    w.wait_gone(r"re=^ASKING( \(|$)")
    # Its rooms and size are drawn again from the record: the square feet the discussion did not name show.
    if rental.get("sqft"):
        w.wait_for("text=" + f"{int(rental['sqft']):,}")
    step_listing_hint(w)
    w.tap_until("id=NavigationBar.back", "--", "id=chatTable")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    close_panel(w)


def walk_session(w, email):
    """A session of the walk's own on the stand-in, beside the app's, for what another user does meanwhile:
    its token."""
    try:
        answer = json.loads(w.api_call("/accounts/sign_in", {"user": {"email": email, "password": w.password}}))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in signed {email} in for the walk: {error}") from None
    token = answer.get("authentication_token") or (answer.get("user") or {}).get("authentication_token")
    if not isinstance(token, str) or not token:
        raise StepFailed(f"the stand-in's sign-in of {email} gave no token")
    return token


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


def inbox_row_unread(w, preview):
    """Whether the inbox's row whose last message reads `preview` shows its unread dot (the last dump); None
    while no such row shows."""
    texts = w.matches("id=messagePreview", f"text={preview}")
    if not texts:
        return None
    rows = [v for v in w.matches("class=MessagesTableViewCell") if texts[-1].inside(*v.frame)]
    if not rows:
        return None
    return any(v.inside(*rows[-1].frame) for v in w.matches("id=unreadMarker"))


def step_agent_shares_the_first_row(w):
    """The agent shares the first listing of the client's results with her, through a session of the walk's
    own: a discussion she has not read, which the app holds once it loads her discussions (as it signs in)."""
    _, w.shared_listing = first_whole_row(w)
    w.shared_message = walk_name("Walk share")
    token = walk_session(w, "agent@veltmoor.example")
    try:
        w.api_call("/api/v2/share_with_client", {"broker_share": {
            "clients": "client@veltmoor.example", "message": w.shared_message,
            "resources": [f"listings, {w.shared_listing}"], "cc": "0", "external_link": "0"}}, token=token)
    except OSError as error:
        raise StepFailed(f"the stand-in took no share of listing {w.shared_listing} from the agent: {error}") from None


def step_client_sheet_bubble_reads(w):
    """Signed in again, the client's DISCUSSIONS show the agent's share unread. Opened from its listing (the
    first row of the results, her first listing in this home: its share button's hint first), through the
    share menu's SEND WITHIN VELTMOOR and the agent's bubble, the thread shows the agent's message; back on the
    sheet, VIEW ALL DISCUSSIONS FOR THIS LISTING shows the discussion read: no dot, from the first look on."""
    if not getattr(w, "shared_message", None):
        raise StepFailed("the agent shared no listing with the client before she signed in again")
    message = w.shared_message
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_until("the shared listing's discussion, unread", lambda: inbox_row_unread(w, message) is True,
                 failure="the panel's DISCUSSIONS shows no unread discussion with the agent's share")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    close_panel(w)
    # Its listing, from its row; the share menu's sheet, with the agent's bubble.
    row, listing = first_whole_row(w)
    if listing != w.shared_listing:
        raise StepFailed(f"the client's first row is listing {listing} after she signed in again, "
                         f"{w.shared_listing} before")
    w.click_view(row)
    w.wait_for("id=NavigationBar.back")
    wait_listing_price(w)
    step_listing_hint(w)
    open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("text=DISCUSS WITH MY AGENT")
    w.tap_until("id=sharing: agent@veltmoor.example", "--", "class=LeftChatBubbleTableViewCell")
    w.wait_for(f"text={message}")
    w.click("id=chatCloseButton")
    w.wait_for("id=closeButton")
    with w.untimed():
        w.click("text=VIEW ALL DISCUSSIONS FOR THIS LISTING")
    w.wait_dismissed(350, "text=DISCUSS WITH MY AGENT")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")
    # The inbox draws its rows from the discussions it holds: the one just read shows no dot, as it first shows
    # and once it stands.
    w.wait_until("the shared listing's discussion in the inbox", lambda: inbox_row_unread(w, message) is not None)
    if inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble keeps its unread dot in the inbox")
    w.wait_at_rest()
    w.dump_now()
    if inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble keeps its unread dot in the inbox")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.tap_until("id=NavigationBar.back", "--", "class=ListingTableViewCell")


# The first page of the tagged items, as the app asks for it.
TAGGED_ITEMS_PAGE = "/tags/items?current_page=1&"


def answers_taken(w, address_part):
    """The app's log lines (its newest home's, the file and the one it rolled over to) of the answers it took
    from the stand-in for requests whose address holds `address_part`: a set, each line with its time."""
    logs = glob.glob(os.path.join(w.work, "*", "data", "**", "services.jsonl"), recursive=True)
    if not logs:
        return set()
    newest = max(logs, key=os.path.getmtime)
    taken = set()
    for path in (newest, os.path.join(os.path.dirname(newest), "services.1.jsonl")):
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as file:
                taken.update(line for line in file
                             if "Receiving SUCCESSFUL server response" in line and address_part in line)
    return taken


def shown_rows(w):
    """The address lines of the list shown whole in the app's window, top first (the last dump)."""
    top, bottom = w.window_y, w.window_y + w.window_h
    return sorted((v for v in w.matches("idprefix=ADDRESS: ") if v.y >= top and v.bottom <= bottom),
                  key=lambda v: v.y)


def no_type_by_number(w):
    """No row of the list names its type by the service's number ("540 | ..."), nor leaves it out."""
    numbered = [v for v in w.matches("idprefix=LISTING TYPE: ") if re.match(r"LISTING TYPE: [0-9]+ ", v.id)]
    if numbered:
        raise StepFailed(f"a row names its type by a number: {numbered[0].id!r}")
    # [phone] Every row that names its neighbourhood names its type beside it, a listing of a kind the
    # visible types leave out (land, commercial, other) in its own word.
    typed = {v.id.rsplit(" ", 1)[-1] for v in w.matches("idprefix=LISTING TYPE: ")}
    untyped = [v for v in w.matches("idprefix=NEIGHBORHOOD: ") if v.id.rsplit(" ", 1)[-1] not in typed]
    if untyped:
        raise StepFailed(f"a row names its neighbourhood but no type: {untyped[0].id!r}")


def step_tags_back_keeps_place(w):
    """Down the tagged items, a row opened and Back: the items come again (the item's tags may have changed
    there) and the list stands where the user left it; no building's row names its type by a number."""
    w.wait_for("text=TAGGED ITEMS")
    w.wait_still("idprefix=ADDRESS: ")
    no_type_by_number(w)
    before = shown_rows(w)
    x, y = w.middle()
    w.wheel(x, y, 4)

    def first_row():
        w.dump_now()
        rows = shown_rows(w)
        return rows[0].id if rows else None
    w.until(first_row, lambda first: first and before and first != before[0].id,
            lambda first: "the tagged items did not scroll")
    row = w.wait_still(f"id={shown_rows(w)[1].id}")
    no_type_by_number(w)
    w.click_view(row)
    w.wait_for("id=NavigationBar.back")
    pages = answers_taken(w, TAGGED_ITEMS_PAGE)
    w.click("id=NavigationBar.back")
    w.wait_for("text=TAGGED ITEMS")
    # The app logs an answer as it takes it, then hands it to the list: a dump asked for after the log
    # shows the list as the answer left it.
    w.until(lambda: answers_taken(w, TAGGED_ITEMS_PAGE), lambda taken: bool(taken - pages),
            lambda taken: "the tagged items did not come again after Back", timeout=w.step_timeout)
    back = w.wait_still(f"id={row.id}")
    if abs(back.y - row.y) > 2:
        raise StepFailed(f"the row opened stood at {row.y} and stands at {back.y} after Back")


def help_says_no_messenger(w):
    """HELP on the open panel: the app's own alert says there is no messenger here; OK closes it."""
    w.tap_until("id=inviteFriendsButton", "--", "text=MESSAGES")
    w.wait_for("text=MESSAGING IS NOT AVAILABLE ON THIS COMPUTER.")
    if w.shows("id=screenAlert"):
        raise StepFailed("HELP showed the platform's own dialog beside the app's alert")
    w.click("text=OK")
    w.wait_dismissed(404, "text=MESSAGES")
    w.wait_for("id=accountWrapperView")


def step_account_help(w):
    """The panel's HELP, in the app's own alert."""
    help_says_no_messenger(w)


# ---- Another saved search over one with unsaved changes (phone) -------------------------------------------

def open_saved_searches_phone(w):
    """MY SAVED SEARCHES from the phone's saved-search bar, from whatever stands over the results."""
    back_out_to_results(w, 6)
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")


def step_unsaved_switch(w):
    """The current search edited and shown (the bar says it is not saved) is not left for another without a
    question: "+" in MY SAVED SEARCHES asks first, and Cancel keeps the list; a saved search chosen asks again,
    and Discard loads it, saved as it was."""
    back_out_to_results(w, 6)
    w.wait_at_rest()
    if not search_is_unsaved(w):
        raise StepFailed("the bar does not say that the edited search is not saved")
    open_saved_searches_phone(w)
    w.wait_for("text=Two bedrooms under three million")
    w.click("id=New Search Button")
    answer_save_changes(w, "Cancel")
    w.wait_for("id=SavedSearchesTableViewController")
    w.click("text=Two bedrooms under three million")
    answer_save_changes(w, "Discard")
    w.wait_gone("id=SavedSearchesTableViewController")
    w.wait_for("text=Two bedrooms under three million")
    w.wait_gone("re=^(unsaved|tap to save changes)$", untimed=True)


# ---- The saved searches' "+" while the search chosen is still running (phone) -----------------------------

def step_new_search_while_held(w):
    """A saved search chosen while the stand-in holds its results: the list closes and the search runs; the
    list opened again meanwhile has its "+" disabled (it would do nothing), and enabled once the results
    come. The list's X closes it."""
    w.stand_in_fault("/search/fetch", delay_ms=600000)  # held until lifted
    try:
        open_saved_searches_phone(w)
        w.click("text=Rentals under $5,000")
        w.wait_gone("id=SavedSearchesTableViewController")
        w.wait_gone("text=MY SAVED SEARCHES")
        w.wait_for("id=HUDFrameView")
        w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
        w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
        w.wait_for("id=New Search Button", "flag=disabled", "noflag=sliding")
    finally:
        w.stand_in_fault()
    # Once the results are in (the progress card gone), the phone closes what it presents over them (this list
    # too) and shows the search: the screen at rest, a list still open has its "+" enabled again, and its X
    # closes it.
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.wait_at_rest()
    w.poll(lambda: not w.matches("id=SavedSearchesTableViewController")
           or w.matches("id=New Search Button", "noflag=disabled"),
           "the saved searches' \"+\" stays disabled after the search's results came")
    if w.matches("id=SavedSearchesTableViewController"):
        w.click("id=closeSavedSearches")
        w.wait_gone("id=SavedSearchesTableViewController")
    w.wait_for("text=Rentals under $5,000")


# ---- A CMA over a rental: the Sale CMA takes none of it, the Rental CMA's show sheet wants a photo, and its last
# step a recipient and a subject (phone) -------------------------------------------------------------------

def bar_next(w, *flags):
    """The wizard's Next as the dump shows it (its bar item's view, flagged disabled while it takes no tap)."""
    return w.wait_for("id=bar button: next", *flags)


def step_cma_sale_over_rental(w):
    """The first rental of the demo agent's rentals, its share sheet's CREATE REPORT: the Sale CMA lists no
    comparable (a rental is not one) and its Next is disabled; back in the report types, the Rental CMA lists
    the rental and its Next takes a tap."""
    back_out_to_results(w, 6)
    to_list_view(w)
    w.wait_for("text=Rentals under $5,000")
    w.wait_still("class=ListingTableViewCell")
    rows = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
    if not rows:
        raise StepFailed("the rentals list no listing")
    w.click_at(rows[0].x + rows[0].w // 2, rows[0].y + rows[0].h // 3)
    w.wait_for("id=Share Button", untimed=True)
    w.wait_at_rest()
    open_report_wizard_from_listing(w)
    with w.untimed():
        w.wait_for("text=Comparative Market Analysis")
    w.click("text=Comparative Market Analysis")
    w.click("text=Sale CMA")
    w.wait_for("id=NavigationBar", "text=Sale CMA")
    bar_next(w, "flag=disabled")
    w.wait_at_rest()
    if w.shows("class=ReportListingCollectionViewCell"):
        raise StepFailed("the Sale CMA lists the rental among its comparables")
    w.click("id=bar button: back")
    w.click("text=Rental CMA")
    w.wait_for("class=ReportListingCollectionViewCell")
    bar_next(w, "noflag=disabled")


def photo_badges(w):
    """The badges (numbers) the photo picker's photos show in the last dump, by photo, top left first: the labels
    drawn within each photo's cell, after it and before the next one."""
    cells = sorted(w.matches("class=SelectImageCollectionViewCell"), key=lambda v: v.line)
    badges = []
    for at, cell in enumerate(cells):
        end = cells[at + 1].line if at + 1 < len(cells) else None
        badges.append((cell.y, cell.x, [v.text for v in w.views if v.cls == "platform::Label" and v.line > cell.line
                                        and (end is None or v.line < end) and v.inside(*cell.frame)]))
    return [texts for _, _, texts in sorted(badges)]


def step_cma_show_sheet_photo(w):
    """Next to the rental's show sheet, whose photo is required: Next is disabled until one is chosen. The Photos
    row opens the picker; a click on the first photo gives it the badge 1 (and no other photo a badge), 1/10;
    the picker's close, and Next takes a tap."""
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.click("id=bar button: next")
    photos = w.wait_for("class=platform::Label", "text=Photos")
    bar_next(w, "flag=disabled")
    w.wait_at_rest()
    rows = [v for v in w.matches("class=PhotoPreviewView") if v.y <= photos.y < v.bottom]
    if not rows:
        raise StepFailed("the show sheet's Photos row is not a photo row")
    buttons = [v for v in w.matches("class=platform::Button") if v.inside(*rows[-1].frame)]
    w.click_view(buttons[-1] if buttons else rows[-1])
    w.wait_for("class=PhotosEditView")
    w.wait_for("text=0/10")
    w.wait_at_rest()
    cells = sorted(w.matches("class=SelectImageCollectionViewCell"), key=lambda v: (v.y, v.x))
    if len(cells) < 2:
        raise StepFailed(f"the photo picker shows {len(cells)} photo(s)")
    w.click_view(cells[0])
    w.wait_for("text=1/10")
    w.wait_at_rest()
    w.dump_now()
    badges = photo_badges(w)
    if badges[0] != ["1"] or any(b for b in badges[1:]):
        raise StepFailed(f"after a click on the first photo the picker's badges read {badges}")
    picker = w.last("class=PhotosEditView")
    close = [v for v in w.matches("class=platform::Button") if v.inside(*picker.frame) and v.y < picker.y + 60]
    if not close:
        raise StepFailed("the photo picker shows no close button")
    w.click_view(close[-1])
    w.wait_gone("class=PhotosEditView")
    bar_next(w, "noflag=disabled")


def step_cma_required_delivery(w):
    """Next past the options to the last step: GENERATE REPORT is disabled until both a recipient and a subject
    are given (a recipient alone leaves it so), then makes the report; OK on "REPORT CREATED" takes the wizard
    back to the listing."""
    w.click("id=bar button: next")
    w.wait_for("text=Choose what the report shows")
    w.wait_at_rest()
    bar_next(w, "noflag=disabled")
    w.click("id=bar button: next")
    w.wait_for("id=reportWizardApplyButton", "flag=disabled")
    w.wait_at_rest()
    w.tap_until("id=Tag Cell: Search Text Field", "--", "class=QLineEdit", "flag=focused")
    w.type_text("casey.client@example.com")
    w.key("Return")
    w.wait_for("id=Remove Button: casey.client@example.com")
    w.wait_at_rest()
    if w.shows("id=reportWizardApplyButton", "noflag=disabled"):
        raise StepFailed("GENERATE REPORT takes a tap with a recipient and no subject")
    w.tap_until("id=Subject textField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Walk rental analysis")
    w.key("Return")
    w.wait_for("id=reportWizardApplyButton", "noflag=disabled")
    w.tap_until("id=reportWizardApplyButton", "--", "text=REPORT CREATED")
    w.wait_for("re=^rental cma was created with 1 listing")
    w.click("text=OK")
    w.wait_dismissed(404, "text=REPORT CREATED")
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")


def step_cma_listings_by_tag_scroll(w):
    """[phone] From the open listing, CREATE REPORT, Comparative Market Analysis, Sale CMA, "Add listings by tag",
    Favorites chosen and the picker closed: the tag's listings come after the step, and the wheel over the cards
    then scrolls them (the step stood still under the wheel and a drag, its cards below the first out of reach).
    Back leaves the wizard, its changes discarded."""
    w.wait_for("id=Share Button", untimed=True)
    w.wait_at_rest()
    open_report_wizard_from_listing(w)
    with w.untimed():
        w.wait_for("text=Comparative Market Analysis")
    w.click("text=Comparative Market Analysis")
    w.click("text=Sale CMA")
    w.wait_for("id=NavigationBar", "text=Sale CMA")
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.wait_at_rest()
    w.tap_until("text=Add listings by tag", "--", "idprefix=label: Favorites")
    w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
    # A second tag, for more cards than the screen holds.
    if w.shows("idprefix=label: Open house tour"):
        w.click("idprefix=label: Open house tour")
        w.wait_for("idprefix=image: tag selected ", count=2)
    w.click("id=bar button: close")
    w.wait_gone("idprefix=label: Favorites")
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.wait_for("class=ReportListingCollectionViewCell")
    w.wait_at_rest()
    cards = w.wait_for("class=ReportListingCollectionViewCell")
    lists = [v for v in w.matches("class=platform::CollectionView")
             if v.x <= cards.x and v.right >= cards.right and v.y <= cards.y + 2]
    if not lists:
        raise StepFailed("no list holds the wizard's cards")
    cards_list = max(lists, key=lambda v: v.w * v.h)
    w.screenshot(os.path.join(w.walk_dir, "cma-tagged-cards.png"))
    # Only the cards in sight are in the dump: one that the list's bottom edge cuts says there is more below.
    cut = [v for v in w.matches("class=ReportListingCollectionViewCell") if v.y < cards_list.bottom < v.bottom]
    top = min(v.y for v in w.matches("class=ReportListingCollectionViewCell"))
    w.wheel(cards_list.x + cards_list.w // 2, cards_list.y + cards_list.h // 2, 3)
    moved = w.poll(lambda: w.matches("class=ReportListingCollectionViewCell")
                   and min(v.y for v in w.matches("class=ReportListingCollectionViewCell")) < top - 20, timeout=5)
    if not moved and cut:
        raise StepFailed("the wizard's cards stand still under the wheel, the last in sight cut by the list's edge")
    if not moved:
        shown = w.matches("class=ReportListingCollectionViewCell")
        note(w, f"the tags' listings fit the screen ({len(shown)} cards in a list of {cards_list.h} points): "
                "nothing to scroll")
    for _ in range(3):
        if w.shows("text=DISCARD"):
            w.click("text=DISCARD")
            break
        if not w.shows("id=ReportWizardViewController"):
            break
        w.click("id=bar button: back")
        w.wait_at_rest()
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")


# ---- The quick compare across a restart in the same home (phone) -------------------------------------------

def compare_columns(w):
    """The account panel's QUICK COMPARE: each column's texts (address, prices, rooms), left to right; the screen
    left open."""
    back_out_to_results(w, 6)
    w.tap_until("id=Account Bar Button", "--", "id=compareActionView")
    w.tap_until("id=compareActionView", "--", "id=compareCollectionView")
    w.wait_for("class=CompareCell")
    w.wait_for(r"re=^\$[0-9.,]+[kmb]?$")
    w.wait_at_rest()
    w.dump_now()
    # Each column's texts: those drawn within it, after it and before the next column (the results under the
    # screen are drawn before it).
    cells = sorted(w.matches("class=CompareCell"), key=lambda v: v.line)
    columns = []
    for at, cell in enumerate(cells):
        end = cells[at + 1].line if at + 1 < len(cells) else None
        texts = [v.text for v in w.views if v.text and v.line > cell.line and (end is None or v.line < end)
                 and v.inside(*cell.frame)]
        columns.append((cell.x, " | ".join(texts)))
    return [texts for _, texts in sorted(columns)]


def step_compare_before_restart(w):
    """The compare list as the road leaves it (one listing), kept for after the restart; its screen closed."""
    w.compare_before = compare_columns(w)
    if len(w.compare_before) != 1:
        raise StepFailed(f"the compare screen shows {len(w.compare_before)} columns, not the 1 left")
    w.tap_until("id=bar button: close", "--", "id=compareActionView")
    close_panel(w)


def step_compare_after_restart(w):
    """After a clean restart in the same home: signed in still, the compare screen shows the same listing."""
    w.wait_for("id=Account Bar Button")
    now = compare_columns(w)
    if now != getattr(w, "compare_before", None):
        raise StepFailed(f"the compare screen shows {now} after the restart, {getattr(w, 'compare_before', None)} "
                         "before")
    w.tap_until("id=bar button: close", "--", "id=compareActionView")
    close_panel(w)


# ---- A web page left while it loads: the sign-up's terms, held by the stand-in ------------------------------

def step_terms_left_loading(w):
    """From the landing, SIGN UP and its terms link while the stand-in holds the page: the page shows (on the
    phone with its progress) and its bar's way out (the phone's close, the tablet's back); it, taken while the page
    still loads, returns to the sign-up form with no progress
    left, and the form takes a click at once."""
    w.wait_at_rest()
    if not w.shows("id=LandingSignUp"):
        w.click("id=SigninBack")
    w.tap_until("id=LandingSignUp", "--", "id=SignupView")
    w.stand_in_fault("/terms", delay_ms=600000)  # held until lifted
    try:
        w.click("id=SignupTermsAndPrivacy")
        w.wait_for("id=WebViewViewController")
        # The phone shows its progress over the page while it loads; the tablet only the page.
        if w.device == "phone":
            w.wait_for("id=HUDFrameView")
        w.click("id=webPageClose" if w.device == "phone" else "id=webPageBack")
        w.wait_gone("id=WebViewViewController")
        w.wait_for("id=SignupView")
        w.wait_gone("id=HUDFrameView")
    finally:
        w.stand_in_fault()
    w.tap_until("id=SignupFullName", "--", "class=QLineEdit", "flag=focused")
    w.click("id=SignupBack")
    w.wait_for("id=LandingSignUp")


# ---- A list whose rows change under the wheel; forms left with what was typed.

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
    for half in ("re=^PAST LISTINGS$", "re=^ACTIVE (SALES|RENTALS|LISTINGS)$"):
        if w.shows(half) or w.matches(half):
            w.click_view(w.scroll_window_to(100, 300, half))
            turnings()
    w.scroll_window_to(100, 300, "class=platform::TextField")


def step_profile_back_asks(w):
    """[phone] The profile editor's Back with a changed name asks "DISCARD CHANGES?": CANCEL keeps the editor
    and the name typed, DISCARD leaves it (the editor closed at once and the typing was lost)."""
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.tap_until("id=settingsName", "--", "class=QLineEdit", "flag=focused")
    w.key("End")
    w.type_text(" Jr")
    w.wait_for("id=settingsName", "re= Jr$")
    w.click("id=settingsBack")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_for("id=settingsName", "re= Jr$")
    w.click("id=settingsBack")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountWrapperView")
