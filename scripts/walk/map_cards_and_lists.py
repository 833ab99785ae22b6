"""Steps of what a listing reads alike on every road and what a form says it did: the open-house badge of a
map cluster's cards (as the results list's rows give it), and CONTACT LISTING AGENTS' word that its mails went."""

import os
import re

import steps
from basics import StepFailed


def dark_share(w, view):
    """The share of a view's pixels on the display that are dark (the badges' ground is black at 0.75)."""
    points = [(view.x + dx, view.y + dy) for dx in range(1, max(2, view.w - 1), 3) for dy in range(1, max(2, view.h - 1), 3)]
    colours = [rgb for rgb in w.colours_at(points) if rgb]
    if not colours:
        return 0.0
    return sum(1 for r, g, b in colours if max(r, g, b) < 90) / len(colours)


def card_badges(w):
    """The open-house badges the cluster's cards show whole on the display, each with its card."""
    w.dump_now()
    found = []
    for card in w.matches("class=SelectedPropertyCollectionViewCell"):
        if card.x < w.window_x or card.right > w.window_x + w.window_w:
            continue
        for badge in w.matches("idprefix=OPEN HOUSE: OH: "):
            if badge.inside(card.x, card.y, card.w, card.h):
                found.append((card, badge))
    return found


def step_cluster_card_open_house(w):
    """[phone] The cluster's cards: a card of a listing with an open house to come badges it on its photo's
    corner as the results list's row does ("OH: SUN, JAN 17, 11 AM"), drawn white on the dark pill inside the
    card (the cards had no badge: the same listing read with an open house in the list and none on the map).
    The strip is swiped card by card until one shows it."""
    w.wait_for("class=SelectedPropertyCollectionViewCell")
    for _ in range(12):
        w.wait_at_rest()
        found = card_badges(w)
        if found:
            card, badge = found[0]
            text = badge.id[len("OPEN HOUSE: "):]
            if not w.shows(f"text={text}"):
                raise StepFailed(f'the badge "{text}" is named but its words are not drawn')
            if dark_share(w, badge) < 0.3:
                raise StepFailed(f'the badge "{text}" is not drawn on its dark pill ({dark_share(w, badge):.2f})')
            return
        cards = [v for v in w.matches("class=SelectedPropertyCollectionViewCell") if v.x >= w.window_x]
        if not cards:
            raise StepFailed("no card shows")
        middle = cards[0].y + cards[0].h // 2
        right = w.window_x + w.window_w - 30
        w.drag_from_to(right, middle, right - int(w.window_w * 0.8), middle)
    raise StepFailed("no card of the cluster's first twelve badges an open house")


def mails_went_said(w):
    """[both] After CONTACT LISTING AGENTS' SEND: the form gone, "MESSAGE SENT" says where the mails went
    over the screen it left for (SEND closed the form and said nothing, where sharing tagged items and a
    report's PDF say so); OK takes the word away."""
    # The word comes once the form has gone: the tablet's sheet slides away first (a dismissal, not the wait
    # of a request), so its wait is not timed against the budget.
    with w.untimed():
        w.wait_for("text=MESSAGE SENT")
    w.wait_for("re=(?i)^your message went to the listing agents of ")
    if w.shows("id=contactAgentsSentence"):
        raise StepFailed("the form stands under its word that the mails went")
    w.click("text=OK")
    w.wait_dismissed(404, "text=MESSAGE SENT")


def box_colours(w, row):
    """The colours of the check box at the left of a picker's row, as the display draws it (None: no box)."""
    boxes = [v for v in w.matches("class=platform::ImageView") if v.w == 22 and v.h == 22
             and row.y <= v.y + v.h / 2 <= row.bottom]
    if not boxes:
        return None
    box = boxes[0]
    return w.colours_at([(box.x + dx, box.y + dy) for dx in range(3, 20, 4) for dy in range(3, 20, 4)])


def rows_under(w, group):
    """The neighborhood rows the dump shows under a group's row, down to the next group's."""
    after = [v for v in w.matches("idprefix=District-") if v.y > group.y]
    end = min((v.y for v in after), default=w.window_y + w.window_h)
    return sorted((v for v in w.matches("idprefix=Neighborhood-") if group.bottom - 2 <= v.y and v.bottom <= end
                   and v.bottom <= w.window_y + w.window_h - 60), key=lambda v: v.y)


def step_checked_group_children(w):
    """[phone] The places picker again, its city open: a group's name clicked checks the group, and each
    neighborhood under it then shows its box checked as the group's is drawn (they showed unchecked while the
    group stood for them); the group's name again takes the group and its neighborhoods out, and Back leaves
    the search as it was (a group with nothing chosen in it is the one tried)."""
    w.tap_until("id=Add Button: NEIGHBORHOODS", "--", r"re=^port averell( \([0-9]+\))?$")
    city = w.wait_still(r"re=^port averell( \([0-9]+\))?$")
    w.dump_now()
    if not w.matches("idprefix=District-"):
        steps.click_row_arrow(w, city)
        w.wait_for("idprefix=District-")
    w.wait_at_rest()
    w.dump_now()
    # A group the search has whole already: its neighborhoods show checked as it does, with no click.
    for group in sorted(w.matches("idprefix=District-"), key=lambda v: v.y):
        if not w.window_y + 100 < group.y < w.window_y + w.window_h - 250:
            continue
        children = rows_under(w, group)
        whole = re.search(r" \(([0-9]+)\)$", group.id)
        if children and whole and int(whole.group(1)) == len(children) and len(children) >= 2:
            checked = box_colours(w, group)
            for child in children:
                if box_colours(w, child) != checked:
                    raise StepFailed(f'{child.id[len("Neighborhood-"):]} shows unchecked in the checked group '
                                     f'{group.id[len("District-"):]}')
            w.click("id=NavigationBar.back")
            w.wait_for("id=Apply search")
            return
    chosen = None
    for group in sorted(w.matches("idprefix=District-"), key=lambda v: v.y):
        if not w.window_y + 100 < group.y < w.window_y + w.window_h - 250:
            continue
        # A group nothing of which is chosen yet (no count after its name): checking and unchecking it
        # leaves the search as it was.
        children = rows_under(w, group)
        if children and group.id.endswith(" ") and "(" not in group.id:
            chosen = group
            break
    if chosen is None:
        raise StepFailed("no group of neighborhoods shows with its neighborhoods under it")
    name = chosen.id[len("District-"):].rsplit(" (", 1)[0].strip()
    w.click_at(chosen.x + chosen.w // 2, chosen.y + chosen.h // 2)
    w.wait_for(f"idprefix=District-{name} (")
    w.wait_at_rest()
    w.dump_now()
    group = w.last(f"idprefix=District-{name} (")
    children = rows_under(w, group)
    if not children:
        raise StepFailed(f"the group {name} shows no neighborhood under it once checked")
    checked = box_colours(w, group)
    if checked is None:
        raise StepFailed(f"the group {name} shows no check box")
    for child in children:
        if box_colours(w, child) != checked:
            raise StepFailed(f'{child.id[len("Neighborhood-"):]} shows unchecked in the checked group {name}')
    w.click_at(group.x + group.w // 2, group.y + group.h // 2)
    w.wait_gone(f"idprefix=District-{name} (")
    w.click("id=NavigationBar.back")
    w.wait_for("id=Apply search")


def step_listing_back_to_map(w):
    """[phone] From the listing a card opened, Back: the results map again."""
    w.click("id=NavigationBar.back")
    w.wait_for("id=saveSearchButton")


def _gray(rgb):
    return (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) // 1000


def step_contact_letter_stays(w):
    """[both] The clients' list open (the phone's MY CLIENTS, the tablet's panel's CLIENTS): a notch of the wheel
    down over the rows, and the section letter of the rows at the top still stands at the list's top edge,
    drawn on the display (the header scrolled away with the first small scroll, its rows still there); a
    notch back up and the list is at its start again."""
    table = w.wait_for("id=clientsTable")
    w.wait_at_rest()
    rows_before = sorted(v.y for v in w.matches("class=UserListTableViewCell"))
    w.wheel(table.x + table.w // 2, table.y + table.h // 2, 1)
    w.wait_at_rest()
    w.dump_now()
    rows_after = sorted(v.y for v in w.matches("class=UserListTableViewCell"))
    if rows_before and rows_after and rows_after[0] >= rows_before[0]:
        raise StepFailed(f"a notch of the wheel did not scroll the clients' list (first row at {rows_after[0]})")
    letters = [h for h in w.matches("idprefix=contactLetterHeader: ")
               if h.y <= table.y + 1 and h.bottom > table.y + 4]
    if not letters:
        raise StepFailed("after a notch of the wheel no section letter stands at the clients' list's top")
    header = letters[-1]
    top = max(header.y, table.y)
    points = [(x, y) for x in range(header.x + 8, header.x + 40) for y in range(top, header.bottom)]
    colours = [rgb for rgb in w.colours_at(points) if rgb]
    background = w.colours_at([(header.right - 5, max(top, header.bottom - 3))])[0]
    if not colours or not background or not any(_gray(c) < _gray(background) - 60 for c in colours):
        raise StepFailed(f"the section header {header.id!r} at the list's top shows no letter on the display")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-contact-letter-after-a-notch.png"))
    w.wheel(table.x + table.w // 2, table.y + table.h // 2, -1)
    w.wait_at_rest()


def step_inbox_suggestion_drop_down(w):
    """[both] The inbox shown: "casey" typed in its search, the suggestion ends as a drop-down: a shade under it
    across the width on the display, darker than the veil over the discussion below (the white row lay on the
    white veil with no edge, the first discussion's faded text running on under it). The search emptied and
    closed by Return."""
    w.click_field("id=messagesSearchBar")
    w.type_text("casey")
    row = w.wait_for("id=contact: client@veltmoor.example")
    w.wait_for("id=contactSuggestionsEdge")
    w.wait_at_rest()
    w.dump_now()
    row = w.last("id=contact: client@veltmoor.example")
    xs = list(range(row.x + 2, row.right - 2, 4))
    colours = w.colours_at([(x, row.bottom + dy) for x in xs for dy in (0, 1, 2)])
    shaded = 0
    for i in range(len(xs)):
        column = [c for c in colours[i * 3:i * 3 + 3] if c]
        shaded += bool(column) and min(_gray(c) for c in column) < 235
    if shaded < len(xs) * 0.9:
        raise StepFailed(f"under the suggestion only {shaded} of {len(xs)} columns are shaded: it has no edge")
    w.screenshot(os.path.join(w.walk_dir, f"{w.device}-inbox-suggestion-drop-down.png"))
    w.key("ctrl+a", "BackSpace", "Return")
    w.wait_gone("id=contactSuggestionsEdge")


def step_tablet_contact_letter_stays(w):
    """[tablet] The panel's CLIENTS, as step_contact_letter_stays looks at it."""
    import tablet
    tablet.to_home(w)
    tablet.panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel")
    step_contact_letter_stays(w)
    tablet.to_home(w)
