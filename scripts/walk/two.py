"""Two people at once: the demo agent on a tablet and the demo client on a phone, two apps on two displays
against one stand-in, each driven as its user would. What one does reaches the other's screens while both
run, with no input on the side that is shown it: the push service's stream, the screens that load again as
they appear, the thread that follows its discussion, and a read mark that follows what was shown.

Each app is a Walk of its own (its display, its dump, its screenshots); the phone's Walk started the
stand-in, the tablet's talks to it. Inputs and screenshots go to the display of the app a step is for
(`on`)."""

import contextlib
import json
import os
import shutil
import urllib.request
import uuid

import account
import consent
import discussions
import results
import signin
import steps as s
import tablet as t
import tablet_discussions
from basics import StepFailed, err, log, new_work_dir
from driver import Walk

AGENT = "agent@veltmoor.example"
CLIENT = "client@veltmoor.example"


@contextlib.contextmanager
def on(w):
    """The X display of `w`'s app for what runs inside: xdotool, xwd and the screenshots read DISPLAY."""
    before = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = w.display_name
    try:
        yield w
    finally:
        if before is not None:
            os.environ["DISPLAY"] = before


def second_app(w, device, size):
    """A second app of `device` on a display of its own, against the stand-in `w` started."""
    other = Walk(w.root_dir, w.preset, w.budgets, w.devices)
    other.pending, other.slow = w.pending, w.slow
    other.budgets_ms, other.default_budget_ms = w.budgets_ms, w.default_budget_ms
    other.password, other.api = w.password, w.api
    other.device = device
    other.times_name = f"{w.times_name}-{device}"
    other.walk_dir = os.path.join(w.walk_dir, device)
    shutil.rmtree(other.walk_dir, ignore_errors=True)
    os.makedirs(other.walk_dir)
    other.work = new_work_dir()
    other.dump = os.path.join(other.work, "views.txt")
    # The stand-in's admin key, for the admin paths a step asks of it.
    shutil.copy(os.path.join(w.work, "admin-key"), os.path.join(other.work, "admin-key"))
    other.reset_input()
    return other


def step(w, name, function):
    with on(w):
        return w.run_step(name, function)


# ---- The steps ---------------------------------------------------------------------------------------

def open_phone_inbox(w):
    """[phone] The account panel's DISCUSSIONS, left open."""
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")


def phone_to_results(w):
    """[phone] Back to the results from a thread, the inbox or the panel: the stack's back, then the inbox's
    close, then the panel."""
    for _ in range(6):
        if w.shows("id=NavigationBar.back"):
            w.click("id=NavigationBar.back")
            w.wait_at_rest()
        elif w.shows("id=messagesTitle"):
            w.click("id=closeMessages")
            w.wait_gone("id=messagesTitle")
        elif w.shows("id=accountWrapperView"):
            account.close_panel(w)
        else:
            return
        w.dump_now()


def newest_discussion(w, token, partner):
    """The newest discussion of the token's user with `partner` on the stand-in: (id, its last message)."""
    try:
        listed = json.loads(w.api_call("/api/notifications.json?sent=both&sort_by=updated_at", token=token))
        found = next(d for d in listed.get("notifications", [])
                     if partner in (d.get("broker_email"), d.get("client_email")))
        comments = found.get("comments") or []
        return found["id"], (comments[-1].get("body") if comments else "")
    except (OSError, ValueError, StopIteration, KeyError) as error:
        raise StepFailed(f"no discussion with {partner} on the stand-in: {error}") from None


def phone_row_unread(w, text):
    """[phone] The inbox's row with that last message, unread: shown with its dot, no input meanwhile."""
    w.wait_until(f"the inbox's row \"{text}\" with its unread dot", lambda: discussions.inbox_row_unread(w, text) is True)


def reply_in_thread(w, text):
    """Types `text` into the open thread and sends it; it shows on the sender's side."""
    w.tap_until("id=messageInput", "--", "id=messageInput", "flag=focused")
    w.type_text(text)
    w.wait_for("id=messageInput", f"text={text}")
    w.click("id=sendButton")
    w.wait_until(f"\"{text}\" in the thread", lambda: tablet_discussions.thread_shows(w, text))


def walk_two_people(w):
    """The road of the part: the agent's tablet and the client's phone, signed in at once."""
    agent = second_app(w, "tablet", os.environ.get("VELTMOOR_WALK_TABLET_DISPLAY") or "1400x1100")
    phone_display = os.environ["DISPLAY"]
    w.display_name = phone_display
    try:
        try:
            agent.start_display(os.environ.get("VELTMOOR_WALK_TABLET_DISPLAY") or "1400x1100")
            agent.display_name = os.environ["DISPLAY"]
            agent.start_app("tablet")
            agent.window_geometry()
        except StepFailed as failure:
            err(f"walk: tablet: the second app did not start: {failure.reason}")
            w.failures += 1
            return
        finally:
            os.environ["DISPLAY"] = phone_display
        log(f"walk: two-people: the agent's tablet on {agent.display_name}, the client's phone on {phone_display}")
        road_of_two(w, agent)
    finally:
        with on(agent):
            agent.end_and_keep_logs()
        w.failures += agent.failures


def road_of_two(phone, tablet):
    shared = {}

    def tablet_starts_a_discussion(w):
        """[tablet] The agent starts a discussion with the client about a listing nobody discusses (the
        listing's sheet: NEW, the client, a message sent), then opens it again from its bubble."""
        tablet_discussions.step_tablet_new_discussion_bubble_thread(w)
        shared["discussion"], shared["first"] = newest_discussion(w, s.walk_session(w, AGENT), CLIENT)

    def phone_inbox_follows(w):
        """[phone] The client's inbox, open all along, shows the agent's new discussion with its unread dot,
        with no input of hers (the fault was: a new discussion never reached the open inbox)."""
        with w.untimed():
            w.wait_for("id=messagesTitle", "text=DISCUSSIONS")
        phone_row_unread(w, shared["first"])

    def phone_counts_unread(w):
        """[phone] Back from the inbox to the panel: DISCUSSIONS counts her unread discussions, the agent's new
        one among them, as many as the service holds unread (the fault was: nothing said how many); then the
        inbox again."""
        w.tap_until("id=closeMessages", "--", "id=discussionsActionView")
        wanted = str(consent.unread_on_service(w, CLIENT))
        w.wait_for("id=discussionsActionViewCount", f"text={wanted}")
        w.screenshot(os.path.join(w.walk_dir, "two-phone-unread-count.png"))
        w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")

    def phone_stale_notice(w):
        """[phone] The service fails the inbox's load as it shows again: its notice stands whole between the
        search field and the rows (the fault was: cut to "THE SERVICE IS UNAVAILABLE RI…" over the field); the
        next load that succeeds takes it away."""
        w.stand_in_fault("/api/notifications.json", status=503)
        try:
            w.tap_until("id=closeMessages", "--", "id=discussionsActionView")
            w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
            notice = w.wait_for("id=staleDiscussions",
                                "text=THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE")
            field = w.wait_for("id=messagesSearchBar")
            if notice.y < field.bottom:
                raise StepFailed(f"the notice starts at y {notice.y}, over the search field ending at y {field.bottom}")
            w.screenshot(os.path.join(w.walk_dir, "two-phone-stale-notice.png"))
        finally:
            w.stand_in_fault()
        w.tap_until("id=closeMessages", "--", "id=discussionsActionView")
        w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
        w.wait_gone("id=staleDiscussions")

    def phone_replies(w):
        """[phone] Her row opens the thread with the agent's message; she replies."""
        w.tap_until("id=messagePreview", f"text={shared['first']}", "--", "id=chatTable")
        w.wait_until("the agent's message in her thread", lambda: tablet_discussions.thread_shows(w, shared["first"]))
        w.wait_at_rest()
        shared["reply"] = s.walk_name("Walk client reply")
        reply_in_thread(w, shared["reply"])

    def tablet_discussions_follow(w):
        """[tablet] The agent's DISCUSSIONS: her reply is the row's last line and the thread beside the chosen
        row holds it (the fault was: the row said it, the thread lacked it, and it was marked read)."""
        t.panel_row(w, "discussionsActionView")
        w.wait_for("id=messagePreview", f"text={shared['reply']}")
        w.tap_until("id=messagePreview", f"text={shared['reply']}", "--", "idprefix=discussion: ", "flag=selected")
        w.wait_until("her reply in the thread beside the list", lambda: tablet_discussions.thread_shows(w, shared["reply"]))

    def phone_writes_again(w):
        """[phone] She writes again in the thread she has open."""
        shared["second"] = s.walk_name("Walk client second")
        reply_in_thread(w, shared["second"])

    def tablet_open_thread_follows(w):
        """[tablet] The agent's open thread shows her second message with no input of his, and the service
        holds it read only once it shows (the fault was: an open thread never followed the other side)."""
        w.wait_until("her second message in the open thread", lambda: tablet_discussions.thread_shows(w, shared["second"]))
        token = s.walk_session(w, AGENT)
        w.wait_until("the discussion read on the service", lambda: read_on_service(w, token, shared["discussion"]))

    def phone_agent_writes(w):
        """[phone] The agent answers from the tablet's thread; her open thread follows, no input of hers."""
        shared["answer"] = s.walk_name("Walk agent answer")
        with on(tablet):
            reply_in_thread(tablet, shared["answer"])
        w.wait_until("the agent's answer in her open thread", lambda: tablet_discussions.thread_shows(w, shared["answer"]))

    def tablet_types_in_another_discussion(w):
        """[tablet] The agent chooses another discussion of his with her (not the one she has open on her phone):
        its row is the chosen one and the bar names its partner, whichever road opened the pane before (the
        share sheet's, at the start of the road). He types half a sentence and leaves the caret inside it."""
        token = s.walk_session(w, AGENT)
        other = other_discussion(w, token, CLIENT, shared["discussion"])
        shared["other"] = other
        t.panel_row(w, "discussionsActionView")
        w.wait_for("id=messagePreview")
        table = w.wait_for("id=conversationsTable")
        w.click_view(w.scroll_to(*table.center(), table.y, table.bottom, f"id=discussion: {other}"))
        w.wait_for(f"id=discussion: {other}", "flag=selected")
        w.wait_for("id=messageInput")
        w.wait_at_rest()
        pane_agrees_with_row(w, other)
        w.tap_until("id=messageInput", "--", "id=messageInput", "flag=focused")
        shared["half"] = s.walk_name("Walk half")
        w.type_text(f"{shared['half']} check dates")
        w.key(*["Left"] * 5)
        w.wait_for("id=messageInput", f"text={shared['half']} check dates")
        shared["pane"] = pane_seen(w)

    def phone_writes_while_he_types(w):
        """[phone] She writes in the thread she has open meanwhile (another discussion than the one he types in)."""
        shared["meanwhile"] = s.walk_name("Walk meanwhile")
        reply_in_thread(w, shared["meanwhile"])

    def tablet_pane_stays_while_she_writes(w):
        """[tablet] Her message reaches his list (its row, with its dot), with no input of his, and nothing else
        moves: the same discussion open, its row chosen, the bar's title and the header as they were, the input
        focused with his half sentence; the rest typed lands where the caret was, and SEND takes the sentence
        to the chosen discussion only. The one she wrote in stays unread on the service (the fault was: the pane
        switched to her discussion, his next keys went there, and it was marked read)."""
        with w.untimed():
            w.wait_for("id=messagePreview", f"text={shared['meanwhile']}")
        w.wait_at_rest()
        w.wait_until("her row with its unread dot", lambda: discussions.inbox_row_unread(w, shared["meanwhile"]) is True)
        now = pane_seen(w)
        if now != shared["pane"]:
            raise StepFailed(f"the pane moved as her message came: before {shared['pane']}, after {now}")
        w.wait_for("id=messageInput", "flag=focused")
        w.type_text("the ")
        whole = f"{shared['half']} check the dates"
        w.wait_for("id=messageInput", f"text={whole}")
        w.click("id=sendButton")
        w.wait_until(f"\"{whole}\" in the thread", lambda: tablet_discussions.thread_shows(w, whole))
        token = s.walk_session(w, AGENT)
        if whole not in bodies_on_service(w, token, shared["other"]):
            raise StepFailed("the sentence did not reach the discussion he chose")
        if any(shared["half"] in body for body in bodies_on_service(w, token, shared["discussion"])):
            raise StepFailed("part of his sentence went to the discussion she wrote in")
        if read_on_service(w, token, shared["discussion"]):
            raise StepFailed("the discussion she wrote in was marked read though he never opened it")

    def phone_arrived_message_read(w):
        """[phone] A message of the agent's arrives in the thread she has open (from another device of his): it
        shows, and Back leaves her row without its dot, the service holding it read (the fault was: the dot
        stayed and the service said unread). Her row opens the thread again."""
        token = s.walk_session(w, AGENT)
        text = s.walk_name("Walk arrives open")
        try:
            w.api_call("/api/comments", {"body": text, "commentable_id": str(shared["discussion"]),
                                         "commentable_type": "Notification"}, token=token)
        except OSError as error:
            raise StepFailed(f"the stand-in took no message from the agent: {error}") from None
        with w.untimed():
            w.wait_until("his message in her open thread", lambda: tablet_discussions.thread_shows(w, text))
        w.wait_at_rest()
        w.click("id=NavigationBar.back")
        w.wait_for("id=messagePreview", f"text={text}")
        w.wait_at_rest()
        if discussions.inbox_row_unread(w, text):
            raise StepFailed("her row shows its unread dot after Back from the thread that showed the message")
        w.wait_until("the discussion read on the service", lambda: read_on_service(w, s.walk_session(w, CLIENT), shared["discussion"]))
        w.tap_until("id=messagePreview", f"text={text}", "--", "id=chatTable")
        w.wait_until("his message in the thread again", lambda: tablet_discussions.thread_shows(w, text))
        w.wait_at_rest()

    def phone_sends_at_his_instant(w):
        """[phone] She sends as he sends (his message and its push come as hers goes): her message shows once in
        her thread, as the service holds it (the fault was: her own message twice)."""
        mine = s.walk_name("Walk at once mine")
        his = s.walk_name("Walk at once his")
        w.tap_until("id=messageInput", "--", "id=messageInput", "flag=focused")
        w.type_text(mine)
        w.wait_for("id=messageInput", f"text={mine}")
        try:
            w.api_call("/api/comments", {"body": his, "commentable_id": str(shared["discussion"]),
                                         "commentable_type": "Notification"}, token=s.walk_session(w, AGENT))
        except OSError as error:
            raise StepFailed(f"the stand-in took no message from the agent: {error}") from None
        w.click("id=sendButton")
        w.wait_until("both messages in her thread",
                     lambda: tablet_discussions.thread_shows(w, mine) and tablet_discussions.thread_shows(w, his))
        w.wait_at_rest()
        w.dump_now()
        tables = w.matches("id=chatTable")
        shown = [v for v in w.matches("class=platform::Label", f"text={mine}") if any(v.inside(*t_.frame) for t_ in tables)]
        if len(shown) != 1:
            raise StepFailed(f"her message shows {len(shown)} times in her thread")
        held = bodies_on_service(w, s.walk_session(w, CLIENT), shared["discussion"]).count(mine)
        if held != 1:
            raise StepFailed(f"the service holds her message {held} times")

    def tablet_profile_follows_other_device(w):
        """[tablet] The agent's profile editor, open while another device of his renames him: the untouched
        name field takes the new name with no input (the record's push), he changes only the company and
        saves, and the service keeps the other device's name (the fault was: a save undid another device's change)."""
        t.to_home(w)
        w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
        w.tap_until("id=accountName", "--", "id=settingsName")
        w.wait_for("id=settingsName", "re=.")
        w.wait_at_rest()
        token = s.walk_session(w, AGENT)
        last = s.walk_name("Elsewhere").replace(" ", "")
        profile_saved_elsewhere(w, token, {"user[first_name]": "Avery", "user[last_name]": last})
        w.wait_for("id=settingsName", f"text=Avery {last}")
        company = s.walk_name("Walk Realty")
        w.click("id=settingsCompany")
        w.wait_for("class=QLineEdit", "flag=focused")
        w.key("ctrl+a")
        w.type_text(company)
        w.wait_for("id=settingsCompany", f"text={company}")
        w.click("id=settingsSave")
        w.wait_for("text=SUCCESSFULLY SAVED")
        w.click("text=OK")
        w.wait_gone("text=SUCCESSFULLY SAVED")
        held = shown_on_service(w, token)
        if held.get("last_name") != last or held.get("company") != company:
            raise StepFailed(f"the service holds {held.get('first_name')} {held.get('last_name')} of "
                             f"{held.get('company')}, not Avery {last} of {company}")
        w.click("id=settingsBack")
        w.wait_gone("id=settingsName")

    def tablet_deletes_the_discussion(w):
        """[tablet] The agent deletes the discussion from his DISCUSSIONS: asked first, then gone from his list
        (the fault was: one tap deleted a whole discussion)."""
        t.panel_row(w, "discussionsActionView")
        row = f"id=discussion: {shared['discussion']}"
        w.swipe_left(w.wait_still(row))
        w.click("class=platform::SwipeActionsView")
        s.answer_question(w, r"delete this discussion\?", "cancel")
        w.wait_for(row)
        w.swipe_left(w.wait_still(row))
        w.click("class=platform::SwipeActionsView")
        s.answer_question(w, r"delete this discussion\?", "delete")
        w.wait_gone(row)

    def phone_writes_after_the_deletion(w):
        """[phone] She still has the discussion and writes in it."""
        shared["after"] = s.walk_name("Walk after the deletion")
        reply_in_thread(w, shared["after"])

    def tablet_deleted_discussion_comes_back(w):
        """[tablet] Her message brings the discussion back to his open DISCUSSIONS, unread, with no input of
        his, and its thread holds her new message only, not the thread he deleted (the fault was: her messages went
        into a discussion only she saw)."""
        w.wait_until("her message's row back in his list, unread",
                     lambda: discussions.inbox_row_unread(w, shared["after"]) is True)
        w.tap_until("id=messagePreview", f"text={shared['after']}", "--", "idprefix=discussion: ", "flag=selected")
        w.wait_until("her message in the thread beside the list", lambda: tablet_discussions.thread_shows(w, shared["after"]))
        if tablet_discussions.thread_shows(w, shared["first"]):
            raise StepFailed("the thread he deleted came back with her new message")
        t.to_home(w)

    def phone_adds_an_agent(w):
        """[phone] ADD MY AGENT with the address of an agent who has an account and never asked for her: the
        agents list shows his row with the address (he has not accepted yet), never a blank row (the fault was: the
        row was blank)."""
        email = f"{s.walk_name('walk-agent').replace(' ', '-')}@agents.example"
        shared["new_agent"] = email
        try:
            w._admin_request("POST", "/__admin/users", {"email": email, "password": "walk-agent-password",
                                                        "first_name": "Nora", "last_name": "Newagent", "role": "broker"})
        except OSError as error:
            raise StepFailed(f"the stand-in made no agent account: {error}") from None
        phone_to_results(w)
        w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
        w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
        consent.invite_agent(w, email)
        blank = [v for v in w.matches("id=userNameLabel") if not v.text.strip()]
        if blank:
            raise StepFailed(f"the agents list shows {len(blank)} row(s) without a name or an address")
        w.tap_until("id=closeContacts", "--", "id=accountActionView")
        account.close_panel(w)

    def tablet_contacts_discussion_says_how(w):
        """[tablet] A client of his with an account and no discussion yet: CLIENTS, her card, SEE OUR
        DISCUSSIONS, START A NEW DISCUSSION and her row: the app says how a discussion starts (the fault was:
        nothing opened, nothing said)."""
        email = f"{s.walk_name('walk-quiet').replace(' ', '-')}@example.com"
        try:
            w.api_call("/accounts", {"user": {"email": email, "password": "walk-quiet-password", "name": "Quinn Quiet"}})
            w.api_call("/api/clients", {"name": "Quinn Quiet", "email": email, "message": "Welcome", "list_id": 0},
                       token=s.walk_session(w, AGENT))
        except OSError as error:
            raise StepFailed(f"the stand-in made no client with an account: {error}") from None
        t.panel_row(w, "accountActionView")
        table = w.wait_for("id=clientsTable")
        w.click_view(w.scroll_to(*table.center(), table.y, table.bottom, "id=userNameLabel", "text=QUINN QUIET"))
        w.tap_until("text=SEE OUR DISCUSSIONS", "--", "id=messagesTitle")
        w.tap_until("text=START A NEW DISCUSSION", "--", "id=userNameLabel", "text=QUINN QUIET")
        w.wait_at_rest()
        w.click("id=userNameLabel", "text=QUINN QUIET")
        w.wait_for("re=^choose a listing or building first$")
        w.click("text=OK")
        w.wait_gone("re=^choose a listing or building first$")
        w.wait_at_rest()
        t.to_home(w)

    def tablet_counts_unread(w):
        """[tablet] The bar's user button: the panel's DISCUSSIONS counts the agent's unread discussions, her
        reply's among them, as many as the service holds unread."""
        t.to_home(w)
        w.tap_until("id=iPadNavigationBarUser", "--", "id=discussionsActionView")
        wanted = consent.unread_on_service(w, AGENT)
        if wanted:
            w.wait_for("id=discussionsActionViewCount", f"text={wanted}")
        elif w.shows("id=discussionsActionViewCount"):
            raise StepFailed("a count shows with nothing unread")
        w.screenshot(os.path.join(w.walk_dir, "two-tablet-unread-count.png"))
        account.close_panel(w)

    def tablet_removes_the_client(w):
        """[tablet] The agent removes the client from CLIENTS: asked first; then REMOVE."""
        t.panel_row(w, "accountActionView")
        table = w.wait_for("id=clientsTable")
        w.swipe_left(w.scroll_to(*table.center(), table.y, table.bottom, "id=userNameLabel", "text=CASEY CLIENT"))
        w.click("class=platform::SwipeActionsView")
        s.answer_question(w, r"remove this client\?", "remove")
        w.wait_gone("id=userNameLabel", "text=CASEY CLIENT")
        w.wait_at_rest()
        t.to_home(w)

    def tablet_names_stay_after_the_removal(w):
        """[tablet] His DISCUSSIONS still name her on their discussion (the fault was: rows turned nameless)."""
        t.panel_row(w, "discussionsActionView")
        w.wait_for("id=messagePreview", f"text={shared['after']}")
        w.wait_for("id=messageName", "text=CASEY CLIENT")
        nameless = [v for v in w.matches("id=messageName") if not v.text.strip()]
        if nameless:
            raise StepFailed(f"{len(nameless)} discussion row(s) without a name after the removal")
        # The bar's look for the state fades in after the panes: home once it stands.
        w.wait_at_rest()
        t.to_home(w)

    def phone_names_stay_after_the_removal(w):
        """[phone] Her DISCUSSIONS, shown again, still name the agent (loaded again as the inbox appears)."""
        open_phone_inbox(w)
        w.wait_for("id=messagePreview", f"text={shared['after']}")
        # (The agent renamed himself on another device earlier in the road.)
        w.wait_for("id=messageName", "re=^avery ")
        nameless = [v for v in w.matches("id=messageName") if not v.text.strip()]
        if nameless:
            raise StepFailed(f"{len(nameless)} discussion row(s) without a name after the removal")

    def with_shared(function):
        def run(w):
            return function(w, shared)
        run.__doc__ = function.__doc__
        return run

    steps_ = (
        (tablet, "two-tablet-sign-in", t.step_tablet_sign_in),
        (phone, "two-phone-sign-in", signin.step_client_sign_in),
        (phone, "two-phone-welcome-tour", results.step_welcome_tour),
        (phone, "two-phone-inbox-open", open_phone_inbox),
        (tablet, "two-tablet-starts-a-discussion", tablet_starts_a_discussion),
        (phone, "two-phone-inbox-follows", phone_inbox_follows),
        (phone, "two-phone-counts-unread", phone_counts_unread),
        (phone, "two-phone-stale-notice", phone_stale_notice),
        (phone, "two-phone-replies", phone_replies),
        (tablet, "two-tablet-counts-unread", tablet_counts_unread),
        (tablet, "two-tablet-discussions-follow", tablet_discussions_follow),
        (phone, "two-phone-writes-again", phone_writes_again),
        (tablet, "two-tablet-open-thread-follows", tablet_open_thread_follows),
        (phone, "two-phone-thread-follows", phone_agent_writes),
        (tablet, "two-tablet-types-in-another-discussion", tablet_types_in_another_discussion),
        (phone, "two-phone-writes-while-he-types", phone_writes_while_he_types),
        (tablet, "two-tablet-pane-stays-while-she-writes", tablet_pane_stays_while_she_writes),
        (phone, "two-phone-arrived-message-read", phone_arrived_message_read),
        (phone, "two-phone-sends-at-his-instant", phone_sends_at_his_instant),
        (tablet, "two-tablet-profile-follows-other-device", tablet_profile_follows_other_device),
        (tablet, "two-tablet-deletes-the-discussion", tablet_deletes_the_discussion),
        (phone, "two-phone-writes-after-the-deletion", phone_writes_after_the_deletion),
        (tablet, "two-tablet-deleted-discussion-comes-back", tablet_deleted_discussion_comes_back),
        (phone, "two-phone-adds-an-agent", phone_adds_an_agent),
        (phone, "two-phone-agent-named-once-he-accepts", with_shared(consent.phone_agent_named_once_he_accepts)),
        (phone, "two-phone-refused-invitation-told", with_shared(consent.phone_refused_invitation_told)),
        (tablet, "two-tablet-accepts-an-invitation", with_shared(consent.tablet_accepts_an_invitation)),
        (tablet, "two-tablet-refuses-while-the-list-stands", with_shared(consent.tablet_refuses_while_the_list_stands)),
        (tablet, "two-tablet-invitation-waits-for-his-search", with_shared(consent.tablet_invitation_waits_for_his_search)),
        (tablet, "two-tablet-contacts-discussion-says-how", tablet_contacts_discussion_says_how),
        (tablet, "two-discussions-neither-answers", with_shared(consent.discussions_neither_answers)),
        (phone, "two-phone-agents-under-a-card", with_shared(consent.phone_agents_under_a_card)),
        (tablet, "two-tablet-removal-asked-while-the-list-loads", with_shared(consent.tablet_removal_asked_while_the_list_loads)),
        (tablet, "two-tablet-removes-the-client", tablet_removes_the_client),
        (phone, "two-phone-removal-told-on-return", with_shared(consent.phone_removal_told_on_return)),
        (tablet, "two-tablet-names-stay-after-the-removal", tablet_names_stay_after_the_removal),
        (tablet, "two-tablet-names-where-she-never-wrote", with_shared(consent.tablet_names_where_she_never_wrote)),
        (phone, "two-phone-names-stay-after-the-removal", phone_names_stay_after_the_removal),
        (phone, "two-phone-names-where-he-never-wrote", with_shared(consent.phone_names_where_he_never_wrote)),
    )
    for w, name, function in steps_:
        if not step(w, name, function):
            return False
    return True


def profile_saved_elsewhere(w, token, fields):
    """The profile form sent from another device of the token's user (a multipart PUT, as the app sends it)."""
    boundary = uuid.uuid4().hex
    body = b"".join(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n{value}\r\n'.encode()
                    for name, value in fields.items()) + f"--{boundary}--\r\n".encode()
    request = urllib.request.Request(w.api + "/api/user/update", data=body, method="PUT", headers={
        "authorization": token, "content-type": f"multipart/form-data; boundary={boundary}"})
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            answer.read()
    except OSError as error:
        raise StepFailed(f"the other device's profile save: {error}") from None


def shown_on_service(w, token):
    try:
        answer = json.loads(w.api_call("/api/user/show", {}, token=token))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in's record of the user: {error}") from None
    return answer.get("user") if isinstance(answer.get("user"), dict) else answer


def read_on_service(w, token, discussion):
    try:
        listed = json.loads(w.api_call("/api/notifications.json?sent=both", token=token))
    except (OSError, ValueError):
        return False
    return any(d.get("id") == discussion and d.get("read") for d in listed.get("notifications", []))


def other_discussion(w, token, partner, besides):
    """A discussion of the token's user with `partner` other than `besides` on the stand-in: its id."""
    try:
        listed = json.loads(w.api_call("/api/notifications.json?sent=both&sort_by=updated_at", token=token))
        return next(d["id"] for d in listed.get("notifications", [])
                    if partner in (d.get("broker_email"), d.get("client_email")) and d.get("id") != besides)
    except (OSError, ValueError, StopIteration, KeyError) as error:
        raise StepFailed(f"no other discussion with {partner} on the stand-in: {error}") from None


def bodies_on_service(w, token, discussion):
    """The bodies of the discussion's messages on the stand-in."""
    try:
        answer = json.loads(w.api_call(
            f"/api/comments?commentable_id={discussion}&commentable_type=Notification", token=token))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in gave no messages of discussion {discussion}: {error}") from None
    return [c.get("body") for c in answer] if isinstance(answer, list) else []


def pane_seen(w):
    """[tablet] What the discussion pane shows now: the chosen row, the bar's title, the thread's header, the
    input's text and whether it has the focus."""
    w.dump_now()
    chosen = w.matches("idprefix=discussion: ", "flag=selected")
    title = w.last("id=iPadNavigationBarTitle")
    header = w.last("id=chatSubject")
    typed = w.last("id=messageInput")
    return (chosen[-1].id if chosen else None, title.text if title else None, header.text if header else None,
            typed.text if typed else None, bool(w.matches("id=messageInput", "flag=focused")))


def pane_agrees_with_row(w, discussion):
    """[tablet] The bar names the partner its chosen row names."""
    w.dump_now()
    row = w.last(f"id=discussion: {discussion}")
    names = [v for v in w.matches("id=messageName") if row is not None and v.inside(*row.frame)]
    title = w.last("id=iPadNavigationBarTitle")
    if not names or title is None or names[-1].text.strip().upper() != title.text.strip().upper():
        raise StepFailed(f"the bar reads {title.text if title else None!r} over the row of "
                         f"{names[-1].text if names else None!r}")
