"""The tablet's steps of the search: the search menu and form, its prices, SHOW and its refusals, saving,
the saved searches and the report of an unsaved search.
"""

import json
import os
import urllib.error

import reports
import search_form
import steps
import tablet
from basics import StepFailed
from steps import CHART_TILE_CLASSES, LISTINGS, PRICE_MAX, PRICE_MIN


def open_saved_search(w, name):
    """MY SAVED SEARCHES from the menu, and the search named; changes of the current search not saved are
    discarded when the app asks."""
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.click(f"text={name}")
    search_form.discard_changes_if_asked(w, "text=MY SAVED SEARCHES")
    w.wait_gone("text=MY SAVED SEARCHES")
    w.wait_for(f"text={name}")


def step_tablet_unsaved_switch(w):
    """The demo search, edited and shown (the bar says it is not saved), is not left for another without a
    question: "+" in MY SAVED SEARCHES asks first, and Cancel keeps the list and the edited search; a saved
    search chosen asks again, and Discard loads it, saved as it was."""
    tablet.to_home(w)
    if not search_form.search_is_unsaved(w):
        raise StepFailed("the bar does not say that the edited search is not saved")
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.wait_for("text=Two bedrooms under three million")
    w.click("id=New Search Button")
    search_form.answer_save_changes(w, "Cancel")
    w.wait_for("text=Two bedrooms under three million")
    w.click("text=Two bedrooms under three million")
    search_form.answer_save_changes(w, "Discard")
    w.wait_gone("text=MY SAVED SEARCHES")
    w.wait_for("text=Two bedrooms under three million")
    w.wait_gone("re=^unsaved$", untimed=True)


def step_tablet_saved_searches(w):
    """MY SAVED SEARCHES from the menu: the demo agent's searches; one chosen becomes the current search."""
    tablet.to_home(w)
    open_saved_search(w, "Two bedrooms under three million")
    # The market report pane under the map: the search's charts, the first two of its six on the display.
    w.wait_for(CHART_TILE_CLASSES, count=2)


def step_tablet_saved_searches_close(w):
    """MY SAVED SEARCHES from the menu, closed by its own X: the bar takes the very next tap, which drops the
    menu again (one click, no second try); the menu's close then folds it."""
    tablet.to_home(w)
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.click("id=closeSavedSearches")
    w.wait_gone("id=SavedSearchesTableViewController")
    w.click("id=savedSearchBarContainer")
    w.wait_for("id=transparentOverlay")
    search_form.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=MY SAVED SEARCHES",))
    w.click("id=Close Button")
    w.wait_gone("id=transparentOverlay")


def step_tablet_search_menu(w):
    """The saved-search bar's tap drops the search menu over the white veil: its three choices and its close
    button below the bar, on the display. What the tap answers is the veil and the menu starting to show;
    the walk then waits, untimed, for the entries to come down one after another."""
    w.tap_until("id=savedSearchBarContainer", "--", "id=transparentOverlay")
    search_form.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=EDIT SEARCH",))
    with w.untimed():
        bar_bottom = w.wait_for("id=iPadNavigationBar").bottom
        for what in ("EDIT SEARCH", "SEARCH BY ADDRESS", "MY SAVED SEARCHES"):
            w.wait_for(f"text={what}")
            # The buttons slide for 0.6 s: wait until this one has come below the bar.
            w.until(lambda: w.wait_for(f"text={what}").y, lambda y: y >= bar_bottom,
                    lambda y: f'"{what}" stays at y {y}, above the bar\'s bottom {bar_bottom}', timeout=5)
        w.wait_for("id=Close Button")


def map_pane_colours(w):
    """The distinct colours of a grid of points over the map pane's map: a map drawn with its tiles shows
    several, a blank pane one."""
    shown = w.wait_for("id=PropertiesMapView")
    points = [(shown.x + shown.w * i // 8, shown.y + shown.h * j // 8) for i in range(1, 8) for j in range(1, 8)]
    return {colour for colour in w.colours_at(points) if colour}


def step_tablet_map_behind_address_search(w):
    """[tablet] The search menu's SEARCH BY ADDRESS opens its modal over the dimmed panes: the map behind it is
    still drawn, its markers among the views and more than one colour on the pane (a picture of it is kept).
    What a user saw as a blank pane was the map's own content behind the modal, which stood higher than its
    place as if for a keyboard."""
    tablet.to_home(w)
    w.wait_at_rest()
    before = map_pane_colours(w)
    w.tap_until("id=savedSearchBarContainer", "--", "id=transparentOverlay")
    w.wait_for("text=SEARCH BY ADDRESS")
    w.wait_at_rest()
    w.click("text=SEARCH BY ADDRESS")
    w.wait_for("class=platform::TextField")
    w.wait_at_rest()
    w.screenshot(os.path.join(w.walk_dir, "address-search-over-the-map.png"))
    if not w.shows("class=MapMarker"):
        raise StepFailed("the map behind the address search holds no marker")
    during = map_pane_colours(w)
    if len(before) > 2 and len(during) <= 1:
        raise StepFailed(f"the map pane behind the address search is blank: {sorted(during)} (before: {len(before)} colours)")
    # A click on the dimmed panes beside the modal closes it (the bottom of the screen is the keyboard's).
    w.click_at(w.window_x + w.window_w - 40, w.window_y + 200)
    w.wait_gone("id=transparentOverlay")


def step_tablet_search_menu_close(w):
    """The menu's close button folds it away and lifts the veil; the bar opens it again, and a tap on the veil
    below the menu closes it too."""
    w.click("id=Close Button")
    w.wait_gone("id=transparentOverlay")
    w.tap_until("id=savedSearchBarContainer", "--", "id=transparentOverlay")
    w.wait_at_rest()
    veil = w.wait_for("id=transparentOverlay")
    w.click_at(veil.x + veil.w * 3 // 4, veil.bottom - 40)
    w.wait_gone("id=transparentOverlay")


def open_search_form(w):
    """EDIT SEARCH from the bar's menu: the search form over the dimmed panes."""
    w.tap_until("id=savedSearchBarContainer", "--", "text=EDIT SEARCH")
    w.click("text=EDIT SEARCH")
    w.wait_for("id=Apply search")


def close_form_by_backdrop(w):
    """A tap on the backdrop beside the form closes it (the form's own cancel), once its question about
    changed criteria, if it asks one, is answered DISCARD."""
    w.click_at(w.window_x + 60, w.window_y + w.window_h - 60)
    search_form.discard_if_asked(w, "id=Apply search")


def step_tablet_escape_closes(w):
    """[tablet] Escape closes the search menu, and the search form as its close button does."""
    w.tap_until("id=savedSearchBarContainer", "--", "text=EDIT SEARCH")
    search_form.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=EDIT SEARCH",))
    w.key("Escape")
    w.wait_gone("text=EDIT SEARCH")
    open_search_form(w)
    w.wait_at_rest()
    w.key("Escape")
    search_form.discard_if_asked(w, "id=Apply search")


def step_tablet_search_form(w):
    """EDIT SEARCH closes the menu and opens the search form over the dimmed panes; a tap on the backdrop
    beside it closes it."""
    open_search_form(w)
    close_form_by_backdrop(w)


def step_tablet_show_refused(w):
    """SHOW whose first page the service refuses says the service's reason over the panes (SOMETHING WENT
    WRONG!); one that gets no answer says that some results did not load. RETRY, once the service answers,
    loads the list."""
    for fault, said in ((dict(status=403), "text=FAULT SET FOR THIS PATH: FORBIDDEN"),
                        (dict(drop=True), "text=SOME OF YOUR SEARCH RESULTS DIDN'T LOAD")):
        open_search_form(w)
        w.stand_in_fault("/search/fetch", **fault)
        try:
            w.click("id=Apply search")
            w.wait_gone("id=Apply search")
            w.wait_for("text=SOMETHING WENT WRONG!")
            w.wait_for(said)
            w.wait_for("text=CONTINUE")
            if "status" in fault:
                w.wait_at_rest()
                w.screenshot(os.path.join(w.walk_dir, "show-refused.png"))
        finally:
            w.stand_in_fault()
        w.click("text=RETRY")
        w.wait_gone("text=SOMETHING WENT WRONG!")
        search_form.list_count(w)


def step_tablet_custom_boundary(w):
    """The same drawing in the search form over the dimmed panes; the backdrop closes the form after it."""
    open_search_form(w)
    search_form.draw_and_drop_boundary(w)
    close_form_by_backdrop(w)


def step_tablet_save_name(w):
    """The bar's SAVE with the start-up search (never saved) asks for a name at once in the bare saving form;
    CANCEL closes it."""
    w.click("id=iPadNavigationBarSave")
    w.wait_for("text=CANCEL")
    w.wait_gone("id=Apply search")
    w.click("text=CANCEL")
    w.wait_gone("text=CANCEL")


def step_tablet_search_price(w):
    """The form's price fields take the keys through the window: a click into Min and then Max, typed into
    each; the backdrop closes the form."""
    open_search_form(w)
    w.click(PRICE_MIN)
    w.type_text("500000")
    w.wait_for(PRICE_MIN, r"re=^\$?500,?000$")
    w.click(PRICE_MAX)
    w.type_text("2000000")
    w.wait_for(PRICE_MAX, r"re=^\$?2,?000,?000$")
    # Done ends the editing; the backdrop beside the form closes it.
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    close_form_by_backdrop(w)


def price_field_keeps(w, field):
    """A click into the price field (its identifier) keeps its figure, the caret at its end."""
    shown = w.last(f"id={field}")
    before = shown.text if shown is not None else ""
    w.click(f"id={field}")
    search_form.focused_in(w, f"id={field}")
    if before and not before.startswith("["):
        try:
            w.wait_for(f"id={field}", f"text={before}")
        except StepFailed:
            now = w.last(f"id={field}")
            raise StepFailed(f"a click into the {field} showing {before} left it showing "
                             f"{now.text if now is not None else ''}") from None


def step_tablet_price_click_keeps(w):
    """A click into a filled price field keeps its figure, the caret at its end: into the saved search's own
    prices with nothing editing, from one field into the other, and into a figure typed and left with Done.
    The form's X then asks before it drops the changed price: CANCEL keeps the form, DISCARD closes it."""
    tablet.to_home(w)
    open_search_form(w)
    w.wait_at_rest()
    try:
        w.wait_for(PRICE_MAX, r"re=^\$[0-9,]+$")
    except StepFailed:
        raise StepFailed("the saved search shows no maximum price to click into") from None
    for field in (PRICE_MAX, PRICE_MIN, PRICE_MAX):
        price_field_keeps(w, field[len("id="):])
    # A figure typed, the pad left with Done, then a click into it again.
    w.xdotool("key", "--delay", 20, "--repeat", 12, "BackSpace")
    w.type_text("2500000")
    w.wait_for(PRICE_MAX, r"re=^\$?2,?500,?000$")
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    price_field_keeps(w, PRICE_MAX[len("id="):])
    w.type_text("0")
    w.wait_for(PRICE_MAX, r"re=^\$?25,?000,?000$")
    # [tablet] The changed price is not dropped without a question (DISCARD CHANGES?), as on the phone.
    search_form.close_search_form(w, PRICE_MIN[len("id="):], asks=True)


def type_search_name(w, name):
    """The name prompt of the bar's SAVE: a click into its field and the name typed there."""
    w.click("id=iPadNavigationBarSave")
    w.wait_for("text=CANCEL")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(name)
    w.wait_for("class=platform::TextField", f"text={name}")


def step_tablet_save_name_type(w):
    """The name prompt of the bar's SAVE takes a click into its field and the name typed there; CANCEL closes
    it."""
    type_search_name(w, "Walk tablet search")
    w.click("text=CANCEL")
    w.wait_gone("text=CANCEL")


def step_tablet_save_search(w):
    """The bar's SAVE with the start-up search (never saved): its name typed into the prompt and saved; the
    bar's menu, MY SAVED SEARCHES lists it."""
    tablet.to_home(w)
    w.tablet_saved_name = steps.walk_name("Walk tablet search")
    type_search_name(w, w.tablet_saved_name)
    w.click("id=TextInputSave")
    w.wait_gone("text=CANCEL")
    w.wait_for(f"text={w.tablet_saved_name}")
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.wait_for("text=Two bedrooms under three million")
    w.wait_for(f"text={w.tablet_saved_name}")
    # Chosen again, it stays the current search.
    w.click(f"text={w.tablet_saved_name}")
    w.wait_gone("text=MY SAVED SEARCHES")
    w.wait_for(f"text={w.tablet_saved_name}")


def step_tablet_price_show(w):
    """The demo saved search (six charts in the market report pane), a Min and a Max price typed in EDIT
    SEARCH and SHOW: the list counts fewer listings and the report's doughnut counts the same as the list."""
    tablet.to_home(w)
    w.wait_for("text=Two bedrooms under three million")
    before = search_form.list_count(w, untimed=True)
    total = reports.doughnut_total(w)
    if total != before:
        raise StepFailed(f"before the prices the doughnut counts {total} listings, the list {before}")
    open_search_form(w)
    # The saved search has prices of its own: each field emptied, then typed into.
    w.click(PRICE_MIN)
    w.xdotool("key", "--delay", 20, "--repeat", 12, "BackSpace")
    w.type_text("1500000")
    w.wait_for(PRICE_MIN, r"re=^\$?1,?500,?000$")
    w.click(PRICE_MAX)
    w.xdotool("key", "--delay", 20, "--repeat", 12, "BackSpace")
    w.type_text("2000000")
    w.wait_for(PRICE_MAX, r"re=^\$?2,?000,?000$")
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    w.click("id=Apply search")
    w.wait_gone("id=Apply search")
    # The list follows first; its count settles on fewer listings.
    count = w.until(lambda: search_form.list_count(w, untimed=True), lambda c: int(c) < int(before),
                    lambda c: f"the list still counts {c} listings after the prices (before: {before})", pause=0.3)
    # Then the charts: the doughnut counts the narrower search's listings.
    w.until(lambda: reports.doughnut_total(w), lambda t: t == count,
            lambda t: f"after the prices the doughnut counts {t} listings, the list {count}", pause=0.3)


def _find_id(value, name):
    """The id of the first object named `name` in a JSON answer, wherever it stands."""
    if isinstance(value, dict):
        if value.get("name") == name and "id" in value:
            return value["id"]
        value = list(value.values())
    if isinstance(value, list):
        for item in value:
            found = _find_id(item, name)
            if found is not None:
                return found
    return None


def _find_key(value, key):
    if isinstance(value, dict):
        if isinstance(value.get(key), str):
            return value[key]
        value = list(value.values())
    if isinstance(value, list):
        for item in value:
            found = _find_key(item, key)
            if found:
                return found
    return None


def stored_search_state(w, name):
    """The stand-in's stored state of the demo agent's saved search named, read through a session of the
    walk's own beside the app's; None when it gives none."""
    try:
        signed_in = json.loads(w.api_call("/accounts/sign_in", {"user": {"email": "agent@veltmoor.example",
                                                                         "password": w.password}}))
        token = _find_key(signed_in, "authentication_token")
        if not token:
            return None
        search = _find_id(json.loads(w.api_call("/api/favorites/searches", token=token)), name)
        if search is None:
            return None
        return w.api_call(f"/api/search/state/{search}", token=token)
    except (OSError, ValueError, urllib.error.URLError):
        return None


def step_tablet_pdf_of_unsaved_edits(w):
    """The demo saved search edited (3+ bedrooms) and shown, so the bar says it is not saved; the report's PDF
    sent to the user's own address: the app says the PDF is the search as saved, sends it on SEND, and the
    saved search on the stand-in is as it was, the bar still unsaved."""
    before = stored_search_state(w, "Two bedrooms under three million")
    if before is None:
        raise StepFailed("the stand-in gives no state of the demo saved search")
    tablet.to_home(w)
    open_search_form(w)
    w.wait_at_rest()
    chips = w.matches("text=3+")
    if not chips:
        raise StepFailed("the form shows no 3+ bedroom chip")
    w.click_view(chips[0])
    w.click("text=Show")
    w.wait_gone("id=Apply search")
    w.wait_for("re=^unsaved")
    # The report's PDF button comes back with the edited search's charts, six requests of their own (the
    # charts' wait, which tablet-saved-searches times against the charts' budget): waited for untimed.
    w.wait_for("id=reportPDF", untimed=True)
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    # Each choice acts once its alert has faded out: what it brings is timed from there.
    w.click("text=MY EMAIL")
    w.wait_dismissed(404, "text=SEND REPORT PDF TO:")
    w.wait_for("text=YOUR CHANGES ARE NOT SAVED")
    w.click("text=SEND")
    w.wait_dismissed(404, "text=YOUR CHANGES ARE NOT SAVED")
    w.wait_for("text=MARKET REPORT PDF SENT!")
    w.click("text=OK")
    w.wait_gone("text=MARKET REPORT PDF SENT!")
    w.wait_for("re=^unsaved")
    after = stored_search_state(w, "Two bedrooms under three million")
    if after is None:
        raise StepFailed("the stand-in gives no state of the demo saved search after the PDF")
    if before != after:
        raise StepFailed("sending the PDF changed the saved search on the stand-in")


def step_tablet_save_form_titled(w):
    """The bar's SAVE with the never-saved search: the bare saving form's bar reads SAVE SEARCH over the name
    field; CANCEL closes it."""
    w.click("id=iPadNavigationBarSave")
    w.wait_for("text=CANCEL")
    w.wait_for("text=SAVE SEARCH")
    w.click("text=CANCEL")
    w.wait_gone("text=CANCEL")


def step_tablet_overwrite_dated(w):
    """After the OVERWRITE of the demo rentals search, MY SAVED SEARCHES lists it as saved today; its X closes
    the list."""
    import datetime  # pylint: disable=import-outside-toplevel
    tablet.to_home(w)
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    title = w.wait_for("text=Rentals under $5,000", "noflag=sliding")
    days = {datetime.date.today(), datetime.datetime.now(datetime.timezone.utc).date()}
    wanted = {f"SAVED {d.strftime('%B').upper()} {d.day}, {d.year}" for d in days}
    lines = [v.text for v in w.matches("re=^saved ") if title.y <= v.y <= title.y + 50 and abs(v.x - title.x) < 40]
    if not any(line.upper() in wanted for line in lines):
        raise StepFailed(f"the overwritten search is listed as {lines or 'undated'}, not as {sorted(wanted)}")
    w.click("id=closeSavedSearches")
    w.wait_gone("id=SavedSearchesTableViewController")


def step_tablet_charts_change_saves(w):
    """[tablet] A change of the charts alone (the tiles just taken off) is a change of the search: the bar says
    UNSAVED beside its SAVE; SAVE, SAVE AS... and a name store it, and the bar then says it is saved ("TAP TO
    EDIT OR SAVE") with no SAVE left."""
    tablet.to_home(w)
    w.wait_for("re=^unsaved$")
    w.click("id=iPadNavigationBarSave")
    # A saved search gets the save prompt first; one never saved goes straight to its name.
    if w.poll(lambda: w.matches("text=SAVE AS..."), timeout=3):
        w.click("text=SAVE AS...")
        w.wait_dismissed(404, "text=SAVE AS...")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    name = steps.walk_name("Walk charts search")
    w.type_text(name)
    w.wait_for("class=platform::TextField", f"text={name}")
    w.click("id=TextInputSave")
    w.wait_gone("id=TextInputSave")
    w.wait_for(f"text={name}")
    w.wait_for("id=savedSearchBarContainer")
    w.wait_gone("re=^unsaved$", untimed=True)
    w.wait_for("text=TAP TO EDIT OR SAVE", untimed=True)
    w.wait_gone("id=iPadNavigationBarSave", untimed=True)


def step_tablet_guest_save(w):
    """[tablet] A guest (past the landing's "Skip for now"): the bar's SAVE asks to log in over the save sheet,
    and NOT NOW takes the sheet away with the question: no SAVE SEARCH sheet with its lone X is left."""
    w.wait_at_rest()
    if not w.shows("text=Skip for now") and w.shows("id=SigninBack"):
        w.click("id=SigninBack")
    w.tap_until("text=Skip for now", "--", "id=iPadNavigationBar")
    w.wait_for(*LISTINGS)
    w.dismiss_prompt("Would you like to receive notifications")
    w.click("id=iPadNavigationBarSave")
    w.wait_for("text=PLEASE LOG IN TO SAVE SEARCH FILTERS.")
    w.click("text=NOT NOW")
    w.wait_dismissed(404, "text=PLEASE LOG IN TO SAVE SEARCH FILTERS.")
    w.wait_gone("id=transparentOverlay", untimed=True)
    w.wait_gone("text=SAVE SEARCH", untimed=True)
    w.wait_for(*LISTINGS)


def step_tablet_boundary_opens_on_the_search(w):
    """The search form's CUSTOM BOUNDARIES opens its map on the search's own area: the market fills the map
    (land all round its middle), not a patch of it in the open sea."""
    tablet.to_home(w)
    open_search_form(w)
    w.tap_until("id=Add Button: CUSTOM BOUNDARIES", "--", "text=Tap the map to begin drawing a boundary")
    area = w.wait_still("class=CustomBoundaryView")
    w.wait_at_rest()

    def land_round_the_middle():
        pixel = tablet._display()
        sea = pixel(area.x + 3, area.bottom - 4)
        cx, cy = area.center()
        points = [(cx + dx * area.w // 5, cy + dy * area.h // 5) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        return sum(1 for p in points if max(abs(a - b) for a, b in zip(pixel(*p), sea)) > 12)
    w.until(land_round_the_middle, lambda n: n >= 7,
            lambda n: f"the drawing map shows land at {n} of 9 points round its middle", pause=0.3)
    w.click("id=NavigationBar.back")
    w.wait_for("id=Apply search")
    close_form_by_backdrop(w)


def step_tablet_price_under_pointer(w):
    """[tablet] The search form stays under the pointer as the price minimum takes the click and its number pad
    comes up: a click where the maximum showed before edits the maximum (it landed on the bedrooms' Range, the
    form having jumped some 120 points)."""
    tablet.to_home(w)
    open_search_form(w)
    w.wait_at_rest()
    before = w.wait_still(PRICE_MAX)
    w.click(PRICE_MIN)
    search_form.focused_in(w, PRICE_MIN)
    w.type_text("500000")
    w.wait_at_rest()
    w.click_at(*before.center())
    w.wait_until("the click where the maximum showed edits the maximum",
                 lambda: w.last(PRICE_MAX, "flag=focused") is not None
                 or any(v.inside(before.x - 2, before.y - 2, before.w + 4, before.h + 4)
                        for v in w.matches("class=QLineEdit", "flag=focused")),
                 failure="the form moved as the minimum took the click: the next click missed the maximum")
    w.type_text("2000000")
    w.wait_for(PRICE_MAX, r"re=^\$?2,?000,?000$")
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    close_form_by_backdrop(w)
