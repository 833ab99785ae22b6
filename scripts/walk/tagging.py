"""The walk's steps of tags: tagging a listing, the tag strip and its bound, MY TAGS, the tagged items and
their share form.
"""

import glob
import os
import re

import clients
import results
import search_form
import steps
from basics import StepFailed


def create_tag(w, name):
    """In the tag-and-untag screen: a name no tag has offers to create it; the new tag is applied at once and
    shows as a bubble."""
    w.wait_for("text=Add tag")
    w.click(steps.TAG_FIELD)
    w.type_text(name)
    w.click("id=button: create tag")
    w.wait_for(f"id=Remove Button: {name}")


def step_listing_tags(w):
    # The listing's tags row opens the tag-and-untag screen.
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    name = steps.walk_name("Walk")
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
    w.click(steps.TAG_FIELD)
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
    the first cut and the field out of sight), a bar at its right edge shows that bubbles lie out of sight, and
    the wheel brings its first bubble back whole."""
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    w.wait_for("text=Add tag")
    w.wait_still("class=TagCollectionViewCell")
    first = sorted(w.matches("idprefix=Remove Button: "), key=lambda v: (v.y, v.x))
    created = []
    for _ in range(3):
        name = steps.walk_name("Walk strip, a tag named at length to take a row")
        create_tag(w, name)
        created.append(name)
        strip_rows_whole(w, f"after {name}")
        w.wait_for(steps.TAG_FIELD)
        if len(w.matches("idprefix=Remove Button: ")) < len(first) + len(created):
            break  # a bubble is out of sight: the strip scrolls
    else:
        steps.note(w, "the listing's bubbles fit the strip's rows: nothing to scroll")
    if first:
        strip = w.last("class=TagListView")
        if len(w.matches("idprefix=Remove Button: ")) < len(first) + len(created):
            # [phone] Bubbles out of sight: the strip's bar at its right edge says so.
            bar = w.wait_for("id=overflowIndicator")
            if not (strip.x <= bar.x and bar.right <= strip.right and strip.y <= bar.y and bar.bottom <= strip.bottom):
                raise StepFailed(f"the strip's bar ({' '.join(map(str, bar.frame))}) is not drawn in the strip "
                                 f"({' '.join(map(str, strip.frame))})")
        w.wheel(strip.x + strip.w // 2, strip.y + strip.h // 2, -3)
        w.wait_for(f"id={first[0].id}")
        strip_rows_whole(w, "scrolled back")
        w.wheel(strip.x + strip.w // 2, strip.y + strip.h // 2, 3)
        w.wait_for(steps.TAG_FIELD)
    for name in created:
        w.click(f"id=Remove Button: {name}")
        w.wait_gone(f"id=Remove Button: {name}")
    w.click("id=bar button: back")
    w.wait_for("class=TagsContainerTableViewCell")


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
    """A click into MESSAGE: the desktop's keyboard types, so nothing comes up but the box's Done bar, at the foot
    of the screen, and the form stays where it stood (under the pointer) as it takes the typing."""
    before = w.wait_still("id=Recipient Email Field").y
    w.click("id=Message Box")
    done = w.wait_still("text=Done")
    if done.bottom < w.window_y + w.window_h - 60:
        raise StepFailed(f"the Done bar stands at y {done.y}, not at the foot of the window (y "
                         f"{w.window_y + w.window_h})")
    w.wait_still("id=Recipient Email Field")
    if abs(recipient_top(w) - before) > 2:
        raise StepFailed(f"the form moved from y {before} to y {recipient_top(w)} as MESSAGE took the focus")
    w.type_text("Walked by")
    w.wait_for("id=Message Box")
    w.wait_for("re=walked by")
    if abs(recipient_top(w) - before) > 2:
        raise StepFailed("the form moved while MESSAGE was edited")


def step_tags_share_refused(w):
    """SEND refused by the service says the service's reason; SEND that gets no answer asks to check the
    connection. What was typed stays for the next SEND, and MESSAGE takes the keyboard again."""
    # A client's whole address leaves no suggestion over TITLE: the click and the keys that follow are the title's.
    w.click_field("id=Recipient Email Field")
    w.type_text("jordan.lee@example.com")
    w.click_field("id=Title Field")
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
    clients.leave_asking(w, "id=bar button: back", "id=ShareTagsViewController", ("id=Message Box",))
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


# ---- What holds across a session: a new tag's list at its top, a listing's tags after a restart ----------

def tag_list_starts_at_its_top(w):
    """The list of tags a listing's tags row opens, once a new tag is created there: at rest at its top, its
    first section's header right under the search field and that section's first tag under it (a bare
    footer once made the list's content taller than its rows, and the scroll to the new tag put the first
    section out of sight over blank space)."""
    w.wait_still("class=TagTableViewCell")
    w.dump_now()
    header = w.last("text=Shared with clients")
    field = w.last(steps.TAG_FIELD)
    first = w.last("idprefix=label: Casey's shortlist")
    if header is None or field is None or first is None:
        raise StepFailed("the tag list does not show its first section's header and first tag under the search "
                         "field")
    if header.y < field.bottom or first.y < header.bottom - 1:
        raise StepFailed(f"the tag list is scrolled: its first header at {header.y} (the search field ends at "
                         f"{field.bottom}), its first tag at {first.y}")


def first_row_of_demo_search(w):
    """The demo saved search's list; its first row and its listing's id."""
    search_form.open_demo_saved_search(w)
    results.to_list_view(w)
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
    w.kept_tag = steps.walk_name("Kept")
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


# ---- The share form's SEND over the Done bar -----------------------------------------------------------

def step_share_send_above_done(w):
    """While MESSAGE edits, the form's SEND stands whole above the box's Done bar; a click into the message
    itself keeps the bar and the form where they stand, and the typing goes on in the message."""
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


def step_tablet_tags_share_message(w):
    """[tablet] SHARE TAGGED ITEMS' form: a click into MESSAGE and its typing bring no Done bar over the screen (the
    fault was: a bar across the whole screen's width, outside the form, under no keys), and the form stays where
    it stood; its back asks before it drops the message, and DISCARD returns to the tagged items."""
    w.tap_until("id=Share Tagged Items Button", "--", "text=SHARE TAGGED ITEMS")
    w.tap_until("text=SHARE TAGGED ITEMS", "--", "id=ShareTagsViewController")
    before = w.wait_still("id=Recipient Email Field").y
    w.click("id=Message Box")
    w.type_text("Walked on the tablet")
    w.wait_for("re=walked on the tablet")
    if w.shows("text=Done"):
        raise StepFailed("a Done bar stands over the tablet's screen while MESSAGE is typed")
    after = recipient_top(w)
    if after is None or abs(after - before) > 2:
        raise StepFailed(f"the form moved from y {before} to y {after} as MESSAGE was typed")
    clients.leave_asking(w, "id=bar button: back", "id=ShareTagsViewController", ("id=Message Box",))
    w.wait_for("id=Share Tagged Items Button")
