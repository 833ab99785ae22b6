"""The walk's steps of the clients: the list, a client's card and groups, ADD CLIENT and its picker, and
the client's own agents.
"""

import account
import steps
from basics import StepFailed, UNTIMED


def step_clients(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY CLIENTS")
    w.wait_for("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("text=ADD NEW CLIENT")
    w.wait_for("id=groupsButton")


def step_clients_search(w):
    """Each keystroke narrows the list at once."""
    w.tap_until("id=contactsSearchBar", "--", "class=QLineEdit", "flag=focused")
    w.type_text("ra")
    w.wait_for("id=userNameLabel", "text=THEO BRANDT")
    w.wait_gone("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("id=userNameLabel", "text=MARA QUIST")
    # [phone] The rows a text finds stand undimmed while the field still edits: the first click is theirs.
    w.wait_gone("id=transParentView")
    w.wait_for("class=QLineEdit", "flag=focused")


def step_clients_swipe(w):
    """A row dragged left with the mouse uncovers the removal; its tap asks first, and REMOVE removes the
    client."""
    # The search key ends the editing.
    w.key("Return")
    w.wait_gone("class=QLineEdit", "flag=focused")
    w.swipe_left(w.wait_still("id=userNameLabel", "text=MARA QUIST"))
    w.click("class=platform::SwipeActionsView")
    steps.answer_question(w, r"remove this client\?", "remove")
    w.wait_gone("id=userNameLabel", "text=MARA QUIST")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_card(w):
    """A row opens the client's card: name, e-mail, group and the discussions button."""
    w.tap_until("id=userNameLabel", "text=PRIYA RAMAN", "--", "text=CLIENT DETAIL")
    w.wait_for("id=clientNameField", "text=PRIYA RAMAN")
    w.wait_for("id=Text Field: Buyers Group")
    w.wait_for("text=SEE OUR DISCUSSIONS")


def group_row_shows(w, group, label, text):
    """The row of `group` (on the groups screen or in the group picker) shows `text` in its `label`: each
    group's own count, not any row's."""
    def shown():
        w.dump_now()
        row = w.last(f"id=Table View Cell: {group}")
        return row is not None and any(row.y <= v.y + v.h / 2 <= row.bottom
                                       for v in w.matches(f"id={label}", f"text={text}"))
    w.poll(shown, f"the {group} row does not show {text}")


def choose_group(w, group):
    """Clicks a group of the group picker: its row takes the checkmark at once, which is what the user waited
    for; the picker goes by itself a moment later (0.4 s), so that the choice can be seen."""
    w.click("id=groupLabel", f"text={group}")

    def checked():
        # The checkmark of the group's row.
        row = w.last(f"id=Table View Cell: {group}")
        if row is not None and any(row.y <= v.y + v.h / 2 <= row.bottom for v in w.matches("id=groupCheckmark")):
            return True
        # The picker may have gone already, on a slow machine.
        return None if w.matches("text=SELECT A GROUP") else UNTIMED
    w.wait_until(f"the checkmark of {group}", checked, failure=f"the group {group} never took the checkmark")
    w.wait_gone("text=SELECT A GROUP", untimed=True)


def step_clients_card_group(w):
    """The group row opens the picker; a group chosen there closes it and shows on the card; leaving the card
    saves the group."""
    w.tap_until("id=groupCoverButton", "--", "text=SELECT A GROUP")
    w.wait_for("id=numberOfMembersLabel", "text=3 Clients")
    # Mara Quist, removed by the swipe, is no longer counted in Renters.
    group_row_shows(w, "Renters", "numberOfMembersLabel", "2 Clients")
    choose_group(w, "Renters")
    w.wait_for("id=Text Field: Renters Group")
    w.click("id=clientDetailBack")
    w.wait_gone("text=CLIENT DETAIL")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_groups(w):
    """GROUPS opens the groups to show: a tap switches "past clients" off, a row dragged left offers the
    rename (its input cancelled here); "Done" takes the list (still searched for "ra") back without them."""
    w.wait_for("id=userNameLabel", "text=RAVI SHAH")
    w.tap_until("id=groupsButton", "--", "text=SELECT GROUPS TO SHOW")
    w.wait_for("id=Table View Cell: Not Grouped")
    # The counts add up to the clients listed: Mara Quist removed, Priya Raman moved from Buyers to Renters.
    group_row_shows(w, "Renters", "groupMembersCount", "3 Clients")
    group_row_shows(w, "Buyers", "groupMembersCount", "2 Clients")
    # The marks counted once the list has come to rest: the same count on two looks in a row.
    w.wait_gone("flag=sliding")

    def marks_now():
        w.dump_now()
        return len(w.matches("id=groupCheckmark"))
    marks = w.settle(marks_now, timeout=10, pause=0.2)
    w.click("id=editGroupNameField", "text=past clients")
    w.poll(lambda: len(w.matches("id=groupCheckmark")) == marks - 1,
           f"the tap on past clients left {marks} check marks")
    w.swipe_left(w.wait_still("id=editGroupNameField", "text=Renters"))
    w.click("class=platform::SwipeActionsView")
    w.wait_for("text=[Rename this group...]")
    w.click("id=TextInputCancel")
    w.wait_gone("text=[Rename this group...]")
    w.click("id=clientGroupsDone")
    w.wait_gone("text=SELECT GROUPS TO SHOW")
    w.wait_gone("id=userNameLabel", "text=RAVI SHAH")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def step_clients_add(w):
    """The add button opens the new client's form; its back arrow returns to the list."""
    w.tap_until("id=addContactButton", "--", "text=ADD CLIENT")
    w.wait_for("text=SEND INVITATION")
    w.click("id=NavigationBar.back")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def fill_add_client(w, name, email, group):
    """ADD CLIENT's name and address typed into their fields and its group chosen in its picker."""
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(name)
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(email)
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    choose_group(w, group)
    w.wait_for("id=clientGroupField", "text=" + group)


def step_clients_add_send(w):
    """The form filled in and sent: the group from its picker, which closes by itself; the invitation returns
    to the list, which shows the new client, and says so."""
    w.tap_until("id=addContactButton", "--", "text=ADD CLIENT")
    fill_add_client(w, "Cora  Walker ", "cora.walker@example.com", "Buyers")
    w.click("id=inviteButton")
    w.wait_for("text=CLIENT SUCCESSFULLY ADDED")
    w.click("text=OK")
    w.wait_gone("text=CLIENT SUCCESSFULLY ADDED")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=CORA WALKER")
    # The list is still narrowed to "ra", where the new client comes first.
    first_client_in_view(w, "CORA WALKER")


def first_client_in_view(w, first):
    """The list, come to rest on a new client, still shows its first client (`first`) inside the table: it was
    not scrolled further than the new row needs."""
    w.wait_at_rest()

    def in_view():
        w.dump_now()
        table = w.last("id=clientsTable")
        row = w.last("id=userNameLabel", f"text={first}")
        return table is not None and row is not None and row.y >= table.y - 1
    w.poll(in_view, f"the first client, {first}, is above the list's view after ADD CLIENT")


def step_clients_close(w):
    """The list's close control, then the panel's: back on the results."""
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    account.close_panel(w)


def step_clients_card_discussions(w):
    """The card's "SEE OUR DISCUSSIONS" opens the inbox narrowed to the client (none yet: the no-results row);
    its close control returns to the card."""
    w.tap_until("id=conversationsButton", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("text=CLIENT DETAIL")


def step_client_agent_card(w):
    """The account panel's agents: the agent's card, without a group row, whose phone row offers the call."""
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("text=ADD NEW AGENT")
    w.tap_until("id=userNameLabel", "text=AVERY AGENT", "--", "text=AGENT DETAIL")
    w.wait_for("id=clientNameField", "text=AVERY AGENT")
    w.wait_for("id=companyTextField", "text=Veltmoor Realty")
    w.wait_gone("id=contactGroupContainer")
    w.tap_until("id=contactPhoneTextField", "--", "text=CALL")
    w.wait_for("text=CANCEL")
    w.click("text=CANCEL")
    w.wait_gone("text=CALL")
    # (The click waits for the call sheet to have faded out.)
    w.click("id=clientDetailBack")
    w.wait_gone("text=AGENT DETAIL")
    w.wait_for("text=MY AGENTS")


def step_client_discussions_search(w):
    """From the agents list to the panel's DISCUSSIONS: a text that finds nobody says so among the suggestions;
    the suggestion AVERY AGENT narrows the list to the client's discussions with him, not to "NO DISCUSSIONS
    FOUND"."""
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("idprefix=discussion: ")
    w.tap_until("id=messagesSearchBar", "--", "class=QLineEdit", "flag=focused")
    w.type_text("zzz")
    w.wait_for("id=noContactFound")
    w.wait_for("id=contactDisplayName", "text=NO DISCUSSIONS FOUND")
    w.key("ctrl+a", "BackSpace")
    w.type_text("avery")
    suggestion = w.wait_for("id=contact: agent@veltmoor.example")
    w.wait_for("text=AVERY AGENT")
    w.wait_at_rest()
    w.click_view(suggestion)
    w.wait_gone("id=contactsTableView")
    w.wait_for("idprefix=discussion: ")
    w.wait_gone("id=noDiscussions")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    account.close_panel(w)


def step_client_add_agent(w):
    """"ADD NEW AGENT" opens the agent form; its back arrow returns to the list."""
    w.tap_until("id=addContactButton", "--", "text=ADD MY AGENT")
    w.wait_for("id=agentEmailField")
    w.click("id=addAgentBack")
    w.wait_gone("text=ADD MY AGENT")
    w.wait_for("text=MY AGENTS")


def add_client_up_to_group(w, add_button):
    """ADD CLIENT opened by `add_button`, a name and an address typed and its group picker open at rest: the
    picker's Done and its Buyers row."""
    w.tap_until(add_button, "--", "text=ADD CLIENT")
    w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Dora Quick")
    w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("dora.quick@example.com")
    w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
    w.wait_at_rest()
    return w.wait_for("id=groupPickerDone"), w.wait_for("id=groupLabel", "text=Buyers")


def add_client_group_then_done(w, add_button, failure):
    """ADD CLIENT's group picker goes by itself a moment after a group is chosen: Buyers chosen, a press on the
    picker's Done made at once, while it still stands, and let go once the form stands again must send
    nothing and leave the form open with the group taken (`failure` says otherwise)."""
    done, row = add_client_up_to_group(w, add_button)
    mails = steps.outbox_size(w)
    w.click_view(row)
    w.xdotool("mousemove", *done.center(), "mousedown", 1)
    with w.untimed():
        w.wait_gone("text=SELECT A GROUP")
        w.wait_for("id=clientGroupField", "text=Buyers")
        w.wait_at_rest()
        w.xdotool("mouseup", 1)
        w.wait_at_rest()
    if steps.outbox_size(w) != mails or not w.shows("text=ADD CLIENT"):
        raise StepFailed(failure)


def group_then_done_after(w, delays_s, failure):
    """[tablet] On an open ADD CLIENT form: for each delay, its group picker opened, Buyers tapped and the
    picker's Done clicked that long after the tap, as a user aims at Done while the picker goes by itself and
    the form comes back (0.3 to 1 s): no invitation goes (`failure` says otherwise) and the form stays."""
    for delay in delays_s:
        w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
        w.wait_at_rest()
        done, row = w.wait_for("id=groupPickerDone"), w.wait_for("id=groupLabel", "text=Buyers")
        mails = steps.outbox_size(w)
        w.click_view(row)
        # The user's own timing, not a wait for the screen: the click goes when the user's hand gets there.
        w.xdotool("mousemove", *done.center(), "sleep", f"{delay:.2f}", "click", 1)
        with w.untimed():
            w.wait_gone("text=SELECT A GROUP")
            w.wait_for("id=clientGroupField", "text=Buyers")
            w.wait_at_rest()
        if steps.outbox_size(w) != mails or not w.shows("text=ADD CLIENT"):
            raise StepFailed(f"{failure} ({delay} s after the group tap)")


def leave_asking(w, close, form_query, kept_query):
    """A form with typing in it left by `close`: "DISCARD CHANGES?" comes first; CANCEL keeps the form with
    its typing (`kept_query`), then `close` again and DISCARD leave it."""
    w.click(close)
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_for(*kept_query)
    if not w.shows(form_query):
        raise StepFailed("CANCEL on DISCARD CHANGES? left the form")
    w.click(close)
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_gone(form_query)


def step_clients_add_group_done(w):
    """ADD CLIENT's group picker goes by itself a moment after a group is chosen: a press on its Done made right
    after the choice and let go once the form stands again sends nothing (no invitation, the form still open,
    the group taken). The form's back then asks before it drops the name and address typed; DISCARD returns
    to the list."""
    add_client_group_then_done(
        w, "id=addContactButton", "a press on the picker's Done let go over the form sent the invitation or closed it")
    w.click("id=NavigationBar.back")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel")


def step_clients_add_by_words(w):
    """"ADD NEW CLIENT" opens the form as the round button does; "SEND INVITATION" with nothing typed asks
    for the name and the address; the back arrow returns to the list."""
    w.tap_until("text=ADD NEW CLIENT", "--", "text=ADD CLIENT")
    w.wait_at_rest()
    w.click("text=SEND INVITATION")
    w.wait_for("text=EMAIL AND NAME ARE REQUIRED.")
    w.click("text=OK")
    w.wait_dismissed(404, "text=EMAIL AND NAME ARE REQUIRED.")
    w.click("id=NavigationBar.back")
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=PRIYA RAMAN")


def steepest_step_down(x, top, bottom):
    """The largest change of any colour channel from one pixel row to the next down the display's column x
    between top and bottom, and the row where it is."""
    from screenshots import _rgb, _root_image  # pylint: disable=import-outside-toplevel
    image = _root_image()
    if image is None:
        raise StepFailed("no picture of the display")
    steepest, at = 0, top
    above = _rgb(image, x, top)
    for y in range(top + 1, bottom):
        below = _rgb(image, x, y)
        if above and below:
            step = max(abs(a - b) for a, b in zip(above, below))
            if step > steepest:
                steepest, at = step, y
        above = below
    return steepest, at


def step_clients_card_header_and_words(w):
    """The card's header is one picture lightening towards its arc (no row steps to a band of another shade
    down its left edge), and the words "SEE OUR DISCUSSIONS" open the inbox narrowed to the client, as the
    round button does; its close control returns to the card."""
    w.wait_for("text=CLIENT DETAIL")
    w.wait_at_rest()
    veil = w.wait_for("id=transparentOverlay")
    steepest, at = steepest_step_down(veil.x + 12, veil.y - 20, veil.bottom - 2)
    if steepest > 8:
        raise StepFailed(f"the card's header steps by {steepest} at y {at} (its veil starts at {veil.y})")
    w.tap_until("text=SEE OUR DISCUSSIONS", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("text=CLIENT DETAIL")
