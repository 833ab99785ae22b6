"""The walk's steps of discussions: a listing's share sheet, a new discussion, its thread and bubble, the
inbox, a thread followed while another user writes, and shares read on the client's side.
"""

import json
import time
import urllib.request

import account
import shell_keys
import results
import steps
from basics import StepFailed


# ---- Discussions: the listing's share menu, "SEND WITHIN VELTMOOR": the sharing sheet; "NEW" opens the
# clients list, whose pick opens the thread; a message sent shows as a bubble; the thread's header opens its
# listing; back through the list, the sheet shows the client's bubble, which opens the thread.

def open_sharing_sheet(w):
    """The share button's menu, SEND WITHIN VELTMOOR: the sheet slides up from the foot of the screen from its
    first frame."""
    w.tap_until("id=Share Button", "--", "text=SEND WITHIN VELTMOOR")
    w.click("text=SEND WITHIN VELTMOOR")
    w.wait_dismissed(404, "text=SHARE THIS LISTING:")
    w.wait_for("id=SharingViewController")


def step_discuss_sheet(w):
    w.wait_for("id=NavigationBar.back")
    open_sharing_sheet(w)
    # Its panel comes into the display with the slide.
    with w.untimed():
        w.wait_for("text=DISCUSS WITH MY CLIENT")
        w.wait_for("id=sharing: NEW")


def no_account_yet_marked(w, invited="JORDAN LEE", member="CASEY CLIENT"):
    """[phone, tablet] The share's client picker (SEND WITHIN VELTMOOR, NEW) marks the client the agent invited
    who has made no account yet ("NO ACCOUNT YET"), and not one who has; a click on the marked row says so in
    the service's words (never the connection's) and opens no discussion. The picker is left where `member`
    shows, to be clicked."""
    def marked(row):
        return any(abs(v.y - row.y) < 4 for v in w.matches("id=noAccountLabel", "text=NO ACCOUNT YET"))
    casey = w.wait_for("id=userNameLabel", f"text={member}")
    if marked(casey):
        raise StepFailed(f"{member}, who has an account, is marked NO ACCOUNT YET")
    jordan = w.scroll_window_to(100, 100, "id=userNameLabel", f"text={invited}")
    w.dump_now()
    if not marked(w.last("id=userNameLabel", f"text={invited}")):
        raise StepFailed(f"{invited}, invited without an account, is not marked NO ACCOUNT YET")
    w.click_view(jordan)
    w.wait_for("text=THIS CLIENT HAS NOT MADE AN ACCOUNT YET")
    if w.shows("re=CHECK YOUR CONNECTION"):
        raise StepFailed("the service's reason is told as a connection failure")
    w.click("text=OK")
    w.wait_gone("text=THIS CLIENT HAS NOT MADE AN ACCOUNT YET")
    w.wait_gone("id=chatTable")
    # Back up to the member's row, where the list scrolled past it.
    for _ in range(10):
        w.dump_now()
        row = w.last("id=userNameLabel", f"text={member}")
        if row is not None and row.y >= w.window_y + 100:
            break
        w.wheel(*w.middle(), -5)
    w.wait_still("id=userNameLabel", f"text={member}")


def step_discuss_new(w):
    w.tap_until("id=sharing: NEW", "--", "id=userNameLabel", "text=CASEY CLIENT")
    no_account_yet_marked(w)
    w.click("id=userNameLabel", "text=CASEY CLIENT")
    w.wait_for("id=chatTable")
    w.wait_for("id=chatPartner", "text=Casey Client")


def step_discuss_header(w):
    w.click("id=chatHeader")
    results.wait_listing_price(w)
    w.click("id=NavigationBar.back")
    w.wait_for("id=chatTable")


def step_discuss_bubble(w):
    # [phone] Back from the discussion just started: the listing again, the client picker and the sheet gone (Back
    # led to the picker). The sheet opened again holds the client's bubble.
    w.click("id=NavigationBar.back")
    w.wait_gone("id=chatTable")
    w.wait_gone("id=SharingViewController")
    if w.shows("id=closeContacts"):
        raise StepFailed("Back from the new discussion led to the client picker")
    w.wait_for("id=Share Button")
    open_sharing_sheet(w)
    w.tap_until("id=sharing: client@veltmoor.example", "--", f"text={w.discussion_text}")
    # The thread's close control, then the sheet's: back on the listing.
    w.click("id=chatCloseButton")
    w.wait_for("id=closeButton")
    w.click("id=closeButton")
    w.wait_gone("id=closeButton")


def step_discuss_inbox(w):
    """The sheet's "VIEW ALL DISCUSSIONS FOR THIS LISTING" opens the inbox about the listing: the walk's
    discussion is its row, under the floating button to discuss it with another client."""
    open_sharing_sheet(w)
    # Its panel, with the button, comes in with the slide.
    with w.untimed():
        w.click("text=VIEW ALL DISCUSSIONS FOR THIS LISTING")
    # The sheet goes first; the inbox opens once it has.
    w.wait_dismissed(350, "text=DISCUSS WITH MY CLIENT")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")
    # The inbox slides up from its first frame: its floating button, at the foot, comes in with the slide.
    with w.untimed():
        w.wait_for("id=recommendButtonLabel", "text=DISCUSS WITH ANOTHER CLIENT")
        w.wait_for("id=messagePreview", f"text={w.discussion_text}")


def step_discuss_inbox_row(w):
    """A row opens its thread; back again on the inbox."""
    w.tap_until("id=messagePreview", f"text={w.discussion_text}", "--", "id=chatTable")
    w.wait_for(f"text={w.discussion_text}")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSS THIS LISTING")


def step_discuss_inbox_button(w):
    """The floating button opens the clients list to start another discussion; its back arrow returns."""
    w.tap_until("id=recommendButton", "--", "text=SELECT CLIENT")
    w.click("id=contactsBack")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")


def step_discuss_inbox_swipe(w):
    """A row dragged left with the mouse uncovers the delete action; its tap asks first, and DELETE leaves the
    no-results row."""
    w.swipe_left(w.wait_still("id=messagePreview", f"text={w.discussion_text}"))
    w.click("class=platform::SwipeActionsView")
    steps.answer_question(w, r"delete this discussion\?", "delete")
    w.wait_for("id=noResultsLabel")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")


# ---- A reply in a thread ---------------------------------------------------------------------------------

def lowest_bubble(w):
    """The class of the thread's lowest bubble in the last dump."""
    bubbles = sorted((v for v in w.views if v.cls.endswith("ChatBubbleTableViewCell")), key=lambda v: (v.y, v.cls))
    return bubbles[-1].cls if bubbles else ""


def client_writes(w, token, discussion, text):
    """The demo client's message in a discussion, from a device of hers (a session of the walk's own): its id."""
    try:
        answer = json.loads(w.api_call("/api/comments", {"body": text, "commentable_id": discussion,
                                                         "commentable_type": "Notification"}, token=token))
        return answer["id"]
    except (OSError, ValueError, KeyError) as error:
        raise StepFailed(f"the stand-in took no message from the client: {error}") from None


def bubble_shows(w, text):
    """Whether a bubble of the open thread reads `text` (the last dump), not only a list's preview of it."""
    cells = [v for v in w.views if v.cls.endswith("ChatBubbleTableViewCell")]
    return any(label.inside(*cell.frame) for label in w.matches(f"text={text}") for cell in cells)


def step_thread_followed(w):
    """[both] The agent's DISCUSSIONS open, the client writes from her own device: the row of their discussion
    comes to the top with her message, with no input; opened, its thread shows her next message by itself,
    and loses it when she deletes it. What the other person does reaches the app by the push service's stream
    (the stand-in is it)."""
    if w.device == "tablet":
        import tablet  # pylint: disable=import-outside-toplevel
        tablet.panel_row(w, "discussionsActionView")
    else:
        w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview")
    w.wait_at_rest()
    token = steps.walk_session(w, "client@veltmoor.example")
    try:
        listed = json.loads(w.api_call("/api/notifications.json?sort_by=updated_at", token=token))
        discussion = next(d for d in listed.get("notifications", [])
                          if d.get("broker_email") == "agent@veltmoor.example")["id"]
    except (OSError, ValueError, StopIteration, KeyError) as error:
        raise StepFailed(f"the demo client's discussion with the agent: {error}") from None
    first = steps.walk_name("Walk from her phone")
    client_writes(w, token, discussion, first)
    with w.untimed():
        w.wait_for("id=messagePreview", f"text={first}")
    w.tap_until("id=messagePreview", f"text={first}", "--", "id=chatTable")
    w.wait_for("id=messageInput")
    w.wait_until("her message in the open thread", lambda: bubble_shows(w, first))
    w.wait_at_rest()
    second = steps.walk_name("Walk pushed")
    said = client_writes(w, token, discussion, second)
    # No input of the walk's starts this wait, whose clock runs from its last one: bench_UserWaits times it
    # from the send ("pushed-message").
    with w.untimed():
        w.wait_until("her next message in the open thread, with no input", lambda: bubble_shows(w, second))
    try:
        request = urllib.request.Request(f"{w.api}/api/comments/{said}", headers={"authorization": token},
                                         method="DELETE")
        with urllib.request.urlopen(request, timeout=30) as answer:
            answer.read()
    except OSError as error:
        raise StepFailed(f"the stand-in deleted no message of the client's: {error}") from None
    with w.untimed():
        w.wait_until("her deleted message gone from the open thread", lambda: not bubble_shows(w, second))
    if not bubble_shows(w, first):
        raise StepFailed("the open thread lost the message that was not deleted")
    if w.device == "tablet":
        tablet.to_home(w)
    else:
        w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
        w.click("id=closeMessages")
        w.wait_gone("id=messagesTitle")
        w.wait_for("id=discussionsActionView")


def step_thread_reply(w):
    """The account panel's DISCUSSIONS, a demo thread opened: a reply typed and sent shows as the newest
    bubble of the thread, on the right, and back on the inbox the thread's row reads the reply."""
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview")
    # The topmost thread.
    w.click_view(min(w.matches("id=messagePreview"), key=lambda v: v.y))
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput")
    reply = steps.walk_name("Walk reply")
    w.click("id=messageInput")
    w.type_text(reply)
    # The lowest bubble before the reply: when it is the user's own, the reply's row comes in only once that
    # bubble has faded its icon, in 0.2 s; the input empties at once.
    last_own = lowest_bubble(w) == "RightChatBubbleTableViewCell"
    w.click("id=sendButton")
    w.wait_gone("id=messageInput", f"text={reply}")
    if last_own:
        w.clock_after(200)
    w.wait_for("class=RightChatBubbleTableViewCell")
    w.wait_for(f"text={reply}")
    # The reply is the thread's newest bubble, the lowest one: the sender's, on the right.
    lowest = lowest_bubble(w)
    if lowest != "RightChatBubbleTableViewCell":
        raise StepFailed(f"the thread's lowest bubble is a {lowest}, not the reply")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview", f"text={reply}")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


# The first of the demo discussions is about this rental of the walk's market (the stand-in seeds them
# about its first listings on the market that anyone may see).
DEMO_RENTAL_DISCUSSED = 4


def step_discussion_rental_header(w):
    """The panel's DISCUSSIONS (the client's: the agent's walk took the thread about this rental off the
    agent's list), the demo thread about a rental, its header: the listing opens from what the discussion
    names of it (no kind, no price per foot), and once its record is in its header reads RENT with the rent per
    foot, never ASKING. It is the client's first listing: its share button's hint comes by itself once the
    buttons have bounced in, and takes the next click, so it is tapped away before Back."""
    rental = steps.public_listing(w, DEMO_RENTAL_DISCUSSED)
    if rental.get("sale_or_rental") != "R":
        raise StepFailed(f"listing {DEMO_RENTAL_DISCUSSED} of the demo discussions is not a rental")
    street = rental.get("address", "").upper()
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.tap_until("id=messageRelatedItem", f"prefix={street}", "--", "id=chatTable")
    # [phone] The thread's header words the rent as one: "$4,500/MO RENT | 1 BEDROOM", never ASKING.
    w.wait_for(r"re=^\$[0-9,.]+K?/MO RENT\b")
    if w.shows(r"re=\bASKING\b"):
        raise StepFailed("the thread's header words the rental as a sale")
    # (The thread has a Back of its own: what the tap leads to is the listing's price line.)
    w.tap_until("id=chatHeader", "--", r"re=^RENT \(\$[0-9,]+ / FT")
    w.wait_gone(r"re=^ASKING( \(|$)")
    # Its rooms and size are drawn again from the record: the square feet the discussion did not name show.
    if rental.get("sqft"):
        w.wait_for("text=" + f"{int(rental['sqft']):,}")
    results.step_listing_hint(w)
    w.tap_until("id=NavigationBar.back", "--", "id=chatTable")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    account.close_panel(w)


def inbox_row_unread(w, preview):
    """Whether the inbox's row whose last message reads `preview` shows its unread dot (the last dump); None
    while no such row shows."""
    texts = w.matches("id=messagePreview", f"text={preview}")
    if not texts:
        return None
    rows = [v for v in w.matches("class=MessagesTableViewCell") if texts[-1].inside(*v.frame)]
    if not rows:
        return None
    return any(v.inside(*rows[-1].frame) for v in w.matches("id=unreadMarker"))


def step_agent_shares_the_first_row(w):
    """The agent shares the first listing of the client's results with her, through a session of the walk's
    own: a discussion she has not read, which the app holds once it loads her discussions (as it signs in)."""
    _, w.shared_listing = results.first_whole_row(w)
    w.shared_message = steps.walk_name("Walk share")
    token = steps.walk_session(w, "agent@veltmoor.example")
    try:
        w.api_call("/api/v2/share_with_client", {"broker_share": {
            "clients": "client@veltmoor.example", "message": w.shared_message,
            "resources": [f"listings, {w.shared_listing}"], "cc": "0", "external_link": "0"}}, token=token)
    except OSError as error:
        raise StepFailed(f"the stand-in took no share of listing {w.shared_listing} from the agent: {error}") from None


def step_client_sheet_bubble_reads(w):
    """Signed in again, the client's DISCUSSIONS show the agent's share unread. Opened from its listing (the
    first row of the results, her first listing in this home: its share button's hint first), through the
    share menu's SEND WITHIN VELTMOOR and the agent's bubble, the thread shows the agent's message; back on the
    sheet, VIEW ALL DISCUSSIONS FOR THIS LISTING shows the discussion read: no dot, from the first look on."""
    if not getattr(w, "shared_message", None):
        raise StepFailed("the agent shared no listing with the client before she signed in again")
    message = w.shared_message
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_until("the shared listing's discussion, unread", lambda: inbox_row_unread(w, message) is True,
                 failure="the panel's DISCUSSIONS shows no unread discussion with the agent's share")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    account.close_panel(w)
    # Its listing, from its row; the share menu's sheet, with the agent's bubble.
    row, listing = results.first_whole_row(w)
    if listing != w.shared_listing:
        raise StepFailed(f"the client's first row is listing {listing} after she signed in again, "
                         f"{w.shared_listing} before")
    w.click_view(row)
    w.wait_for("id=NavigationBar.back")
    results.wait_listing_price(w)
    results.step_listing_hint(w)
    open_sharing_sheet(w)
    with w.untimed():
        w.wait_for("text=DISCUSS WITH MY AGENT")
    w.tap_until("id=sharing: agent@veltmoor.example", "--", "class=LeftChatBubbleTableViewCell")
    w.wait_for(f"text={message}")
    w.click("id=chatCloseButton")
    w.wait_for("id=closeButton")
    with w.untimed():
        w.click("text=VIEW ALL DISCUSSIONS FOR THIS LISTING")
    w.wait_dismissed(350, "text=DISCUSS WITH MY AGENT")
    w.wait_for("id=messagesTitle", "text=DISCUSS THIS LISTING")
    # The inbox draws its rows from the discussions it holds: the one just read shows no dot, as it first shows
    # and once it stands.
    w.wait_until("the shared listing's discussion in the inbox", lambda: inbox_row_unread(w, message) is not None)
    if inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble keeps its unread dot in the inbox")
    w.wait_at_rest()
    w.dump_now()
    if inbox_row_unread(w, message):
        raise StepFailed("the discussion opened from the share sheet's bubble keeps its unread dot in the inbox")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.tap_until("id=NavigationBar.back", "--", "class=ListingTableViewCell")


# ---- A reply typed and not sent: it waits for its thread, and quitting asks before it goes -------------------

def reply_left_asks_at_quit(w):
    """Ctrl+Q with a reply left unsent: DISCARD CHANGES? before the app goes (nothing keeps the reply past the
    app's end); its DISCARD ends the app, cleanly (status 0)."""
    shell_keys.quit_asks(w)
    w.click("text=DISCARD")
    # The app's own end, watched on its process: it writes no views any more.
    deadline = time.monotonic() + w.step_timeout
    while w.app.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    if w.app.poll() is None:
        raise StepFailed("DISCARD on Ctrl+Q's question left the app running")
    if w.app.returncode != 0:
        raise StepFailed(f"the app ended by DISCARD with status {w.app.returncode}")


def open_topmost_thread(w):
    """[phone] The account panel's DISCUSSIONS, its topmost row's thread, its input standing."""
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview")
    w.click_view(min(w.matches("id=messagePreview"), key=lambda v: v.y))
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput")
    w.wait_at_rest()


def type_reply_and_go_back(w, draft):
    """[phone] A reply typed into the open thread, not sent, and the thread's Back: the inbox comes with no
    question (nothing is lost: the reply waits for its thread)."""
    w.click("id=messageInput")
    w.type_text(draft)
    w.wait_for("id=messageInput", f"text={draft}")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_at_rest()
    if w.shows("text=DISCARD CHANGES?"):
        raise StepFailed("Back out of a thread with a reply typed asked to discard it: the reply waits for its thread")


def step_thread_draft_kept(w):
    """[phone] The account panel's DISCUSSIONS, the topmost thread: a reply typed and not sent, then Back: the
    inbox with no question, and the thread opened again shows the reply in its input, as typed. Ctrl+Q then asks
    DISCARD CHANGES? (nothing keeps the reply past the app's end); CANCEL keeps the app, the thread and the reply,
    which SEND then sends as typed."""
    import shell_keys  # pylint: disable=import-outside-toplevel
    open_topmost_thread(w)
    draft = steps.walk_name("Walk draft")
    type_reply_and_go_back(w, draft)
    w.click_view(min(w.matches("id=messagePreview"), key=lambda v: v.y))
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput", f"text={draft}")
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    shell_keys.quit_asks_and_cancel_keeps(w, "id=messagesTitle", ("id=messagesTitle", "text=DISCUSSIONS"))
    w.click_view(min(w.matches("id=messagePreview"), key=lambda v: v.y))
    w.wait_for("id=chatTable")
    w.wait_for("id=messageInput", f"text={draft}")
    last_own = lowest_bubble(w) == "RightChatBubbleTableViewCell"
    w.click("id=sendButton")
    w.wait_gone("id=messageInput", f"text={draft}")
    if last_own:
        w.clock_after(200)
    w.wait_until("the reply's bubble in the thread", lambda: bubble_shows(w, draft))
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.wait_for("id=messagePreview", f"text={draft}")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def reply_by_keys(w):
    """[both] Replies to the open thread from the keyboard: Return in the input sends what was typed (its bubble
    in the thread, the input empty), and the caret stays there: the next reply is typed with no click and keypad
    Enter sends it."""
    w.click("id=messageInput")
    for text, key in ((steps.walk_name("Walk reply by Return"), "Return"),
                      (steps.walk_name("Walk reply by Enter"), "KP_Enter")):
        w.type_text(text)
        w.wait_for("id=messageInput", f"text={text}")
        last_own = lowest_bubble(w) == "RightChatBubbleTableViewCell"
        w.key(key)
        w.wait_gone("id=messageInput", f"text={text}")
        if last_own:
            w.clock_after(200)
        w.wait_until(f"the reply sent by {key} in the thread", lambda text=text: bubble_shows(w, text))


def step_thread_reply_by_keys(w):
    """[phone] The account panel's DISCUSSIONS, the topmost thread: two replies sent from the keyboard (Return,
    then keypad Enter with the caret still in the input), then Back and the discussions closed."""
    open_topmost_thread(w)
    reply_by_keys(w)
    w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def step_thread_draft_discarded(w):
    """[phone] The topmost thread, a reply typed and left by Back, then Ctrl+Q: DISCARD CHANGES?, and its
    DISCARD ends the app cleanly. The last step of its part: the app is gone."""
    open_topmost_thread(w)
    type_reply_and_go_back(w, steps.walk_name("Walk draft to discard"))
    reply_left_asks_at_quit(w)
