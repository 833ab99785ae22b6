"""The walk's steps of mail to listing agents: one listing's agents, several listings' agents and the
CC field's refusals.
"""

import re

import map_cards_and_lists
import results
import steps
from basics import StepFailed


# ---- Contacting listing agents: the listing's agent row opens the form with every agent chosen; Send asks
# to confirm the names, Confirm has the stand-in write to each, and the form closes by itself.

def outbox_holds(w, kind, what):
    if f'"kind":"{kind}"' not in w.admin_get("/__admin/outbox"):
        raise StepFailed(f"the stand-in's outbox holds no mail to {what}")


def step_contact_agent(w):
    w.wait_for("id=NavigationBar.back")
    w.click_view(w.scroll_window_to(100, 120, "re=^(seller|landlord)'s agents?$"))
    w.wait_for("re=^contact listing agents?$")
    # The form slides in from the right from its first frame: its send button, at the right, and the agents'
    # rows come into the display with the slide.
    with w.untimed():
        w.wait_for("id=sendMessageButton")
        w.wait_for("id=agentName")
    recipients_once(w)


def recipients_once(w):
    """The mail form to a listing's agents shows each recipient's address once: its tag in the "To" field, with
    no second row of the same addresses above it."""
    w.wait_at_rest()
    w.dump_now()
    # A copy in capitals (the spelling of the hidden bubbles) counts as a second one.
    shown = [v.text.lower() for v in w.views if v.cls == "platform::Label" and "@" in v.text]
    if not shown:
        raise StepFailed('the "To" field shows no address')
    twice = sorted({text for text in shown if shown.count(text) > 1})
    if twice:
        raise StepFailed(f"the form shows {', '.join(twice)} more than once")


def step_contact_agent_sent(w):
    w.click("id=sendMessageButton")
    w.wait_for("text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:")
    w.click("text=CONFIRM")
    # The mail goes once the question has gone; the answer's alert follows.
    w.wait_dismissed(404, "text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:")
    w.wait_for("text=MESSAGE SUCCESSFULLY SENT")
    # The stand-in's outbox holds the mail, from the walk's agent.
    outbox_holds(w, "contact_broker_with_listing", "the listing's agents")
    # The form closes two seconds after the answer, with the alert: a click on its OK could land, as the form
    # goes, on the listing under it. (The answer is what the user waited for; the close comes on a timer.)
    with w.untimed():
        w.wait_gone("id=sendMessageButton")
        w.wait_for("re=^(asking|rent)")


def select_listings(w, count, top, bottom):
    """`count` listings of the results list picked by their select buttons, each one not picked yet whose
    button's top stands between the heights `top` and `bottom` of the display."""
    picked = ""
    for nth in range(1, count + 1):
        w.wait_for("idprefix=Select button: ")
        # A listing not picked yet (its button's name may keep its state until redrawn).
        choice = None
        for view in w.views:
            if view.id.startswith("Select button: ") and top <= view.y <= bottom:
                listing = re.sub(r"^Select button: [a-z]+ ", "", view.id)
                if listing != picked:
                    choice = (view, listing)
                    break
        if choice is None:
            raise StepFailed("no unselected listing shows whole")
        picked = choice[1]
        w.click_view(choice[0])
        w.wait_for(f"idprefix=Number of selected listings: {nth}")


def contact_selected_listings_agents(w):
    """The more button of the bar that holds "Deselect all", "Contact Listing Agents": the several-listings
    form, with its message written and taken (SEND on)."""
    # The more button stands right of "Deselect all", in the same bar.
    deselect = w.wait_for("id=Deselect all button")
    more = [v for v in w.views if v.cls == "platform::Button" and v.x >= deselect.right
            and v.y >= deselect.y - 10 and v.bottom <= deselect.bottom + 10]
    if not more:
        raise StepFailed('no more button beside "Deselect all"')
    w.click_view(more[-1])
    w.click("id=cell: Contact Listing Agents")
    w.wait_for("id=contactAgentsSentence")
    w.wait_for("id=contactAgentsSendButton")
    # A click in the message area below its first line puts the cursor in it. The message is taken once its
    # input ends editing (a tap on the subject); then Send comes on.
    w.click_in(("class=platform::TextView", r"re=^\[write message here"), lambda text: (text.x + text.w // 2, text.bottom - 3))
    w.wait_for("class=QPlainTextEdit", "flag=focused")
    w.type_text("Walk inquiry about both listings")
    w.wait_for("text=Walk inquiry about both listings")
    w.click("id=subjectInput")
    w.wait_gone("id=contactAgentsSendButton", "flag=disabled")


def cc_typing_field(w, *queries):
    """The CC area's field to type an address into (matching the queries), as the last look shows it, or None."""
    cc = w.last("id=ccInput")
    if cc is None:
        return None
    typing = [v for v in w.matches("class=QLineEdit", *queries) if v.inside(cc.x, cc.y, cc.w, cc.h)]
    return typing[-1] if typing else None


def type_into_cc(w, clear=False):
    """A click on the CC area's field, until it has the keyboard's focus; then, with `clear`, what it holds
    selected and erased."""
    w.wait_for("id=ccInput")
    field = cc_typing_field(w)
    if field is None:
        raise StepFailed("CC shows no field to type an address into")
    w.click_view(field)
    w.wait_until("the CC field has the focus", lambda: cc_typing_field(w, "flag=focused") is not None,
                 failure="a click on the CC field gave it no focus")
    if clear:
        w.key("ctrl+a", "BackSpace")
        w.wait_until("the CC field is empty", lambda: cc_typing_field(w, "text=") is not None)


def cc_refused_then_sent(w, typed):
    """The several-listings form: each address of `typed` that is none, typed into CC, stops SEND with the
    reason (INVALID EMAIL ADDRESS, the address named), OK takes the reason away, nothing went and the form
    stays; the address cleared, SEND goes to the listings' agents and the form goes."""
    mails = steps.outbox_size(w)
    for nth, address in enumerate(typed):
        # The refusal keeps what was typed: the next address replaces it. (A Backspace in the empty field
        # would take away the tag before it.)
        type_into_cc(w, clear=nth > 0)
        w.type_text(address)
        w.wait_until(f'CC holds "{address}"', lambda held=f"text={address}": cc_typing_field(w, held) is not None)
        w.click("id=contactAgentsSendButton")
        w.wait_for("text=INVALID EMAIL ADDRESS")
        # The reason names the address (the field itself holds it too).
        w.wait_until(f"the reason names {address}", lambda named=address.lower(): any(
            named in v.text.lower() and v.cls != "QLineEdit" for v in w.views))
        w.click("text=OK")
        w.wait_dismissed(404, "text=INVALID EMAIL ADDRESS")
        if steps.outbox_size(w) != mails or not w.shows("id=contactAgentsSentence"):
            raise StepFailed(f'SEND went with "{address}" in CC, which is no address')
    type_into_cc(w, clear=True)
    w.click("id=subjectInput")
    w.click("id=contactAgentsSendButton")
    w.wait_gone("id=contactAgentsSentence")
    outbox_holds(w, "contact_brokers_with_listings", "the listings' agents")
    map_cards_and_lists.mails_went_said(w)


def step_contact_agents(w):
    """The results list: two listings selected, the top bar's more button, "Contact Listing Agents": the
    several-listings form; an address typed into CC that is none ("bad@") stops SEND with the reason and
    nothing goes; cleared, the mail goes to the stand-in's outbox and the form goes back to the list."""
    results.to_list_view(w)
    select_listings(w, 2, w.window_y + 130, w.window_y + w.window_h - 100)
    contact_selected_listings_agents(w)
    cc_refused_then_sent(w, ("bad@",))
    # Back on the list, still choosing: "Deselect all" leaves the choice.
    w.wait_for("text=Selected")
    w.click("id=Deselect all button")
    w.wait_for("idprefix=Listing Results: ")
