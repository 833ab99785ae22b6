"""The tablet's steps of discussions: a new discussion from a listing's sheet, DISCUSSIONS and its
search, threads read and answered, and shares between the client and the agent.
"""

import json
import urllib.error

import discussions
import results
import steps
import tablet
from basics import StepFailed


def step_tablet_new_discussion_names_client(w):
    """A listing's SEND WITHIN VELTMOOR, NEW: the picker marks the clients the agent invited who have no
    account yet ("NO ACCOUNT YET"), and such a row says so instead of opening a discussion; the demo client's
    row opens the discussions state, whose bar names the client before any message, not only the listing."""
    tablet.to_home(w)
    w.tap_until("class=ListingTableViewCell", "--", "id=plane_icon_circle")
    tablet.bar_shows(w, "id=iPadNavigationBarBack")
    discussions.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: NEW")
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    discussions.no_account_yet_marked(w)
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    tablet.bar_shows(w, "id=iPadNavigationBarTitle", "re=^casey client$")
    w.wait_for("id=messageInput")
    tablet.to_home(w)


def nothing_opened_by_itself(w):
    """[tablet] The discussions list shows no chosen row and the pane beside it says NO DISCUSSION SELECTED: no
    discussion opened (and was marked read) without the user's choice."""
    w.wait_for("id=noChatScreen")
    w.wait_for("text=NO DISCUSSION SELECTED")
    w.wait_at_rest()
    chosen = w.matches("idprefix=discussion: ", "flag=selected")
    if chosen:
        raise StepFailed(f"a discussion opened by itself beside the list: {chosen[0].id}")


def step_tablet_discussions(w):
    """The panel's DISCUSSIONS: the discussions state with the demo discussions, none of them opened by itself
    (the fault was: the newest opened and was marked read, so its dot was never seen); the topmost row chosen
    opens its thread beside the list."""
    tablet.panel_row(w, "discussionsActionView")
    w.wait_for("id=messagePreview")
    nothing_opened_by_itself(w)
    w.click_view(topmost_discussion_row(w))
    w.wait_for("idprefix=discussion: ", "flag=selected")
    w.wait_for("id=messageInput")


def step_tablet_discussions_search(w):
    """The inbox's search key narrows the list to what was typed: a text that finds nobody says so among the
    suggestions and leaves the no-results row; emptying the text shows every discussion again."""
    w.click_field("id=messagesSearchBar")
    w.type_text("zzz")
    # The suggestions say that the text finds nobody.
    w.wait_for("id=noContactFound")
    w.wait_for("id=contactDisplayName", "text=NO DISCUSSIONS FOUND")
    w.key("Return")
    w.wait_for("id=noDiscussions")
    w.wait_gone("id=messagePreview")
    w.click_field("id=messagesSearchBar")
    w.key("ctrl+a", "BackSpace", "Return")
    w.wait_for("id=messagePreview")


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
    _, w.shared_listing = results.first_whole_row(w)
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
    row, listing = results.first_whole_row(w)
    if listing != w.shared_listing:
        raise StepFailed(f"the first row is listing {listing} after the restart, {w.shared_listing} before")
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    tablet.bar_shows(w, "id=iPadNavigationBarBack")
    discussions.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: client@veltmoor.example")
    w.tap_until("id=sharing: client@veltmoor.example", "--", "id=chatTable")
    w.wait_for("id=messageInput")
    # The thread is the client's: her message shows in it, in the thread's own table (the list's row beside it
    # shows the same words as its preview, even beside an empty pane).
    w.wait_until("the client's message in the thread beside the list", lambda: thread_shows(w, message))
    w.wait_until("the shared listing's discussion in the list", lambda: discussions.inbox_row_unread(w, message) is not None)
    if discussions.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    w.wait_at_rest()
    w.dump_now()
    if discussions.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    w.poll(lambda: read_on_the_service(w, token, w.shared_listing),
           "the service still holds the discussion opened from the share sheet's bubble unread", pause=0.5)
    tablet.to_home(w)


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
    tablet.to_home(w)
    token = steps.walk_session(w, "agent@veltmoor.example")
    row, listing = undiscussed_row(w, token)
    w.click_view(row)
    w.wait_for("id=plane_icon_circle")
    tablet.bar_shows(w, "id=iPadNavigationBarBack")
    discussions.open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("id=sharing: NEW")
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    w.wait_at_rest()
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    tablet.bar_shows(w, "id=iPadNavigationBarTitle", "re=^casey client$")
    message = steps.walk_name("Walk tablet new discussion")
    w.tap_until("id=messageInput", "--", "id=messageInput", "flag=focused")
    w.type_text(message)
    w.wait_for("id=messageInput", f"text={message}")
    w.click("id=sendButton")
    w.wait_until("the sent message in the thread", lambda: thread_shows(w, message))
    w.wait_for("id=messagePreview", f"text={message}")
    w.wait_until("the new discussion on the service", lambda: listing in discussed_listings(w, token))
    tablet.to_home(w)

    w.click_view(row_of_listing(w, listing))
    w.wait_for("id=plane_icon_circle")
    tablet.bar_shows(w, "id=iPadNavigationBarBack")
    discussions.open_sharing_sheet(w)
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
    if discussions.inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble shows its unread dot in the list")
    tablet.to_home(w)


# ---- A reply typed beside the list and not sent: it waits for its thread, and quitting asks before it goes ----

def type_reply_and_choose_another(w, draft):
    """[tablet] A reply typed into the thread beside the list, not sent, then the list's second row: its thread
    comes with no question and an empty input (the reply is not another thread's)."""
    w.wait_for("id=messageInput")
    w.wait_at_rest()
    w.click("id=messageInput")
    w.type_text(draft)
    w.wait_for("id=messageInput", f"text={draft}")
    top = topmost_discussion_row(w)
    others = sorted((v for v in w.matches("idprefix=discussion: ") if v.w > 100 and v.y > top.y), key=lambda v: v.y)
    if not others:
        raise StepFailed("the discussions list shows one row: no other thread to choose")
    w.click_view(others[0])
    w.wait_gone("id=messageInput", f"text={draft}")
    w.wait_at_rest()
    if w.shows("text=DISCARD CHANGES?"):
        raise StepFailed("choosing another discussion with a reply typed asked to discard it: the reply waits for its thread")


def step_tablet_thread_draft_kept(w):
    """[tablet] The discussions open, a reply typed beside the list and not sent, another row chosen: no question,
    and the first row again shows the reply in its input. The discussions left by the bar's back and opened again
    from the panel (no thread opens by itself): the first row chosen, its thread shows it still. Ctrl+Q then asks DISCARD CHANGES? (nothing
    keeps the reply past the app's end); CANCEL keeps the app and the reply, which SEND sends as typed."""
    import shell_keys  # pylint: disable=import-outside-toplevel
    draft = steps.walk_name("Walk tablet draft")
    type_reply_and_choose_another(w, draft)
    w.click_view(topmost_discussion_row(w))
    w.wait_for("id=messageInput", f"text={draft}")
    tablet.to_home(w)
    if w.shows("text=DISCARD CHANGES?"):
        raise StepFailed("leaving the discussions with a reply typed asked to discard it")
    tablet.panel_row(w, "discussionsActionView")
    w.wait_for("id=messagePreview")
    nothing_opened_by_itself(w)
    w.click_view(topmost_discussion_row(w))
    w.wait_for("id=messageInput", f"text={draft}")
    shell_keys.quit_asks_and_cancel_keeps(w, "id=chatTable", ("id=messageInput", f"text={draft}"))
    w.click("id=sendButton")
    # A bubble of the thread beside the list reads it, not only the row's preview.
    w.wait_until("the reply's bubble in the thread", lambda: discussions.bubble_shows(w, draft))
    w.wait_for("id=messagePreview", f"text={draft}")
    w.wait_at_rest()
    if not discussions.bubble_shows(w, draft):
        raise StepFailed("the reply's bubble went from the thread beside the list")


def step_tablet_thread_reply_by_keys(w):
    """[tablet] The thread beside the discussions list: two replies sent from the keyboard (Return, then keypad
    Enter with the caret still in the input)."""
    w.wait_for("id=messageInput")
    w.wait_at_rest()
    discussions.reply_by_keys(w)


def step_tablet_thread_draft_discarded(w):
    """[tablet] The discussions open, a reply typed beside the list, another row chosen, then Ctrl+Q: DISCARD
    CHANGES?, and its DISCARD ends the app cleanly. The last step of its part: the app is gone."""
    type_reply_and_choose_another(w, steps.walk_name("Walk tablet draft to discard"))
    discussions.reply_left_asks_at_quit(w)
