"""Steps of what reads alike on every road (scripts/walk/README.md): a building found by its address typed with
the unit and opened for that unit, a listing opened from its building's rows with the monthlies its own answer
carries, the sort named as the sort panel names it, the photo viewer's photo standing still as "Photo copied"
comes, and the map's card strip coming to rest on a card."""

import os
import re

import results
from basics import StepFailed


def step_address_with_unit(w):
    """[phone] SEARCH BY ADDRESS with the unit typed after the address ("78 Quarry Lane #8C"): the building's row
    comes (it said "NO BUILDINGS FOUND"), and its click opens the building with its listings filtered to the unit,
    on PAST LISTINGS where only those hold it, the filter field showing "#8C" and the unit's row listed."""
    results.open_building_by_address(w, address_with_unit(w))
    w.wait_for("id=NavigationBar.back")
    building_for_its_unit(w, lambda *q: w.scroll_window_to(100, 20, *q))


def address_with_unit(w):
    building, listing = results.sold_past_listing(w)
    return f"{building} #{listing.split('#', 1)[1]}"


def building_for_its_unit(w, scroll):
    """The building opened for the unit: PAST LISTINGS chosen, "#8C" in the filter, the unit's row listed."""
    _, listing = results.sold_past_listing(w)
    unit = listing.split("#", 1)[1]
    with w.untimed():
        scroll(results.LISTINGS_HALVES)
    w.wait_for(results.LISTINGS_HALVES, "flag=segment=1")
    scroll("class=QLineEdit", f"text=#{unit}")
    scroll(f"idprefix=Address: {listing} ")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-building-for-its-unit.png"))


def step_tablet_address_with_unit(w):
    """[tablet] The same from the tablet's home, the building in the inspector."""
    import tablet
    tablet.to_home(w)
    results.open_building_by_address(w, address_with_unit(w))
    w.wait_gone("id=transparentOverlay")
    x, y, top, _ = tablet.inspector_scroll_area(w)
    bottom = w.wait_for("id=inspectionContainer").bottom - 10
    building_for_its_unit(w, lambda *q: w.scroll_to(x, y, top, bottom, *q))


def step_tablet_building_current_listing(w):
    """[tablet] In the building just opened, the first of its CURRENT LISTINGS by a click on its row: the listing
    in the inspector."""
    import tablet
    x, y, top, bottom = tablet.inspector_scroll_area(w)
    row = w.scroll_to(x, y, top, bottom, "idprefix=Address: ")
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    tablet.bar_shows(w, "id=Compare Bar Button")


def step_tablet_building_listing_monthlies(w):
    """[tablet] The listing just opened from its building's current listings: a sale shows the monthlies beside
    its price as the results' rows give them (a caption MONTHLIES, MAINTENANCE or TAXES under the figure); the
    header had the asking price alone, centred, until the listing was opened from the results."""
    w.wait_at_rest()
    w.dump_now()
    if w.shows(r"re=^RENT( \(|$)"):
        return
    with w.untimed():
        w.wait_for(r"re=^(MONTHLIES|MAINTENANCE|TAXES)$")


def step_sort_named_as_its_row(w):
    """[both] The results' sort button opens the sort panel; its row "Most Expensive" chosen: the bar's "Sorted
    by" names it as the row did ("Most Expensive", it read "Most expensive"). Newest chosen again after."""
    for wanted, key in (("Most Expensive", "MOST EXPENSIVE"), ("Newest", "NEWEST")):
        w.wait_at_rest()
        w.click("idprefix=Sort Button: ")
        row = w.wait_for("idprefix=cell: ", f"text={wanted}")
        w.wait_at_rest()
        w.click("idprefix=cell: ", f"text={wanted}")
        button = w.wait_for(f"id=Sort Button: {key}")
        w.wait_at_rest()
        w.dump_now()
        button = w.last(f"id=Sort Button: {key}")
        if button.text != wanted:
            raise StepFailed(f'"Sorted by" reads "{button.text}" for the row "{row.text or wanted}"')


def step_photo_stays_as_copied(w):
    """[phone] The building's header photo in its viewer: Share, and "Photo copied" comes under the photo while
    the photo stays where it stood (it moved up some 16 points); Done closes the viewer."""
    from results import header_photo_of
    w.wait_at_rest()
    w.dump_now()
    photo = header_photo_of(w, w.window_x, w.window_w, w.window_y)
    if photo is None:
        raise StepFailed("no header photo")
    w.click_view(photo)
    w.wait_for("id=photoGalleryTitle", "re=^[0-9]+ of [0-9]+$")
    w.wait_at_rest()
    before = w.wait_for("id=photoGalleryPhoto").frame
    w.click("id=photoGalleryAction")
    w.wait_for("id=photoGalleryNotice", "text=Photo copied")
    w.wait_at_rest()
    w.dump_now()
    after = w.last("id=photoGalleryPhoto").frame
    if after != before:
        raise StepFailed(f"the photo moved as \"Photo copied\" came: {before} then {after}")
    w.click("id=photoGalleryClose")
    w.wait_gone("id=photoGalleryTitle")


def step_card_strip_rests_on_a_card(w):
    """[phone] The map's card strip: a swipe of a little over half a card, and the strip comes to rest with a card
    whole and centred (it stopped between two, half cards at both edges)."""
    w.wait_for("class=SelectedPropertyCollectionViewCell")
    w.wait_at_rest()
    cards = sorted((v for v in w.matches("class=SelectedPropertyCollectionViewCell")), key=lambda v: v.x)
    if not cards:
        raise StepFailed("no card shows")
    card = cards[0]
    middle = card.y + card.h // 2
    start = w.window_x + w.window_w * 3 // 4
    w.drag_from_to(start, middle, start - int(card.w * 0.6), middle)
    w.wait_at_rest()
    centre = w.window_x + w.window_w / 2

    def centred():
        whole = [v for v in w.matches("class=SelectedPropertyCollectionViewCell")
                 if v.x >= w.window_x - 1 and v.right <= w.window_x + w.window_w + 1]
        return [v for v in whole if abs((v.x + v.w / 2) - centre) <= 2]

    # The strip glides to its card after the release; the glide is looked at until it has ended.
    if not w.poll(centred, None, timeout=5):
        raise StepFailed("the strip came to rest between cards: "
                         + ", ".join(f"{v.x - w.window_x}..{v.right - w.window_x}" for v in
                                     w.matches("class=SelectedPropertyCollectionViewCell")))
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-card-strip-at-rest.png"))



def _stacked_letters(w, table):
    """The clients' section letters that show inside the list and lie over one another, as "E over I"."""
    shown = [h for h in w.matches("idprefix=contactLetterHeader: ")
             if h.bottom > table.y and h.y < table.bottom and h.w > 0 and h.h > 0]
    stacked = []
    for i, a in enumerate(shown):
        for b in shown[i + 1:]:
            if a.x < b.right and b.x < a.right and a.y < b.bottom and b.y < a.bottom:
                stacked.append(f"{a.id.split(': ', 1)[1]} over {b.id.split(': ', 1)[1]} ({a.y}-{a.bottom}, {b.y}-{b.bottom})")
    return stacked


def step_contact_letters_after_end(w):
    """[both] The clients' list open (the phone's MY CLIENTS, the tablet's panel's CLIENTS): End over the rows,
    and in every dump as the list comes to rest at its end, the section letters that show lie one under another,
    never one over another ("E" stood over "I" a moment after End); Home takes it back to its start."""
    table = w.wait_for("id=clientsTable")
    w.wait_at_rest()
    w.xdotool("mousemove", table.x + table.w // 2, table.y + table.h // 2)
    w.key("End")
    seen = []
    for _ in range(12):
        w.dump_now()
        table = w.last("id=clientsTable") or table
        seen += [s for s in _stacked_letters(w, table) if s not in seen]
    w.wait_at_rest()
    w.dump_now()
    seen += [s for s in _stacked_letters(w, w.last("id=clientsTable") or table) if s not in seen]
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-contact-letters-after-end.png"))
    if seen:
        raise StepFailed("after End the clients' section letters stack: " + "; ".join(seen))
    w.key("Home")
    w.wait_at_rest()


def step_tablet_contact_letters_after_end(w):
    """[tablet] The panel's CLIENTS, as step_contact_letters_after_end looks at it."""
    import tablet
    tablet.to_home(w)
    tablet.panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel")
    step_contact_letters_after_end(w)
    tablet.to_home(w)


def _pin_number(view):
    """The number a map marker's picture shows ("" for none), from the dump's flag."""
    for flag in view.flags:
        if flag.startswith("number="):
            return flag[len("number="):]
    return ""


def step_map_pin_numbers(w):
    """[both] The map as it stands (the results map, or the tablet's shown listing or building): a cluster's pin
    shows how many listings it holds, a pin of one listing or building shows no number (a result alone read "1",
    the tablet's shown listing nothing, its building's spot "12")."""
    w.wait_for("class=MapMarker")
    w.wait_at_rest()
    w.dump_now()
    wrong = []
    for marker in w.matches("class=MapMarker"):
        held = re.match(r"^cluster ([0-9]+)$", marker.text)
        wanted = held.group(1) if held and int(held.group(1)) > 1 else ""
        if _pin_number(marker) != wanted:
            wrong.append(f"{marker.text!r} shows {_pin_number(marker)!r}")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-map-pin-numbers-{len(w.matches('class=MapMarker'))}.png"))
    if wrong:
        raise StepFailed("map pins show another number than the listings they hold: " + "; ".join(wrong[:6]))
