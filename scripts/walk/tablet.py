"""The tablet's steps: its landing, its panes and bar, and the road the tablet tour walks (its search in
tablet_search.py, its discussions in tablet_discussions.py).
"""

import re

import account
import agent_mail
import clients
import results
import signin
import steps
import tablet_search
import tagging
from basics import StepFailed
from steps import LISTINGS, CHART_TILE_CLASSES, note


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
    signin.type_sign_in_by_keys(w, "agent@veltmoor.example", landing="id=LandingEmailSignIn")
    signin.signed_in_shows(w, "id=iPadNavigationBar")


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
    agent_mail.recipients_once(w)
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
    agent_mail.select_listings(w, 2, pane.y + 60, pane.bottom - 80)
    agent_mail.contact_selected_listings_agents(w)
    agent_mail.cc_refused_then_sent(w, ("bad@", "not-an-email"))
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
            account.close_panel(w)
        if w.shows("id=home_icon"):
            w.click("id=home_icon")
            w.wait_gone("id=home_icon")
        elif w.shows("id=iPadNavigationBarBack"):
            w.click("id=iPadNavigationBarBack")
            w.wait_at_rest()
        else:
            break
    bar_shows(w, "id=savedSearchBarContainer")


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


def step_tablet_past_listing_sold(w):
    """[tablet] A past listing off the market whose closing is on record (53 Dunmere Lane #16E of the whole
    market) reached as a user does: SEARCH BY ADDRESS from the saved-search bar's menu, its building's address
    typed, the building's PAST LISTINGS in the inspector, its unit typed into the filter: its row badged SOLD,
    and its own screen, opened from the row, with the SOLD badge and SOLD under its price (both read ASKING
    with no badge)."""
    to_home(w)
    building, address = results.sold_past_listing(w)
    results.open_building_by_address(w, building)
    w.wait_gone("id=transparentOverlay")
    bar_shows(w, "id=iPadNavigationBarBack")
    x, y, top, _ = inspector_scroll_area(w)
    bottom = w.wait_for("id=inspectionContainer").bottom - 10
    row = results.past_listing_reads_sold(w, lambda *q: w.scroll_to(x, y, top, bottom, *q), address)
    results.open_row_by_its_photo(w, row)
    bar_shows(w, "id=iPadNavigationBarTitle", f"text={address}")
    bar_shows(w, "id=Compare Bar Button")
    results.listing_reads_sold(w, address)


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
    before = tablet_search.map_pane_colours(w)
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    clients.group_row_shows(w, "Renters", "numberOfMembersLabel", "3 Clients")
    w.wait_at_rest()
    during = tablet_search.map_pane_colours(w)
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
    clients.group_row_shows(w, "Renters", "numberOfMembersLabel", "2 Clients")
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
    tagging.refuse_a_tag_name_past_its_bound(w)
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
    account.close_panel(w)


def step_tablet_invited_sign_up(w):
    """[tablet] SIGN UP with the address ADD CLIENT invited before it had an account (Cora Walker): the account
    panel's AGENTS lists the agent who invited her, at once."""
    signin.sign_up_invited(w)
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
    clients.leave_asking(w, "id=closeAddClient", "text=ADD CLIENT", ("id=clientNameField", "text=Nora Still"))


def step_tablet_add_client_group_done(w):
    """ADD CLIENT's group picker closes by itself a moment (0.4 s) after a group is chosen, and its Done stands
    where the form's INVITE does: a press on Done made right after the choice and let go once the picker has
    slid away and the form stands (the release over INVITE) sends nothing; [tablet] nor does a click on Done
    0.5 s or 0.9 s after the group tap, landing as the form comes back. The form's X then asks before it drops
    the typing, and DISCARD closes it."""
    # The shell's bar holds the contacts' add button on the tablet.
    clients.add_client_group_then_done(
        w, "id=contacts_add", "a press on the picker's Done let go over the form's INVITE sent the invitation")
    clients.group_then_done_after(w, (0.5, 0.9), "a click aimed at the picker's Done sent the invitation")
    clients.leave_asking(w, "id=closeAddClient", "text=ADD CLIENT", ("id=clientNameField", "text=Dora Quick"))


def step_tablet_add_client_send(w):
    """ADD CLIENT filled in and sent from the shell's add button: the modal closes, the list shows the new
    client and, scrolled no further than the new row needs, its first client too."""
    w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Cora Walker")
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("cora.walker@example.com")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    clients.choose_group(w, "Buyers")
    w.wait_for("id=clientGroupField", "text=Buyers")
    w.wait_at_rest()
    # The user's own timing: the chosen group read, the hand goes on to INVITE, which takes no tap for a
    # moment (0.7 s) after the picker closed itself under it.
    invite = w.wait_for("id=inviteBarButton")
    w.xdotool("mousemove", *invite.center(), "sleep", "0.9", "click", 1)
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=CORA WALKER")
    clients.first_client_in_view(w, "CASEY CLIENT")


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
    account.close_panel(w)


def step_tablet_slow_save_log_out(w):
    """The tablet: the editor's modal closed while the save runs; then LOG OUT from the panel."""
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    account.start_slow_profile_save(w)
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
    account.log_out_to_landing(w)
    account.slow_save_leaves_no_hud(w)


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
    account.help_says_no_messenger(w)
    account.close_panel(w)

def _display():
    """The display's picture now, and a reader of its pixels as (r, g, b)."""
    import screenshots
    image = screenshots._root_image()
    if image is None:
        raise StepFailed("no picture of the display")
    return lambda x, y: tuple(screenshots._rgb(image, x, y))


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
    tablet_search.open_saved_search(w, "Two bedrooms under three million")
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


def step_tablet_contact_agents_bad_cc_message(w):
    """[tablet] CONTACT LISTING AGENTS: "not-an-email" typed into CC and Return, then the message typed and SEND
    clicked while it still edits: SEND is lit and gives the reason (it stayed grey and said nothing); the
    form's X then asks "DISCARD CHANGES?" before it drops the message (it closed at once): CANCEL keeps it,
    DISCARD closes it."""
    to_home(w)
    pane = w.wait_for("id=inspectionContainer")
    agent_mail.select_listings(w, 2, pane.y + 60, pane.bottom - 80)
    agent_mail.contact_selected_listings_agents(w)
    agent_mail.type_into_cc(w)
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
