"""The walk's steps of QUICK COMPARE: listings added from the tagged items, the compare screen, a
column removed, and the list kept over a restart.
"""

import account
import results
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
