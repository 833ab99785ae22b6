"""Steps of the forms' own words and marks, on either device: the mail form's agent buttons, what Share in a
building's photo viewer did, a late answer of a form that has gone."""

import json
import os
import re
from basics import StepFailed


TEAL = (55, 210, 190)  # a lit mail button's tint


def on_the_display(w, view):
    """Whether `view` is drawn on the display: inside the app's window, with the app's own window over no
    window of the app's beside it (a popup menu the dump lists may lie under the app's window, or nowhere)."""
    return (view is not None and view.x >= w.window_x and view.y >= w.window_y
            and view.right <= w.window_x + w.window_w and view.bottom <= w.window_y + w.window_h)


def building_photo_share_says_so(w, area=None):
    """The building's header photo (in `area`, left top width, the window's by default) in its viewer; Share
    (three times, as a user who sees nothing does) says in the viewer that the photo was copied; Done closes
    the viewer."""
    from results import header_photo_of
    left, top, width = area or (w.window_x, w.window_y, w.window_w)
    w.wait_at_rest()
    w.dump_now()
    photo = header_photo_of(w, left, width, top)
    if photo is None:
        raise StepFailed("no header photo")
    w.click_view(photo)
    w.wait_for("id=photoGalleryTitle", "re=^[0-9]+ of [0-9]+$")
    for _ in range(3):
        w.click("id=photoGalleryAction")
        said = w.wait_for("id=photoGalleryNotice", "text=Photo copied")
        if not on_the_display(w, said):
            raise StepFailed(f"\"Photo copied\" stands outside the app's window ({said.frame})")
        if w.shows("class=QMenu"):
            raise StepFailed("Share opened a menu beside the viewer")
    # Another photo (the next, or the one before on the last) is spoken of afresh.
    w.click("id=photoGalleryNext" if w.shows("id=photoGalleryNext", "noflag=disabled") else "id=photoGalleryPrevious")
    w.wait_gone("id=photoGalleryNotice")
    w.click("id=photoGalleryClose")
    w.wait_gone("id=photoGalleryTitle")


def agents_of(w, listing_id):
    """The addresses of a listing's agents, as the stand-in's own document gives them."""
    doc = json.loads(w.api_call(f"/api/v3/listings/{listing_id}"))
    return [agent.get("email") for agent in doc.get("agents", []) if agent.get("email")]


def lit(w, button):
    """Whether a mail button shows the lit tint: some pixel of it in the accent colour."""
    points = [(button.x + dx, button.y + dy) for dx in range(2, button.w - 1, 3) for dy in range(2, button.h - 1, 3)]
    return any(rgb and all(abs(a - b) <= 40 for a, b in zip(rgb, TEAL)) for rgb in w.colours_at(points))


def to_shows(w, address):
    """Whether the "To" field shows `address` whole: its tag on the display above the message's title (a tag
    laid out on a row the field has no room for lies under the message)."""
    w.dump_now()
    tag = w.last(f"id={address}")
    title = w.last("prefix=Message (")
    return tag is not None and title is not None and on_the_display(w, tag) and tag.bottom <= title.y


def step_two_agents_mail_buttons(w):
    """[phone] A listing of two agents (found among the results in view), its agents' mail form: each lit mail
    button's agent stands in "To"; a click on the second one darkens it and takes her out, another lights it
    and puts her back. (Both were lit while only the first address showed, the second laid out of sight.)"""
    w.wait_for("class=ListingTableViewCell")
    chosen, asked, turns = None, {}, 0
    x, y = w.middle()
    while chosen is None:
        w.wait_at_rest()
        w.dump_now()
        for label in w.matches("idprefix=ADDRESS: "):
            found = re.search(r" ([0-9]+)$", label.id)
            if found and on_the_display(w, label) and w.window_y + 120 < label.y < w.window_y + w.window_h - 120:
                if found.group(1) not in asked:
                    asked[found.group(1)] = agents_of(w, found.group(1))
                if len(asked[found.group(1)]) == 2:
                    chosen = (label, asked[found.group(1)])
                    break
        if chosen is None:
            if turns >= 12:
                raise StepFailed(f"no listing of two agents among the first results ({', '.join(asked)})")
            w.wheel(x, y, 3)
            turns += 1
    label, addresses = chosen
    w.click_view(label)
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "re=^(seller|landlord)'s agents$"))
    w.wait_for("text=contact listing agents")
    with w.untimed():
        w.wait_for("id=agentMailButton", count=2)
    w.wait_at_rest()
    w.dump_now()
    buttons = sorted(w.matches("id=agentMailButton"), key=lambda v: v.y)
    for button, address in zip(buttons, addresses):
        if lit(w, button) and not to_shows(w, address):
            raise StepFailed(f"the mail button of {address} is lit, but \"To\" does not show the address")
    second, address = buttons[1], addresses[1]
    for expected in (False, True):
        w.click_view(second)
        w.poll(lambda: lit(w, second) == expected and to_shows(w, address) == expected,
               f"the second mail button {'lit' if expected else 'dark'} with {address} "
               f"{'in' if expected else 'out of'} \"To\"")
        if not to_shows(w, addresses[0]):
            raise StepFailed(f"{addresses[0]} left \"To\"")
    w.click("id=contactBack")
    w.wait_gone("text=contact listing agents")
    w.click("id=NavigationBar.back")
    w.wait_for("class=ListingTableViewCell")
    # The list back where the road had it.
    if turns:
        w.wheel(x, y, -3 * turns - 3)
        w.wait_at_rest()


def app_log_says(w, text):
    """Whether the app's log (its development lines) holds `text`."""
    with open(os.path.join(w.work, "app.log"), encoding="utf-8", errors="replace") as file:
        return text in file.read()


def late_refusal_waits_for_the_next_form(w, close, address):
    """With a refused ADD CLIENT's answer held back until a second form stood open: the refusal waits (the app
    says in its log when a late word waits for a form to go) and is not said over the second form; that form
    closed by `close` (asking first before its typing goes, where it asks), the refusal comes, naming the
    address it is about (`address`)."""
    w.poll(lambda: app_log_says(w, "A late answer waits while a form stands: "),
           "the held-back refusal never came (or came over the next form)", fresh=False)
    w.wait_at_rest()
    w.dump_now()
    if w.shows("prefix=THIS ADDRESS IS ALREADY A CLIENT") or w.shows("prefix=ERROR ADDING CLIENT"):
        raise StepFailed("the first form's refusal is said over the next ADD CLIENT form")
    w.wait_for("id=clientNameField", "text=Next Form")
    w.click(close)
    w.poll(lambda: w.shows("text=DISCARD CHANGES?") or w.shows("text=THIS ADDRESS IS ALREADY A CLIENT"),
           "neither the question before the typing goes nor the late refusal came")
    if w.shows("text=DISCARD CHANGES?"):
        w.click("text=DISCARD")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("text=THIS ADDRESS IS ALREADY A CLIENT")
    w.wait_for(address)
    w.click("text=OK")
    w.wait_gone("text=THIS ADDRESS IS ALREADY A CLIENT")


def step_clients_add_late_refusal(w):
    """[phone] ADD CLIENT sent for an address already a client, its answer held back, the form left; a fresh
    ADD CLIENT form with a name typed: the refusal that comes now is not said over it (it was, as if about the
    new form). Left, its typing given up, the refusal comes over the list, naming the address it is about."""
    from clients import fill_add_client
    w.stand_in_fault(path="/api/clients", delay_ms=60000)
    try:
        w.tap_until("text=ADD NEW CLIENT", "--", "text=ADD CLIENT")
        fill_add_client(w, "Cora Again", "cora.walker@example.com", "Buyers")
        w.click("id=inviteButton")
        w.click("id=NavigationBar.back")
        w.wait_gone("text=ADD CLIENT")
        w.tap_until("text=ADD NEW CLIENT", "--", "text=ADD CLIENT")
        w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
        w.type_text("Next Form")
    finally:
        w.stand_in_fault()
    late_refusal_waits_for_the_next_form(w, "id=NavigationBar.back", "re=CORA.WALKER@EXAMPLE.COM")
    w.wait_for("id=userNameLabel", "text=CORA WALKER")


def step_clients_search_nobody(w):
    """[phone] MY CLIENTS' search, still editing "ra": one letter more finds nobody and the list says so (it was a
    blank list without a word); the letter taken back, the clients come back and the words go."""
    w.wait_for("class=QLineEdit", "flag=focused")
    w.type_text("z")
    said = w.wait_for("id=noContactsFound", "text=NO CLIENTS FOUND")
    if not on_the_display(w, said):
        raise StepFailed(f'"NO CLIENTS FOUND" stands outside the app\'s window ({said.frame})')
    w.wait_gone("id=userNameLabel")
    w.key("BackSpace")
    w.wait_gone("id=noContactsFound")
    w.wait_for("id=userNameLabel", "text=THEO BRANDT")


def step_tag_case_twin(w):
    """[phone] ADD TAG: a listing's tag typed again in other capitals offers to create it, and creating asks
    first, naming the tag that exists and the one typed, each as written ("favorites" was made beside
    "Favorites" without a word, and the question then read both in capitals); CANCEL keeps the typing and
    makes nothing."""
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "class=TagsContainerTableViewCell"))
    w.wait_for("text=Add tag")
    w.wait_still("class=TagCollectionViewCell")
    chips = sorted(w.matches("idprefix=Remove Button: "), key=lambda v: (v.y, v.x))
    if not chips:
        raise StepFailed("the listing has no tag to type again")
    name = chips[0].id[len("Remove Button: "):]
    twin = name.swapcase()
    w.click("text=[Type to find or create a tag]")
    w.type_text(twin)
    w.click("id=button: create tag")
    w.wait_for("text=TAG ALREADY EXISTS")
    w.wait_for(f'text="{name}" exists. Create "{twin}" beside it?')
    w.click("text=CANCEL")
    w.wait_gone("text=TAG ALREADY EXISTS")
    w.wait_for("id=button: create tag")
    if w.shows(f"id=Remove Button: {twin}"):
        raise StepFailed(f'"{twin}" was made beside "{name}"')
    w.key("ctrl+a", "BackSpace")
    w.click("id=bar button: back")
    w.wait_for("class=TagsContainerTableViewCell")


def step_tablet_tag_case_twin(w):
    """[tablet] ADD TAG in the inspector: "favorites" typed beside the user's "Favorites" asks first, naming
    both as written (in capitals the two read alike); CANCEL keeps the typing and makes nothing."""
    pane = w.wait_for("id=plane_icon_circle")
    row = w.scroll_to(pane.x, w.window_y + w.window_h // 2, w.window_y + 100, w.window_y + w.window_h - 100,
                      "class=TagsContainerTableViewCell")
    w.click_view(row)
    w.wait_for("text=Add tag")
    w.click("text=[Type to find or create a tag]")
    w.type_text("favorites")
    w.click("id=button: create tag")
    w.wait_for("text=TAG ALREADY EXISTS")
    w.wait_for('text="Favorites" exists. Create "favorites" beside it?')
    w.click("text=CANCEL")
    w.wait_gone("text=TAG ALREADY EXISTS")
    w.wait_for("id=button: create tag")
    if w.shows("id=Remove Button: favorites"):
        raise StepFailed('"favorites" was made beside "Favorites"')
    w.key("ctrl+a", "BackSpace")
    w.click("id=iPadNavigationBarBack")
    w.wait_gone("text=Add tag")
    w.wait_for("id=plane_icon_circle")


def step_tablet_building_photo_share(w):
    """[tablet] The building in the inspector, scrolled back to its header: its photo viewer's Share says in
    the viewer that the photo was copied, as on the phone."""
    pane = w.wait_for("id=inspectionContainer")
    w.wheel(pane.x + pane.w // 2, pane.y + pane.h // 2, -30)
    building_photo_share_says_so(w, (pane.x, pane.y, pane.w))


def step_tablet_add_client_late_refusal(w):
    """[tablet] The contacts state: ADD CLIENT sent for an address already a client, its answer held back, the
    modal closed by its X; the next ADD CLIENT with a name typed hears nothing of it; closed, the refusal comes
    over the contacts, naming the address."""
    from clients import fill_add_client
    w.stand_in_fault(path="/api/clients", delay_ms=60000)
    try:
        w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
        fill_add_client(w, "Casey Again", "client@veltmoor.example", "Buyers")
        w.wait_at_rest()
        invite = w.wait_for("id=inviteBarButton")
        # INVITE takes no tap for a moment after the picker closed itself under it.
        w.xdotool("mousemove", *invite.center(), "sleep", "0.9", "click", 1)
        w.click("id=closeAddClient")
        w.wait_gone("text=ADD CLIENT")
        w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
        w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
        w.type_text("Next Form")
    finally:
        w.stand_in_fault()
    late_refusal_waits_for_the_next_form(w, "id=closeAddClient", "re=CLIENT@VELTMOOR.EXAMPLE")
    w.wait_for("id=userNameLabel", "text=CASEY CLIENT")


def step_tablet_tags_share_offers_no_report(w):
    """[tablet] The tagged items' SHARE: the dialog offers SHARE TAGGED ITEMS and CANCEL, never CREATE CMA (the
    tablet has no report wizard; the choice only said "COMING SOON!"). CANCEL leaves the items."""
    w.click("id=Share Tagged Items Button")
    w.wait_for("text=SHARE TAGGED ITEMS")
    if w.shows("text=CREATE CMA"):
        raise StepFailed("the tablet's tag sharing offers CREATE CMA")
    w.click("text=CANCEL")
    w.wait_gone("text=SHARE TAGGED ITEMS")
    w.wait_for("id=Share Tagged Items Button")
