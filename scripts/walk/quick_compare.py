"""The walk's steps of QUICK COMPARE: listings added from the tagged items, the compare screen, a
column removed, and the list kept over a restart.
"""

import os

import account
import results
import steps
from basics import StepFailed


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


# ---- The quick compare across a restart in the same home (phone) -------------------------------------------

def compare_columns(w):
    """The account panel's QUICK COMPARE: each column's texts (address, prices, rooms), left to right; the screen
    left open."""
    results.back_out_to_results(w, 6)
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
    account.close_panel(w)


def step_compare_after_restart(w):
    """After a clean restart in the same home: signed in still, the compare screen shows the same listing."""
    w.wait_for("id=Account Bar Button")
    now = compare_columns(w)
    if now != getattr(w, "compare_before", None):
        raise StepFailed(f"the compare screen shows {now} after the restart, {getattr(w, 'compare_before', None)} "
                         "before")
    w.tap_until("id=bar button: close", "--", "id=compareActionView")
    account.close_panel(w)


# ---- The compare toggle's look ------------------------------------------------------------------------------

# The accent colour the toggle is drawn in: its outline off the list, its filled disc on it.
TOGGLE_TEAL = (0x37, 0xD2, 0xBE)


def _teal(rgb):
    return rgb is not None and all(abs(a - b) < 40 for a, b in zip(rgb, TOGGLE_TEAL))


def _grey(rgb):
    return rgb is not None and max(rgb) - min(rgb) < 16 and 90 <= rgb[0] <= 200


def toggle_look(w):
    """The compare toggle as the display draws it: (its view, the share of its pixels in the accent colour,
    the share in a mid grey)."""
    toggle = w.wait_still("id=Compare Bar Button")
    points = [(toggle.x + dx, toggle.y + dy) for dx in range(toggle.w) for dy in range(toggle.h)]
    colours = [rgb for rgb in w.colours_at(points) if rgb]
    if not colours:
        raise StepFailed("the compare toggle lies off the display")
    return (toggle, sum(1 for c in colours if _teal(c)) / len(colours),
            sum(1 for c in colours if _grey(c)) / len(colours))


def step_compare_toggle_look(w):
    """[phone, tablet] The listing on show put on the compare list by its toggle: the toggle then reads on, a
    filled disc of the accent colour on the display, well more of it teal than the outline it showed off the
    list and next to none of it grey (it turned grey, which read as a button turned off); a second click takes
    the listing off again and the outline comes back."""
    w.wait_at_rest()
    _, off, _ = toggle_look(w)
    w.click("id=Compare Bar Button")
    w.wait_at_rest()
    looks = []

    def filled():
        looks[:] = [toggle_look(w)]
        # The disc fills the icon, which lies within a larger button on the tablet: a tenth of the view more in
        # the accent colour, at least twice what the outline had (the grey icon has none of it).
        return looks[0][1] > max(off + 0.1, 2 * off) and looks[0][2] < 0.05
    w.poll(filled, lambda _: (f"on the compare list the toggle reads off: {looks[0][1]:.2f} of it teal "
                              f"({off:.2f} off the list), {looks[0][2]:.2f} grey"), fresh=False)
    on = looks[0][1]
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-compare-toggle-on.png"))
    w.click("id=Compare Bar Button")
    w.wait_at_rest()
    w.poll(lambda: abs(toggle_look(w)[1] - off) < 0.05,
           lambda _: f"off the list again the toggle is not the outline it was ({toggle_look(w)[1]:.2f} teal, "
                     f"{off:.2f} before)", fresh=False)
    steps.note(w, f"the compare toggle {off:.2f} teal off the list, {on:.2f} on it")
