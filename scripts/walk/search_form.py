"""The walk's steps of the search: the search menu, the search form (prices on the number pad, amenities,
neighbourhoods, a drawn boundary, bedrooms), SHOW and its refusals, saving, and the saved searches.
"""

import os
import time

import results
import steps
from basics import StepFailed


def step_edit_search(w):
    results.to_list_view(w)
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
    w.click(steps.PRICE_MIN)
    try:
        tap_number_pad(w, 750000)
    except StepFailed as failure:
        raise StepFailed(f"no number pad for the price ({failure.reason})") from None
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    try:
        w.wait_for(steps.PRICE_MIN, r"re=^\$?750,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the price typed did not reach the form ({failure.reason})") from None


def focused_in(w, field, *also):
    """The field takes the keys (the field itself flagged, or the line edit in it)."""
    steps.either(lambda: w.wait_for(field, "flag=focused"), lambda: w.wait_for("class=QLineEdit", "flag=focused", *also))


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
    w.click(steps.PRICE_MAX)
    w.wait_for("id=numberPad")
    w.type_text("3000000")
    w.wait_for(steps.PRICE_MAX, r"re=^\$?3,?000,?000$")
    w.click(steps.PRICE_MIN)
    focused_in(w, steps.PRICE_MIN)
    w.type_text("5000000")
    w.wait_for(r"re=^\$?5,?000,?000$")
    # The form says why, above the number pad's bar, where it can be read.
    message_above(w, ("class=platform::Toolbar",), "the pad's bar")
    # A click into the Max moves the editing there: the next digit lands in the Max, not in the Min.
    w.click(steps.PRICE_MAX)
    w.type_text("0")
    w.wait_for(steps.PRICE_MAX, r"re=^\$?30,?000,?000$")
    w.wait_for(steps.PRICE_MIN, r"re=^\$?5,?000,?000$")
    w.click(steps.PRICE_MIN)
    close_search_form(w, asks=True)
    w.wait_for("id=saveSearchButton")


def step_edit_search_again(w):
    """The form again, after the X: the bar's status says whether the search was touched, either way it
    opens."""
    open_search_form_from_menu(w, "re=^(tap to edit or save|unsaved)$")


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
        import tablet_search
        tablet.to_home(w)
        tablet_search.open_saved_search(w, name)
        return
    results.back_out_to_results(w, 6)
    open_saved_search_phone(w, f"text={name}")
    w.wait_for(f"text={name}")


def form_open(w):
    """The form of the current search, from the bar's menu; on the phone the bar must call the search
    unchanged."""
    if w.device == "tablet":
        import tablet_search  # pylint: disable=import-outside-toplevel  (it builds on this module)
        tablet_search.open_search_form(w)
    else:
        results.to_list_view(w)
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
    w.wait_for(steps.PRICE_MAX, r"re=^\$?5,?000$")
    w.click(steps.PRICE_MIN)
    w.type_text("9000")
    w.wait_for(steps.PRICE_MIN, r"re=^\$?9,?000$")
    w.wait_for("text=Min must be less than max")
    # A click into the filled Max keeps its figure, the caret at its end: a 0 typed makes it $50,000, above
    # the Min, and the message goes.
    w.click(steps.PRICE_MAX)
    w.wait_for(steps.PRICE_MAX, r"re=^\$?5,?000$")
    w.type_text("0")
    w.wait_for(steps.PRICE_MAX, r"re=^\$?50,?000$")
    w.wait_gone("text=Min must be less than max")
    # The Min again, above the Max once more, and the form left while it edits.
    w.click(steps.PRICE_MIN)
    w.type_text("0")
    w.wait_for(steps.PRICE_MIN, r"re=^\$?90,?000$")
    w.wait_for("text=Min must be less than max")
    close_search_form(w, "Asking Price Minimum Value Input")
    w.wait_for("text=Rentals under $5,000")
    if w.device == "tablet":
        w.wait_for("id=savedSearchBarContainer", untimed=True)
    else:
        w.wait_for(*steps.LISTINGS_ANY)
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
    if w.matches(steps.PRICE_MAX, r"re=^\$[0-9]"):
        w.click(steps.PRICE_MAX)
        w.wait_for("id=numberPad")
        w.xdotool("key", "--delay", 20, "--repeat", 12, "BackSpace")
        try:
            w.wait_for(steps.PRICE_MAX, r"re=^\[")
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
    steps.click_row_arrow(w, group)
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
        results.to_list_view(w)
        return w.wait_for(*steps.LISTINGS_ANY)
    try:
        count = int(steps.digits(steps.either(lambda: w.wait_for(*steps.LISTINGS_ANY), listings_on_the_list).text) or 0)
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


def open_demo_saved_search(w):
    """Backs out of whatever stands over the shell (a listing, the account panel) and opens the demo agent's
    first saved search from the bar's menu."""
    results.back_out_to_results(w, 8)
    w.wait_gone("id=AccountViewController")
    open_saved_search_phone(w, "re=^Two bedrooms under three million$")


def list_count(w, untimed=False):
    """The list's count once the search's first page is in: the same on two looks in a row."""
    def read():
        return steps.digits(w.wait_for(*steps.LISTINGS_ANY, untimed=untimed).text)
    return w.settle(read, "the list's count does not settle")


def step_saved_searches_close(w):
    """MY SAVED SEARCHES from the bar's menu, closed by its own X: the bar takes the very next tap, which drops
    the menu again (one click, no second try); the menu's close then folds it."""
    results.back_out_to_results(w, 8)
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
    results.to_list_view(w)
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
    w.wait_for(*steps.LISTINGS_ANY)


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
    w.click(steps.PRICE_MAX)
    tap_number_pad(w, 4000000)
    w.wait_for(steps.PRICE_MAX, r"re=^\$?4,?000,?000$")
    w.click(steps.PRICE_MIN)
    focused_in(w, steps.PRICE_MIN)
    tap_number_pad(w, 6000000)
    w.wait_for(steps.PRICE_MIN, r"re=^\$?6,?000,?000$")
    message_above(w, ("id=numberPad",), "the top of the number pad")
    # The Max clicked while the Min edits: the editing moves there, and so do the pad's digits.
    w.click(steps.PRICE_MAX)
    focused_in(w, steps.PRICE_MAX, r"re=^\$?4,?000,?000$")
    tap_number_pad(w, 0)
    try:
        w.wait_for(steps.PRICE_MAX, r"re=^\$?40,?000,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the pad's digit did not land in the Max ({failure.reason})") from None
    try:
        w.wait_for(steps.PRICE_MIN, r"re=^\$?6,?000,?000$")
    except StepFailed as failure:
        raise StepFailed(f"the Min changed though the Max was clicked ({failure.reason})") from None
    w.click("text=Done")
    w.wait_gone("id=numberPad")


def step_save_long_name(w):
    """The changed search saved under a long new name (SAVE, SAVE AS...): the bar shows the whole name, on two
    lines and smaller where one line cannot hold it, nothing of it cut."""
    w.click("id=saveSearchButton")
    w.click("text=SAVE AS...")
    w.wait_dismissed(404, "text=SAVE AS...")
    w.wait_for("id=TextInputSave")
    w.tap_until("class=platform::TextField", "--", "class=QLineEdit", "flag=focused")
    name = steps.walk_name("Walk two bedrooms by the park")
    w.type_text(name)
    w.wait_for("class=platform::TextField", f"text={name}")
    w.click("id=TextInputSave")
    w.wait_gone("id=TextInputSave")
    shown = w.wait_for(f"text={name}")
    if shown.has_flag("truncated"):
        raise StepFailed(f'the bar cuts the name "{name}"')


# ---- Another saved search over one with unsaved changes (phone) -------------------------------------------

def open_saved_searches_phone(w):
    """MY SAVED SEARCHES from the phone's saved-search bar, from whatever stands over the results."""
    results.back_out_to_results(w, 6)
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")


def step_unsaved_switch(w):
    """The current search edited and shown (the bar says it is not saved) is not left for another without a
    question: "+" in MY SAVED SEARCHES asks first, and Cancel keeps the list; a saved search chosen asks again,
    and Discard loads it, saved as it was."""
    results.back_out_to_results(w, 6)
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
