"""The tablet's steps: its landing, its panes and bar, and the road the tablet tour walks."""

import json
import os
import re
import urllib.error

import steps
from driver import StepFailed
from steps import LISTINGS, CHART_TILE_CLASSES, PRICE_MIN, PRICE_MAX, note


def bar_shows(w, *queries):
    """The tablet's bar changes its look (the saved-search bar at home; the back chevron and a title in any
    other state) by fading the old look out over 0.3 s and only then the new one in, while the panes show the
    new state at once: what the user waited for is a pane, which each step times; the bar's own views are
    waited for untimed."""
    return w.wait_for(*queries, untimed=True)


def bar_gone(w, *queries):
    w.wait_gone(*queries, untimed=True)


def step_landing(w):
    """The tablet's first screen: the landing, its buttons on the display."""
    width, height = w.display_size
    for what in ("Sign in with e-mail", "Sign up", "Skip for now"):
        found = w.wait_for(f"text={what}")
        if found.right > width or found.bottom > height:
            raise StepFailed(f'"{what}" lies outside the {width}x{height} display ({found.x},{found.y} '
                             f"{found.w}x{found.h})")


def step_tablet_sign_in(w):
    """The tablet's sign-in form, reached and typed into through the window, scaled or not."""
    steps.type_sign_in_by_keys(w, "agent@veltmoor.example", landing="id=LandingEmailSignIn")
    steps.signed_in_shows(w, "id=iPadNavigationBar")


def step_tablet_signed_in_after_a_kill(w):
    """The run before was killed right after its sign-in, with no clean exit: the sign-in is kept, so the
    tablet opens on its shell, never the landing."""
    w.wait_for("id=iPadNavigationBar")
    w.wait_for(*LISTINGS)
    if w.shows("id=LandingEmailSignIn") or w.shows("id=SigninButton"):
        raise StepFailed("the landing shows after the run before was killed: the sign-in was dropped")


def step_tablet_panes(w):
    """The tablet after sign-in: its screen in landscape, and the shell's panes once the start-up cover has
    gone: the default search's results in the inspector pane at the right, the map and the market reports
    beside it."""
    w.window_geometry()
    if w.window_w <= w.window_h:
        raise StepFailed(f"the tablet's screen is {w.window_w}x{w.window_h}, not landscape")
    inspector = w.wait_for("id=inspectionContainer")
    w.wait_gone("id=opaqueOverlay")
    count = w.wait_for(*LISTINGS)
    if count.x < inspector.x:
        raise StepFailed(f"the results count stands at x {count.x}, left of the inspector pane at {inspector.x}")
    w.wait_for(r"re=^\$[0-9]")
    w.wait_for("id=mapContainer")
    w.wait_for("id=analyticsContainer")


def step_tablet_home(w):
    """The tablet's home state: the bar's saved-search bar, no back chevron, and the results list beside the
    map (the notifications question, when the shell asks it, answered first)."""
    w.wait_for(*LISTINGS)
    w.dismiss_prompt("Would you like to receive notifications")
    bar_shows(w, "id=savedSearchBarContainer")
    bar_gone(w, "id=iPadNavigationBarBack")
    w.wait_for(*LISTINGS)


def step_tablet_listing(w):
    """A row of the results list opens its listing in the inspector pane: the back chevron, the listing's
    address as the bar's title, and the home and discussions buttons."""
    w.tap_until("class=ListingTableViewCell", "--", "id=plane_icon_circle")
    bar_shows(w, "id=iPadNavigationBarBack")
    w.wait_for("id=home_icon")
    bar_shows(w, "id=iPadNavigationBarTitle", "re=[0-9A-Z]")
    bar_gone(w, "id=savedSearchBarContainer")


def step_tablet_contact_agent(w):
    """The listing's agent row opens the mail form to its agents as a sheet: each recipient once, in the "To"
    field; a click in the message just below its first line puts the cursor there; the sheet's close button
    closes it."""
    pane = w.wait_for("id=inspectionContainer")
    agents = "re=^(seller|landlord)'s agents?$"
    w.scroll_to(pane.x + pane.w // 2, pane.y + pane.h // 2, pane.y + 60, pane.bottom - 40, agents)
    w.click(agents)
    w.wait_for("re=^contact listing agents?$")
    w.wait_for("id=sendBarButton")
    steps.recipients_once(w)
    w.click_in(("class=platform::TextView",), lambda text: (text.x + text.w // 2, text.bottom - 3))
    w.wait_for("class=QPlainTextEdit", "flag=focused")
    w.click("id=contactBack")
    w.wait_gone("id=SendMessageViewController")
    w.wait_for("id=inspectionContainer")


def step_tablet_modal(w):
    """The listing's payment row opens the calculator as a modal over the dimmed panes."""
    w.wait_for("id=plane_icon_circle")
    if w.shows("prefix=Rent"):
        note(w, "the walk's listing is a rental: it has no payment summary row")
        return
    pane = w.wait_for("id=inspectionContainer")
    w.scroll_to(pane.x + pane.w // 2, pane.y + pane.h // 2, pane.y + 60, pane.bottom - 40, "id=totalMonthlyPayment",
                r"re=^\$[0-9,]+$")
    w.tap_until("id=totalMonthlyPayment", "--", "text=MORTGAGE CALCULATOR")
    w.wait_for("id=transparentOverlay")
    w.wait_for("text=SALE PRICE")
    w.wait_for("text=MONTHLY PAYMENT")


def step_tablet_calculator_dot(w):
    """[tablet] A click on the calculator's second page dot turns the page to the lifetime payments, as a drag
    does (the dot alone lit, over the monthly page, said otherwise); a click on the first dot turns it back."""
    if not w.shows("text=MORTGAGE CALCULATOR"):
        note(w, "no calculator open: the walk's listing is a rental")
        return
    dots = w.wait_for("class=platform::PageControl")
    w.click_at(dots.x + dots.w // 2 + 8, dots.y + dots.h // 2)
    w.wait_for("text=LIFETIME PAYMENTS")
    w.wait_at_rest()
    w.click_at(dots.x + dots.w // 2 - 8, dots.y + dots.h // 2)
    w.wait_gone("text=LIFETIME PAYMENTS")


def step_tablet_backdrop_tap(w):
    """A click inside the modal leaves it open; a click on the dimmed area outside closes it, and the listing
    shows again under no backdrop."""
    if not w.shows("text=MORTGAGE CALCULATOR"):
        return
    w.click("text=SALE PRICE")
    # Were it to close, it would fade out first.
    w.wait_at_rest()
    if not w.shows("text=MORTGAGE CALCULATOR"):
        raise StepFailed("a click inside the calculator closed it")
    w.window_geometry()
    w.click_at(w.window_x + 30, w.window_y + w.window_h - 30)
    w.wait_gone("text=MORTGAGE CALCULATOR")
    w.wait_gone("id=transparentOverlay")
    w.wait_for("id=plane_icon_circle")


def step_tablet_back_home(w):
    """Back from the listing returns home; the listing once more, then the home button returns home too."""
    w.click("id=iPadNavigationBarBack")
    w.wait_gone("id=plane_icon_circle")
    bar_shows(w, "id=savedSearchBarContainer")
    w.wait_for(*LISTINGS)
    # The search's markers back on the map in place of the listing's pin, within the step's budget.
    w.wait_for("class=MapMarker", count=2)
    w.tap_until("class=ListingTableViewCell", "--", "id=home_icon")
    w.click("id=home_icon")
    w.wait_gone("id=home_icon")
    bar_shows(w, "id=savedSearchBarContainer")
    bar_gone(w, "id=iPadNavigationBarBack")


def contact_agents_cc_in_inspector(w):
    """Two listings of the list in the inspector pane picked, the more button beside "Deselect all", "Contact
    Listing Agents": the several-listings form as a sheet over the shell. An address typed into CC that is
    none ("bad@", "not-an-email") stops SEND with the reason over the sheet; OK takes the reason away, nothing
    went and the sheet stays; the address cleared, SEND goes and the sheet closes. The list is left still
    choosing; "Deselect all" leaves the choice."""
    pane = w.wait_for("id=inspectionContainer")
    steps.select_listings(w, 2, pane.y + 60, pane.bottom - 80)
    steps.contact_selected_listings_agents(w)
    steps.cc_refused_then_sent(w, ("bad@", "not-an-email"))
    w.wait_gone("id=ContactListingAgentsViewController")
    w.click("id=Deselect all button")
    w.wait_gone("id=Deselect all button")


def step_tablet_contact_agents_cc(w):
    """[tablet] CONTACT LISTING AGENTS from the results list at home, with addresses in CC that are none."""
    to_home(w)
    contact_agents_cc_in_inspector(w)
    w.wait_for(*LISTINGS)


def step_tablet_tags_contact_agents_cc(w):
    """[tablet] CONTACT LISTING AGENTS from the tagged items the step before applied, with addresses in CC
    that are none."""
    w.wait_for("text=TAGGED ITEMS")
    contact_agents_cc_in_inspector(w)
    w.wait_for("re=^[0-9]+ items$")


# ---- The tablet's road, as the tablet tour walks it ----------------------------------------------------

def inspector_scroll_area(w):
    """The inspector pane's middle and the heights between which what it shows is read: (x, y, top, bottom)."""
    pane = w.wait_for("id=inspectionContainer")
    return pane.x + pane.w // 2, pane.y + pane.h // 2, pane.y + 10, pane.bottom - 90


def to_home(w):
    """Back to the home state from wherever an earlier step left the shell (a pending step may leave its
    screen open): the account panel closed, then the home button, or Back where a state has none (the
    discussions)."""
    for _ in range(5):
        if w.shows("id=accountWrapperView"):
            steps.close_panel(w)
        if w.shows("id=home_icon"):
            w.click("id=home_icon")
            w.wait_gone("id=home_icon")
        elif w.shows("id=iPadNavigationBarBack"):
            w.click("id=iPadNavigationBarBack")
            w.wait_at_rest()
        else:
            break
    bar_shows(w, "id=savedSearchBarContainer")


def open_saved_search(w, name):
    """MY SAVED SEARCHES from the menu, and the search named; changes of the current search not saved are
    discarded when the app asks."""
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.click(f"text={name}")
    steps.discard_changes_if_asked(w, "text=MY SAVED SEARCHES")
    w.wait_gone("text=MY SAVED SEARCHES")
    w.wait_for(f"text={name}")


def step_tablet_unsaved_switch(w):
    """The demo search, edited and shown (the bar says it is not saved), is not left for another without a
    question: "+" in MY SAVED SEARCHES asks first, and Cancel keeps the list and the edited search; a saved
    search chosen asks again, and Discard loads it, saved as it was."""
    to_home(w)
    if not steps.search_is_unsaved(w):
        raise StepFailed("the bar does not say that the edited search is not saved")
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.wait_for("text=Two bedrooms under three million")
    w.click("id=New Search Button")
    steps.answer_save_changes(w, "Cancel")
    w.wait_for("text=Two bedrooms under three million")
    w.click("text=Two bedrooms under three million")
    steps.answer_save_changes(w, "Discard")
    w.wait_gone("text=MY SAVED SEARCHES")
    w.wait_for("text=Two bedrooms under three million")
    w.wait_gone("re=^unsaved$", untimed=True)


def step_tablet_saved_searches(w):
    """MY SAVED SEARCHES from the menu: the demo agent's searches; one chosen becomes the current search."""
    to_home(w)
    open_saved_search(w, "Two bedrooms under three million")
    # The market report pane under the map: the search's charts, the first two of its six on the display.
    w.wait_for(CHART_TILE_CLASSES, count=2)


def step_tablet_saved_searches_close(w):
    """MY SAVED SEARCHES from the menu, closed by its own X: the bar takes the very next tap, which drops the
    menu again (one click, no second try); the menu's close then folds it."""
    to_home(w)
    w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
    w.click("text=MY SAVED SEARCHES")
    w.click("id=closeSavedSearches")
    w.wait_gone("id=SavedSearchesTableViewController")
    w.click("id=savedSearchBarContainer")
    w.wait_for("id=transparentOverlay")
    steps.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=MY SAVED SEARCHES",))
    w.click("id=Close Button")
    w.wait_gone("id=transparentOverlay")


def step_tablet_building(w):
    """A listing of the results, then its building from the listing's building row: the building's blocks in
    the inspector pane. The next step opens the building's closings, so the listings are tried from the top
    until one's building has some: which buildings the saved search's first listings stand in depends on the
    market."""
    for row in range(5):
        to_home(w)
        w.wait_at_rest()
        w.wait_for("class=ListingTableViewCell")
        cells = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
        if row >= len(cells):
            break
        w.click_view(cells[row])
        w.wait_for("id=plane_icon_circle")
        x, y, top, bottom = inspector_scroll_area(w)
        w.click_view(w.scroll_to(x, y, top, bottom, "prefix=Sales: "))
        w.wait_for("re=^(active (sales?|rentals?)|pending|closings?)$")
        bar_shows(w, "id=iPadNavigationBarBack")
        if w.shows("re=^closings?$"):
            return
    raise StepFailed("none of the first listings' buildings shows closings")


def step_tablet_recorded_sales(w):
    """The building's closings block (CLOSING for one) opens its recorded sales (buyer and seller each); with
    more than a few, "VIEW ALL ... ACRIS CLOSINGS" pushes the whole list into the inspector pane."""
    w.click("re=^closings?$")
    w.wait_for("text=BUYER")
    w.wait_for("text=SELLER")
    if w.shows("re=^view all [0-9,]+ acris closings$"):
        w.click("re=^view all [0-9,]+ acris closings$")
        # (The building stays in the pane's stack, under the list, so its button stays in the dump.)
        w.wait_for("text=ACRIS CLOSINGS")
        w.wait_for("re=search by unit, date, price, buyer or seller")
    else:
        note(w, "this building has a few recorded sales only: they show inline, with no list to open")
    bar_shows(w, "id=iPadNavigationBarBack")


def step_tablet_building_listing(w):
    """[tablet] Back to the building, the first of its current listings by a click on its row: the listing is a
    listing state as one from the results is, the bar titled by its address as the row writes it (its unit's "#"
    kept) and holding the compare toggle; the building's title and a bar without the toggle were left before."""
    if w.shows("text=ACRIS CLOSINGS"):
        w.click("id=iPadNavigationBarBack")
        w.wait_gone("text=ACRIS CLOSINGS")
    x, y, top, bottom = inspector_scroll_area(w)
    row = w.scroll_to(x, y, top, bottom, "idprefix=Address: ")
    shown = row.text
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    bar_shows(w, "id=Compare Bar Button")
    bar_shows(w, "id=iPadNavigationBarTitle", f"text={shown}")


def step_tablet_tags(w):
    """The panel's MY TAGS: the tags state, the panel gone; its rows count their tags' items, an empty tag's
    none."""
    if not w.shows("id=tagsActionView"):
        w.tap_until("id=iPadNavigationBarUser", "--", "id=tagsActionView")
    w.click("id=tagsActionView")
    w.wait_gone("id=accountWrapperView")
    bar_shows(w, "id=iPadNavigationBarTitle", "text=MY TAGS")
    # [tablet] Kept as designed: a tag's row counts its items from one on ("Favorites   12 items"), and one
    # with none ("Price drops") shows its name alone.
    w.wait_for("idprefix=label: Favorites", r"re=   [0-9]+ items?$")
    drops = w.wait_for("idprefix=label: Price drops")
    if re.search(r"[0-9]+ items?$", drops.text):
        raise StepFailed(f'the empty tag "Price drops" reads "{drops.text}"')


def step_tablet_tags_items(w):
    """Favorites and Open house tour chosen by their rows in MY TAGS and applied: their items come with the
    server's count, SHARE stands over them, and their rows come to rest in the inspector."""
    w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
    w.click("idprefix=label: Open house tour")
    w.wait_for("text=Open house tour")
    w.click("text=APPLY")
    w.wait_for("re=^[0-9]+ items$")
    w.wait_for("id=Share Tagged Items Button")
    w.wait_still("class=ListingTableViewCell")


def panel_row(w, row):
    """From home, the bar's user button's panel, then one of its rows: the state it opens, the panel gone."""
    to_home(w)
    w.tap_until("id=iPadNavigationBarUser", "--", f"id={row}")
    w.click(f"id={row}")
    w.wait_gone("id=accountWrapperView")


def step_tablet_contacts(w):
    """The panel's CLIENTS: the contacts state with the demo agent's clients."""
    panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel")


def step_tablet_removed_client_uncounted(w):
    """[tablet] A client removed from the list by its row's drag leaves his group's count at once: ADD CLIENT's
    SELECT A GROUP counts Renters without Mara Quist (a removed client was still counted, and the groups added
    up to more than the clients). [tablet] The map pane stays drawn behind the invite modal."""
    w.wait_for("id=userNameLabel", "text=CASEY CLIENT")
    before = map_pane_colours(w)
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    steps.group_row_shows(w, "Renters", "numberOfMembersLabel", "3 Clients")
    w.wait_at_rest()
    during = map_pane_colours(w)
    if len(before) > 2 and len(during) <= 1:
        raise StepFailed(f"the map pane behind ADD CLIENT is blank: {sorted(during)} (before: {len(before)} colours)")
    close_group_picker_and_form(w)
    table = w.wait_for("id=clientsTable")
    w.swipe_left(w.scroll_to(*table.center(), table.y, table.bottom, "id=userNameLabel", "text=MARA QUIST"))
    w.click("class=platform::SwipeActionsView")
    steps.answer_question(w, r"remove this client\?", "remove")
    w.wait_gone("id=userNameLabel", "text=MARA QUIST")
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    steps.group_row_shows(w, "Renters", "numberOfMembersLabel", "2 Clients")
    close_group_picker_and_form(w)


def close_group_picker_and_form(w):
    """ADD CLIENT's group picker left by its back arrow with nothing chosen, then the untouched form by its X."""
    w.click("id=NavigationBar.back")
    w.wait_gone("text=SELECT A GROUP")
    w.wait_at_rest()
    w.click("id=closeAddClient")
    w.wait_gone("text=ADD CLIENT")


def step_tablet_tag_name_bound(w):
    """[tablet] A tag name past the service's 200 characters typed into the listing's tags screen (in the
    inspector) is refused with the bound and its length before anything is sent, the typing kept to be
    shortened (it read "TAG WAS NOT CREATED – PLEASE TRY AGAIN" every time)."""
    pane = w.wait_for("id=plane_icon_circle")
    row = w.scroll_to(pane.x, w.window_y + w.window_h // 2, w.window_y + 100, w.window_y + w.window_h - 100,
                      "class=TagsContainerTableViewCell")
    w.click_view(row)
    steps.refuse_a_tag_name_past_its_bound(w)
    w.wait_for("re=^Loft Loft")
    w.click("id=iPadNavigationBarBack")
    w.wait_gone("text=Add tag")
    w.wait_for("id=plane_icon_circle")


def step_tablet_guest_account_clients(w):
    """[tablet] A guest's account panel names its first row CLIENTS, as an agent's (the design's title for a
    user without a role), beside DISCUSSIONS and MY TAGS, and offers LOG IN; the backdrop closes it."""
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    row = w.wait_for("id=accountActionView")
    label = w.wait_for("text=CLIENTS")
    if not row.y <= label.y + label.h / 2 <= row.bottom:
        raise StepFailed(f"CLIENTS ({' '.join(map(str, label.frame))}) is not the panel's first row's title")
    w.wait_for("text=DISCUSSIONS")
    w.wait_for("id=logoutButton", "text=LOG IN")
    steps.close_panel(w)


def step_tablet_invited_sign_up(w):
    """[tablet] SIGN UP with the address ADD CLIENT invited before it had an account (Cora Walker): the account
    panel's AGENTS lists the agent who invited her, at once."""
    steps.sign_up_invited(w)
    w.dismiss_prompt("Would you like to receive notifications")
    bar_shows(w, "id=iPadNavigationBarUser")
    panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel", "text=AVERY AGENT")
    w.wait_gone("text=None added yet")
    to_home(w)


def step_tablet_sheet_fields_stay(w):
    """[tablet] No keyboard comes up on the tablet: ADD CLIENT's sheet stays where it is as its fields take the
    focus, so each field clicked at the place it showed before the first click takes what is typed next (the
    sheet once jumped up for a keyboard nobody sees, and the address went into PERSONAL MESSAGE). [tablet] Its
    X with that typing in it then asks first (DISCARD CHANGES?): CANCEL keeps it, DISCARD closes the form."""
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.wait_at_rest()
    fields = [(w.wait_for("id=clientNameField"), "Nora Still"),
              (w.wait_for("id=clientEmailField"), "nora.still@example.com"),
              (w.wait_for("id=messageTextView"), "Welcome")]
    for view, text in fields:
        # The place seen before the first click, as the user aims at it.
        w.click_at(*view.center())
        w.type_text(text)
    with w.untimed():
        w.wait_at_rest()
    for view, text in fields:
        now = w.wait_for(f"id={view.id}")
        if now.frame != view.frame:
            raise StepFailed(f"{view.id} moved from {view.frame} to {now.frame} as the fields took the focus")
        if not w.poll(lambda v=view, t=text: w.matches(f"id={v.id}", f"text={t}"), timeout=5):
            raise StepFailed(f"{text!r} did not land in {view.id}, the field clicked")
    steps.leave_asking(w, "id=closeAddClient", "text=ADD CLIENT", ("id=clientNameField", "text=Nora Still"))


def step_tablet_add_client_group_done(w):
    """ADD CLIENT's group picker closes by itself a moment (0.4 s) after a group is chosen, and its Done stands
    where the form's INVITE does: a press on Done made right after the choice and let go once the picker has
    slid away and the form stands (the release over INVITE) sends nothing; [tablet] nor does a click on Done
    0.5 s or 0.9 s after the group tap, landing as the form comes back. The form's X then asks before it drops
    the typing, and DISCARD closes it."""
    # The shell's bar holds the contacts' add button on the tablet.
    steps.add_client_group_then_done(
        w, "id=contacts_add", "a press on the picker's Done let go over the form's INVITE sent the invitation")
    steps.group_then_done_after(w, (0.5, 0.9), "a click aimed at the picker's Done sent the invitation")
    steps.leave_asking(w, "id=closeAddClient", "text=ADD CLIENT", ("id=clientNameField", "text=Dora Quick"))


def step_tablet_add_client_send(w):
    """ADD CLIENT filled in and sent from the shell's add button: the modal closes, the list shows the new
    client and, scrolled no further than the new row needs, its first client too."""
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Cora Walker")
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("cora.walker@example.com")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    steps.choose_group(w, "Buyers")
    w.wait_for("id=clientGroupField", "text=Buyers")
    w.wait_at_rest()
    # The user's own timing: the chosen group read, the hand goes on to INVITE, which takes no tap for a
    # moment (0.7 s) after the picker closed itself under it.
    invite = w.wait_for("id=inviteBarButton")
    w.xdotool("mousemove", *invite.center(), "sleep", "0.9", "click", 1)
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=CORA WALKER")
    steps.first_client_in_view(w, "CASEY CLIENT")


def step_tablet_new_discussion_names_client(w):
    """A listing's SEND WITHIN VELTMOOR, NEW: the picker marks the clients the agent invited who have no
    account yet ("NO ACCOUNT YET"), and such a row says so instead of opening a discussion; the demo client's
    row opens the discussions state, whose bar names the client before any message, not only the listing."""
    to_home(w)
    w.tap_until("class=ListingTableViewCell", "--", "id=plane_icon_circle")
    bar_shows(w, "id=iPadNavigationBarBack")
    steps.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: NEW")
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    steps.no_account_yet_marked(w)
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    bar_shows(w, "id=iPadNavigationBarTitle", "re=^casey client$")
    w.wait_for("id=messageInput")
    to_home(w)


def step_tablet_discussions(w):
    """The panel's DISCUSSIONS: the discussions state with the demo discussions."""
    panel_row(w, "discussionsActionView")
    w.wait_for("id=messagePreview")


def step_tablet_discussions_search(w):
    """The inbox's search key narrows the list to what was typed: a text that finds nobody says so among the
    suggestions and leaves the no-results row; emptying the text shows every discussion again."""
    w.click("id=messagesSearchBar")
    w.type_text("zzz")
    # The suggestions say that the text finds nobody.
    w.wait_for("id=noContactFound")
    w.wait_for("id=contactDisplayName", "text=NO DISCUSSIONS FOUND")
    w.key("Return")
    w.wait_for("id=noDiscussions")
    w.wait_gone("id=messagePreview")
    w.click("id=messagesSearchBar")
    w.key("ctrl+a", "BackSpace", "Return")
    w.wait_for("id=messagePreview")


def step_tablet_my_listings(w):
    """The panel's MY LISTINGS: the agent's grid, its new-listing tile first."""
    panel_row(w, "myListingsActionView")
    bar_shows(w, "id=iPadNavigationBarTitle", "text=MY LISTINGS")


def step_tablet_home_again(w):
    """And home again at the end of the road."""
    to_home(w)
    bar_gone(w, "id=iPadNavigationBarBack")
    w.wait_for(*LISTINGS)


def step_tablet_account(w):
    """The bar's user picture: the account panel over the panes; the backdrop closes it."""
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    w.wait_for("id=inviteActionView")
    w.wait_for("id=logoutButton")
    steps.close_panel(w)


def step_tablet_search_menu(w):
    """The saved-search bar's tap drops the search menu over the white veil: its three choices and its close
    button below the bar, on the display. What the tap answers is the veil and the menu starting to show;
    the walk then waits, untimed, for the entries to come down one after another."""
    w.tap_until("id=savedSearchBarContainer", "--", "id=transparentOverlay")
    steps.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=EDIT SEARCH",))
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
    to_home(w)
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
    steps.discard_if_asked(w, "id=Apply search")


def step_tablet_escape_closes(w):
    """[tablet] Escape closes the search menu, and the search form as its close button does."""
    w.tap_until("id=savedSearchBarContainer", "--", "text=EDIT SEARCH")
    steps.search_menu_opens(w, ("id=iPadNavigationBar",), ("text=EDIT SEARCH",))
    w.key("Escape")
    w.wait_gone("text=EDIT SEARCH")
    open_search_form(w)
    w.wait_at_rest()
    w.key("Escape")
    steps.discard_if_asked(w, "id=Apply search")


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
        steps.list_count(w)


def step_tablet_custom_boundary(w):
    """The same drawing in the search form over the dimmed panes; the backdrop closes the form after it."""
    open_search_form(w)
    steps.draw_and_drop_boundary(w)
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
    steps.focused_in(w, f"id={field}")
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
    to_home(w)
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
    steps.close_search_form(w, PRICE_MIN[len("id="):], asks=True)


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
    to_home(w)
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
    to_home(w)
    w.wait_for("text=Two bedrooms under three million")
    before = steps.list_count(w, untimed=True)
    total = steps.doughnut_total(w)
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
    count = w.until(lambda: steps.list_count(w, untimed=True), lambda c: int(c) < int(before),
                    lambda c: f"the list still counts {c} listings after the prices (before: {before})", pause=0.3)
    # Then the charts: the doughnut counts the narrower search's listings.
    w.until(lambda: steps.doughnut_total(w), lambda t: t == count,
            lambda t: f"after the prices the doughnut counts {t} listings, the list {count}", pause=0.3)


def step_tablet_slow_save_log_out(w):
    """The tablet: the editor's modal closed while the save runs; then LOG OUT from the panel."""
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    steps.start_slow_profile_save(w)
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    steps.log_out_to_landing(w)
    steps.slow_save_leaves_no_hud(w)


# ---- The report PDF of unsaved edits ------------------------------------------------------------------------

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
    to_home(w)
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


def step_tablet_pdf_client_email(w):
    """[tablet] The report's PDF of the saved search for a client: the address prompt confirms with SEND (it
    sends the report, it saves nothing), not SAVE; its CANCEL closes it."""
    to_home(w)
    w.wait_for("id=reportPDF", untimed=True)
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    w.click("text=CLIENT EMAIL")
    w.wait_dismissed(404, "text=SEND REPORT PDF TO:")
    w.wait_for("id=TextInputSave", "text=SEND")
    w.click("id=TextInputCancel")
    w.wait_gone("id=TextInputSave")


# ---- Settings' RESET PASSWORD and back, then the contacts --------------------------------------------------

def step_tablet_settings_reset_password(w):
    """The panel's profile, its RESET PASSWORD: the reset form with the agent's address; its back returns to the
    settings, whose own back closes them."""
    to_home(w)
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.tap_until("id=settingsResetPassword", "--", "id=ForgotPasswordEmail")
    w.wait_for("id=ForgotPasswordSubmit")
    w.click("id=ForgotPasswordBack")
    w.wait_gone("id=ForgotPasswordEmail")
    w.wait_for("id=settingsName")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")


def step_tablet_settings_take_keys_as_they_come(w):
    """The settings come in with the modal backdrop's 0.3 s fade, whole and in their place from its first frame
    (the dump flags them `opacity`): a click into the name field and a key given while the backdrop still fades
    reach the field, as a user who does not wait for the fade finds (the waits count the settings standing
    from there)."""
    to_home(w)
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    w.wait_at_rest()
    w.click("id=accountName")
    field = None
    for _ in range(200):
        w.dump_now()
        found = w.matches("id=settingsName", "re=.")
        if found:
            field = found[0]
            break
    if field is None:
        raise StepFailed("the settings never came after the name row's click")
    fading = "opacity" in field.flags
    # At once, without waiting for the fade: the field is where it will stand.
    w.xdotool("mousemove", *field.center(), "click", 1)
    w.type_text("Q")
    if not fading:
        note(w, "settings: the backdrop's fade had ended before the click (a slow machine); typed all the same")
    typed = w.wait_for("id=settingsName", "re=Q")
    if len(typed.text) != len(field.text) + 1:
        raise StepFailed(f"the key typed as the settings came in made {typed.text!r} of {field.text!r}")
    w.key("BackSpace")
    w.wait_for("id=settingsName", f"text={field.text}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")


def step_tablet_contacts_after_settings(w):
    """CLIENTS after the settings' round: the contacts state loads the demo agent's clients."""
    panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel", "text=CASEY CLIENT")
# ---- The saving form's title, the discussion open beside the list, a reply after blanks, an overwrite's date
# The saving form says what it is for; the discussion the list opens by itself is read (its row has no dot,
# even once the list has loaded again and a reply has gone); blanks alone are not sent and do not stay in the
# input to indent the next reply; a search saved over (OVERWRITE) is listed as saved today.

def step_tablet_save_form_titled(w):
    """The bar's SAVE with the never-saved search: the bare saving form's bar reads SAVE SEARCH over the name
    field; CANCEL closes it."""
    w.click("id=iPadNavigationBarSave")
    w.wait_for("text=CANCEL")
    w.wait_for("text=SAVE SEARCH")
    w.click("text=CANCEL")
    w.wait_gone("text=CANCEL")


def topmost_discussion_row(w):
    rows = [v for v in w.matches("idprefix=discussion: ") if v.w > 100]
    if not rows:
        raise StepFailed("the discussions list shows no row")
    return min(rows, key=lambda v: v.y)


def no_dot_on_the_open_row(w):
    """The topmost row, the discussion open beside the list, shows no unread dot."""
    w.dump_now()
    row = topmost_discussion_row(w)
    dots = [v for v in w.matches("id=unreadMarker") if row.y <= v.y + v.h / 2 <= row.bottom]
    if dots:
        raise StepFailed(f"the open discussion's row ({row.id}) shows its unread dot")


def step_tablet_discussion_read_and_blank_reply(w):
    """The panel's DISCUSSIONS opened the first discussion beside the list: its row shows no unread dot. A
    reply of blanks alone is not sent and leaves the input empty; the reply typed next goes out as typed, its
    bubble and the row's preview without the blanks, and the row still shows no dot."""
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput")
    w.wait_at_rest()
    no_dot_on_the_open_row(w)
    bubbles = len(w.matches("class=RightChatBubbleTableViewCell"))
    w.click("id=messageInput")
    w.type_text("   ")
    w.wait_for("id=messageInput", "re=^ +$")
    w.click("id=sendButton")
    w.wait_for("id=messageInput", "re=^(\\[.*\\])?$")
    w.dump_now()
    if len(w.matches("class=RightChatBubbleTableViewCell")) != bubbles:
        raise StepFailed("a reply of blanks was sent")
    reply = steps.walk_name("Walk tablet reply")
    w.click("id=messageInput")
    w.type_text(reply)
    w.wait_for("id=messageInput", f"text={reply}")
    w.click("id=sendButton")
    w.wait_for("class=platform::Label", f"text={reply}")
    w.wait_for("id=messagePreview", f"text={reply}")
    w.wait_at_rest()
    no_dot_on_the_open_row(w)


def step_tablet_overwrite_dated(w):
    """After the OVERWRITE of the demo rentals search, MY SAVED SEARCHES lists it as saved today; its X closes
    the list."""
    import datetime  # pylint: disable=import-outside-toplevel
    to_home(w)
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
# ---- The listing header's words, HELP --------------------------------------------------------------------

CLOSED_WORDS = ("SOLD", "RENTED")


def header_texts(w, pane):
    """The listing header's price word, ribbon and price change in the inspector pane (the last dump): each the
    text, or None."""
    inside = [v for v in w.views if v.x >= pane.x - 2 and v.right <= pane.right + 2]

    def first(pattern):
        found = [v for v in inside if re.search(pattern, v.text)]
        return min(found, key=lambda v: v.y).text if found else None
    return (first(r"^(ASKING|RENT|SOLD|RENTED)( \(|$)"), first(r"^(SOLD|RENTED|CONTRACT|POM|TOM|LEAD|FUTURE)$"),
            first(r"VS\. (PREVIOUS|LAST ASK)$"))


def step_tablet_listing_words(w):
    """A results row's listing in the inspector: its header says one status in all its words (a closed
    listing's word and ribbon SOLD or RENTED, its change against the last ask; any other's against the previous
    ask), and its change is the newest step its unit history shows."""
    to_home(w)
    step_tablet_listing(w)
    pane = w.wait_for("id=inspectionContainer")
    w.wait_for(r"re=^(ASKING|RENT|SOLD|RENTED)( \(|$)")
    w.dump_now()
    word, ribbon, change = header_texts(w, pane)
    closed = word is not None and word.split(" ")[0] in CLOSED_WORDS
    if closed != (ribbon in CLOSED_WORDS):
        raise StepFailed(f"the header's price word {word!r} and its ribbon {ribbon!r} say different statuses")
    if change is not None and change.endswith("LAST ASK") != closed:
        raise StepFailed(f"the header's change {change!r} names the wrong ask for {word!r}")
    if change is None:
        note(w, "the walk's listing has no price change to compare with its unit history")
    else:
        # The unit history's newest row: its change, to a tenth of a percent.
        x, y, top, bottom = inspector_scroll_area(w)
        w.scroll_to(x, y, top, bottom, "text=Unit History")
        w.click("text=Unit History")
        row = w.scroll_to(x, y, top, bottom, r"re=^[0-9.]+% price change$")
        shown = float(re.search(r"([0-9.]+)%", change).group(1))
        newest = float(row.text.split("%")[0])
        if abs(shown - newest) > 0.051:
            raise StepFailed(f"the header reads {change!r}, its unit history's newest step {row.text!r}")
    to_home(w)


def step_tablet_help(w):
    """The panel's HELP: no messenger on this machine, said in the app's own alert over the panel (no dialog of
    the platform's); its OK leaves the panel open."""
    to_home(w)
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    steps.help_says_no_messenger(w)
    steps.close_panel(w)
# ---- Lists, the market report's controls and the drawing map -------------------------------------------------

def _display():
    """The display's picture now, and a reader of its pixels as (r, g, b)."""
    import driver
    image = driver._root_image()
    if image is None:
        raise StepFailed("no picture of the display")
    return lambda x, y: tuple(driver._rgb(image, x, y))


def _gray(rgb):
    return (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) // 1000


def step_tablet_contact_headers(w):
    """The panel's CLIENTS: every section's letter stands inside its header, clear of its top and of the row
    below (the headers after the first are 15 points high, less than the letter's line)."""
    to_home(w)
    panel_row(w, "accountActionView")
    w.wait_for("id=userNameLabel")
    w.wait_at_rest()
    table = w.wait_for("id=clientsTable")
    headers = [h for h in w.matches("class=platform::TableViewHeaderFooterView")
               if h.y > table.y and h.bottom < table.bottom and h.h >= 15]
    if len(headers) < 3:
        raise StepFailed(f"the clients' list shows {len(headers)} whole section headers, not at least 3")
    pixel = _display()
    for header in headers:
        background = _gray(pixel(header.right - 5, header.y + header.h // 2))
        ink = [y for y in range(header.y - 2, header.bottom + 3)
               if any(_gray(pixel(x, y)) < background - 60 for x in range(header.x + 8, header.x + 40))]
        if not ink:
            raise StepFailed(f"the section header at y {header.y} shows no letter")
        if ink[0] < header.y + 1 or ink[-1] > header.bottom - 2:
            raise StepFailed(f"the letter of the {header.h}-point header at y {header.y} reaches rows {ink[0]} to "
                             f"{ink[-1]}, over its edges (header {header.y} to {header.bottom - 1})")
    to_home(w)


def step_tablet_pdf_button_picture(w):
    """The demo saved search's charts: the report's PDF button shows a page (its left edge a white line down the
    picture) going out by mail, not the boundary editor's undo arrow."""
    to_home(w)
    open_saved_search(w, "Two bedrooms under three million")
    w.wait_for(CHART_TILE_CLASSES, count=2, untimed=True)
    button = w.wait_still("id=reportPDF", timeout=None)
    w.wait_at_rest()
    pixel = _display()
    x = button.x + round(button.w * 16.5 / 56)
    column = [pixel(x, button.y + round(button.h * t / 56)) for t in range(16, 36)]
    white = sum(1 for rgb in column if min(rgb) > 200)
    if white < len(column) * 0.7:
        raise StepFailed(f"the PDF button's picture has no page edge ({white} of {len(column)} pixels white)")


def step_tablet_reorder_each_x(w):
    """A chart held down opens the reorder screen over the shell; a click on each tile's X, once, takes that
    tile off, and the last one's closes the screen with the charts gone."""
    tile = w.wait_still(CHART_TILE_CLASSES)
    cx, cy = tile.center()
    w.xdotool("mousemove", cx, cy, "mousedown", 1)
    with w.untimed():
        w.wait_for("id=MarketReportChartReorderViewController")
    w.xdotool("mouseup", 1)
    w.wait_at_rest()
    count = len(w.matches("id=removeChart"))
    if count < 2:
        raise StepFailed(f"the reorder screen shows {count} tiles")
    while count > 0:
        w.wait_at_rest()
        # The first tile's X, in reading order.
        x = min(w.matches("id=removeChart"), key=lambda view: (view.y, view.x))
        w.click_view(x)
        before = count
        if before == 1:
            w.wait_gone("id=MarketReportChartReorderViewController")
            break
        w.until(lambda: (w.dump_now(), len(w.matches("id=removeChart")))[1], lambda n: n == before - 1,
                lambda n: f"one click on a tile's X left {n} tiles of {before}")
        count = before - 1
    w.wait_gone(CHART_TILE_CLASSES)


def step_tablet_charts_change_saves(w):
    """[tablet] A change of the charts alone (the tiles just taken off) is a change of the search: the bar says
    UNSAVED beside its SAVE; SAVE, SAVE AS... and a name store it, and the bar then says it is saved ("TAP TO
    EDIT OR SAVE") with no SAVE left."""
    to_home(w)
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
    to_home(w)
    open_search_form(w)
    w.tap_until("id=Add Button: CUSTOM BOUNDARIES", "--", "text=Tap the map to begin drawing a boundary")
    area = w.wait_still("class=CustomBoundaryView")
    w.wait_at_rest()

    def land_round_the_middle():
        pixel = _display()
        sea = pixel(area.x + 3, area.bottom - 4)
        cx, cy = area.center()
        points = [(cx + dx * area.w // 5, cy + dy * area.h // 5) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        return sum(1 for p in points if max(abs(a - b) for a, b in zip(pixel(*p), sea)) > 12)
    w.until(land_round_the_middle, lambda n: n >= 7,
            lambda n: f"the drawing map shows land at {n} of 9 points round its middle", pause=0.3)
    w.click("id=NavigationBar.back")
    w.wait_for("id=Apply search")
    close_form_by_backdrop(w)


# ---- A discussion the agent has not read, opened through its listing's share sheet ----------------------

def read_on_the_service(w, token, listing):
    """Whether the service holds the discussion about the listing read for the session's user; None when it
    holds none."""
    try:
        answer = json.loads(w.api_call("/api/notifications.json?sent=both", token=token))
    except (OSError, ValueError, urllib.error.URLError) as error:
        raise StepFailed(f"the stand-in gave no discussions: {error}") from None
    for discussion in answer.get("notifications", []):
        if str(discussion.get("content")) == str(listing):
            return bool(discussion.get("read"))
    return None


def step_tablet_client_shares_the_first_row(w):
    """The client shares the first listing of the agent's results with him, through a session of the walk's
    own: a discussion he has not read, which the app loads as it starts again signed in."""
    _, w.shared_listing = steps.first_whole_row(w)
    w.shared_message = steps.walk_name("Walk tablet share")
    token = steps.walk_session(w, "client@veltmoor.example")
    try:
        w.api_call("/share_with_agent", {"broker_share": {
            "clients": "agent@veltmoor.example", "message": w.shared_message,
            "resources": [f"listings,{w.shared_listing}"]}}, token=token)
    except OSError as error:
        raise StepFailed(f"the stand-in took no share of listing {w.shared_listing} from the client: {error}") \
            from None


def step_tablet_sheet_bubble_reads(w):
    """Started again, the agent holds the client's share unread. Its listing (the first row), SEND WITHIN
    VELTMOOR, the client's bubble: the discussions state about the listing opens the client's thread beside the
    list, and its row shows no unread dot, from the first look on; the service holds it read too."""
    if not getattr(w, "shared_message", None):
        raise StepFailed("the client shared no listing with the agent before the app started again")
    message = w.shared_message
    token = steps.walk_session(w, "agent@veltmoor.example")
    if read_on_the_service(w, token, w.shared_listing) is not False:
        raise StepFailed("the client's share is not an unread discussion of the agent's on the service")
    row, listing = steps.first_whole_row(w)
    if listing != w.shared_listing:
        raise StepFailed(f"the first row is listing {listing} after the restart, {w.shared_listing} before")
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    bar_shows(w, "id=iPadNavigationBarBack")
    steps.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: client@veltmoor.example")
    w.tap_until("id=sharing: client@veltmoor.example", "--", "id=chatTable")
    w.wait_for("id=messageInput")
    # The thread is the client's: her message shows in it, in the thread's own table (the list's row beside it
    # shows the same words as its preview, even beside an empty pane).
    w.wait_until("the client's message in the thread beside the list", lambda: thread_shows(w, message))
    w.wait_until("the shared listing's discussion in the list", lambda: steps.inbox_row_unread(w, message) is not None)
    if steps.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    w.wait_at_rest()
    w.dump_now()
    if steps.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    w.poll(lambda: read_on_the_service(w, token, w.shared_listing),
           "the service still holds the discussion opened from the share sheet's bubble unread", pause=0.5)
    to_home(w)


# ---- A discussion started in this session, opened again through its listing's share sheet --------------

def discussed_listings(w, token):
    """The listings the session's user holds a discussion about on the service."""
    try:
        answer = json.loads(w.api_call("/api/notifications.json?sent=both", token=token))
    except (OSError, ValueError, urllib.error.URLError) as error:
        raise StepFailed(f"the stand-in gave no discussions: {error}") from None
    return {str(discussion.get("content")) for discussion in answer.get("notifications", [])}


def undiscussed_row(w, token):
    """A results row shown whole in the list pane whose listing the agent holds no discussion about, and its
    listing's id; never the first row, whose listing the client shares later in the walk."""
    w.wait_still("class=ListingTableViewCell")
    discussed = discussed_listings(w, token)
    bottom = w.window_y + w.window_h
    rows = sorted((v for v in w.matches("class=ListingTableViewCell") if v.y >= w.window_y and v.bottom <= bottom),
                  key=lambda v: v.y)
    for row in rows[1:]:
        for view in w.views:
            for name in ("TAG BUTTON ", "DISCUSS BUTTON "):
                if view.id.startswith(name) and view.inside(*row.frame) and view.id[len(name):] not in discussed:
                    return row, view.id[len(name):]
    raise StepFailed("every results row shown whole is a listing the agent has discussed already")


def row_of_listing(w, listing):
    """The results row of the listing, once it shows whole in the list pane."""
    w.wait_still("class=ListingTableViewCell")
    buttons = w.matches(f"id=TAG BUTTON {listing}") + w.matches(f"id=DISCUSS BUTTON {listing}")
    rows = [v for v in w.matches("class=ListingTableViewCell") for button in buttons if button.inside(*v.frame)]
    if not rows:
        raise StepFailed(f"listing {listing}'s row does not show in the results")
    return rows[0]


def thread_shows(w, text):
    """The thread pane's messages (the last dump) hold `text`: a label inside the thread's table, not the
    list's preview of it."""
    tables = w.matches("id=chatTable")
    return any(label.inside(*table.frame) for table in tables for label in w.matches("class=platform::Label", f"text={text}"))


def step_tablet_new_discussion_bubble_thread(w):
    """[tablet] A discussion the agent starts in this session (a listing no discussion is about yet: SEND WITHIN
    VELTMOOR, NEW, the demo client, a message typed and sent) and then opens again from the listing's share
    sheet, the client's bubble: the discussions state opens with that discussion's row chosen and its thread
    beside it, showing the message (a thread pane left empty beside the chosen row was the fault: the list found
    the new discussion only in its reload from the service, which chose its row and opened nothing)."""
    to_home(w)
    token = steps.walk_session(w, "agent@veltmoor.example")
    row, listing = undiscussed_row(w, token)
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    bar_shows(w, "id=iPadNavigationBarBack")
    steps.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: NEW")
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    w.wait_at_rest()
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    bar_shows(w, "id=iPadNavigationBarTitle", "re=^casey client$")
    message = steps.walk_name("Walk tablet new discussion")
    w.tap_until("id=messageInput", "--", "id=messageInput", "flag=focused")
    w.type_text(message)
    w.wait_for("id=messageInput", f"text={message}")
    w.click("id=sendButton")
    w.wait_until("the sent message in the thread", lambda: thread_shows(w, message))
    w.wait_for("id=messagePreview", f"text={message}")
    w.wait_until("the new discussion on the service", lambda: listing in discussed_listings(w, token))
    to_home(w)

    w.click_view(row_of_listing(w, listing))
    w.wait_for("id=plane_icon_circle")
    bar_shows(w, "id=iPadNavigationBarBack")
    steps.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: client@veltmoor.example")
    w.tap_until("id=sharing: client@veltmoor.example", "--", "idprefix=discussion: ", "flag=selected")
    w.wait_until("the chosen discussion's thread beside the list, with the message", lambda: thread_shows(w, message))
    chosen = w.wait_for("idprefix=discussion: ", "flag=selected")
    if not any(v.inside(*chosen.frame) for v in w.matches("id=messagePreview", f"text={message}")):
        raise StepFailed(f"the chosen row ({chosen.id}) is not the new discussion's")
    # It stands so: no reload of the list takes the thread away or moves the choice.
    w.wait_at_rest()
    w.dump_now()
    if not thread_shows(w, message):
        raise StepFailed("the new discussion's thread left the pane beside the list")
    if steps.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    to_home(w)


# ---- The number pad under the pointer; CONTACT LISTING AGENTS' reasons and its question.

def step_tablet_price_under_pointer(w):
    """[tablet] The search form stays under the pointer as the price minimum takes the click and its number pad
    comes up: a click where the maximum showed before edits the maximum (it landed on the bedrooms' Range, the
    form having jumped some 120 points)."""
    to_home(w)
    open_search_form(w)
    w.wait_at_rest()
    before = w.wait_still(PRICE_MAX)
    w.click(PRICE_MIN)
    steps.focused_in(w, PRICE_MIN)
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


def step_tablet_contact_agents_bad_cc_message(w):
    """[tablet] CONTACT LISTING AGENTS: "not-an-email" typed into CC and Return, then the message typed and SEND
    clicked while it still edits: SEND is lit and gives the reason (it stayed grey and said nothing); the
    form's X then asks "DISCARD CHANGES?" before it drops the message (it closed at once): CANCEL keeps it,
    DISCARD closes it."""
    to_home(w)
    pane = w.wait_for("id=inspectionContainer")
    steps.select_listings(w, 2, pane.y + 60, pane.bottom - 80)
    steps.contact_selected_listings_agents(w)
    steps.type_into_cc(w)
    w.type_text("not-an-email")
    w.key("Return")
    w.click_in(("id=messageInput",), lambda v: (v.x + v.w // 2, v.y + v.h - 20))
    w.type_text("Walk: still available?")
    w.wait_for("id=messageInput")
    w.wait_for(r"re=Walk: still available\?$")
    w.wait_gone("id=contactAgentsSendButton", "flag=disabled")
    w.click("id=contactAgentsSendButton")
    w.wait_for("text=INVALID EMAIL ADDRESS")
    w.wait_until("the reason names not-an-email", lambda: any(
        "not-an-email" in v.text.lower() and v.cls != "QLineEdit" for v in w.views))
    w.click("text=OK")
    w.wait_dismissed(404, "text=INVALID EMAIL ADDRESS")
    w.click("id=contactAgentsClose")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_for(r"re=Walk: still available\?$")
    w.click("id=contactAgentsClose")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_gone("id=ContactListingAgentsViewController")
    w.click("id=Deselect all button")
    w.wait_gone("id=Deselect all button")
