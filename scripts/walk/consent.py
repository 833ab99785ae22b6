"""The two-people road's steps of consent and of names that stay: a client's invitation asks the agent,
whose CLIENTS takes her on only when he accepts, and after the link ends every discussion row still names the
other person, also where that person never wrote.

Each step takes the road's `shared` dictionary and the app (`w`) it drives; what the other person does is a
session of the walk's own on the stand-in, as that person's app would do it."""

import json
import os
import urllib.request

import account
import steps as s
import tablet as t
from basics import StepFailed

AGENT = "agent@veltmoor.example"
CLIENT = "client@veltmoor.example"


def _call(w, path, body=None, token=None, what="the stand-in's answer"):
    try:
        answer = w.api_call(path, body, token=token)
        return json.loads(answer) if answer else None
    except (OSError, ValueError) as error:
        raise StepFailed(f"{what}: {error}") from None


def _new_client(w, stem, name):
    """A client account made on the stand-in (as she signs up on her phone): (address, token)."""
    email = f"{s.walk_name(stem).replace(' ', '-').lower()}@example.com"
    made = _call(w, "/accounts", {"user": {"email": email, "password": "walk-consent-password", "name": name}},
                 what=f"the stand-in made no account for {email}")
    token = (made or {}).get("authentication_token") or ((made or {}).get("user") or {}).get("authentication_token")
    if not token:
        raise StepFailed(f"the stand-in's sign-up of {email} gave no token")
    return email, token


NOTE = "Please take me on"
# The note in the agent's question, between its quotation marks.
NOTE_SHOWN = "\u201c" + NOTE + "\u201d"


def _invites_the_agent(w, token, agent=AGENT):
    _call(w, "/invite_agent", {"invitation": {"friend_email": agent, "notes": NOTE}}, token=token,
          what="the stand-in took no invitation")


def _agent_names_of(w, token):
    """The agents a client's /my_agents lists: {address: first name}."""
    listed = _call(w, "/my_agents", token=token, what="the stand-in gave no agents") or []
    return {(e.get("user") or {}).get("email", "").lower(): (e.get("user") or {}).get("first_name", "") for e in listed}


def _delete(w, path, token, what):
    request = urllib.request.Request(w.api + path, method="DELETE", headers={"authorization": token})
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            answer.read()
    except OSError as error:
        raise StepFailed(f"{what}: {error}") from None


def unread_on_service(w, email):
    """How many of the user's discussions the stand-in holds unread, as the app's list asks for them."""
    token = s.walk_session(w, email)
    listed = _call(w, "/api/notifications.json?sent=both&version=2&sort_by=updated_at", token=token,
                   what="the stand-in listed no discussions") or {}
    return sum(1 for n in listed.get("notifications", []) if not n.get("read"))


def _open_my_agents(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("text=ADD NEW AGENT")


def _close_my_agents(w):
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    account.close_panel(w)


def _client_row(w, text):
    table = w.wait_for("id=clientsTable")
    return w.scroll_to(*table.center(), table.y, table.bottom, "id=userNameLabel", f"text={text}")


def _row_name(w, preview):
    """The name the inbox's row whose last message reads `preview` shows (the last dump)."""
    texts = w.matches("id=messagePreview", f"text={preview}")
    rows = [v for v in w.matches("class=MessagesTableViewCell") if texts and texts[-1].inside(*v.frame)]
    if not rows:
        return None
    names = [v for v in w.matches("id=messageName") if v.inside(*rows[-1].frame)]
    return names[-1].text.strip() if names else ""


def _fresh_listings(w, count, token):
    """Listings the stand-in publishes that the token's user discusses with nobody yet."""
    held = _call(w, "/api/notifications.json?sent=both", token=token, what="the stand-in gave no discussions") or {}
    discussed = {str(d.get("content")) for d in held.get("notifications", [])}
    found = []
    for number in range(1, 2000):
        if str(number) in discussed:
            continue
        try:
            w.api_call(f"/api/v3/listings/{number}")
        except OSError:
            continue
        found.append(number)
        if len(found) == count:
            return found
    raise StepFailed(f"the stand-in has fewer than {count} listings nobody discusses")


def tablet_accepts_an_invitation(w, shared):
    """[tablet] A new client invites the agent (her ADD MY AGENT): his CLIENTS asks him as it opens, with what
    she wrote, and she is not among his clients until he accepts; ACCEPT puts her there, and her agents then name him (the fault was:
    the invitation linked them at once, with nothing to accept or refuse)."""
    email, token = _new_client(w, "walk-iris", "Iris Invite")
    _invites_the_agent(w, token)
    t.panel_row(w, "accountActionView")
    question = r"iris invite asks you to be their agent"
    w.wait_for(f"re=^{question}$")
    # What she wrote with it, which only her invitation's mail carried.
    w.wait_for(f"re={NOTE_SHOWN}")
    if w.shows("id=userNameLabel", "text=IRIS INVITE"):
        raise StepFailed("she is among his clients before he answered")
    w.wait_at_rest()
    w.screenshot(os.path.join(w.walk_dir, "two-tablet-invitation-question.png"))
    s.answer_question(w, question, "accept")
    w.wait_at_rest()
    _client_row(w, "IRIS INVITE")
    if not _agent_names_of(w, token).get(AGENT):
        raise StepFailed("her agents do not name him after he accepted")


def tablet_refuses_while_the_list_stands(w, shared):
    """[tablet] With his CLIENTS open, another client invites him: the question comes with no input of his
    (the service's push), and REFUSE ends the invitation on both sides."""
    email, token = _new_client(w, "walk-rory", "Rory Refuse")
    _invites_the_agent(w, token)
    question = r"rory refuse asks you to be their agent"
    # Brought by the service's push, not by an input of his.
    with w.untimed():
        w.wait_for(f"re=^{question}$")
    s.answer_question(w, question, "refuse")
    agent = s.walk_session(w, AGENT)
    w.wait_until("no invitation waiting on the service",
                 lambda: not _call(w, "/api/clients/requests", token=agent, what="no requests"))
    if _agent_names_of(w, token):
        raise StepFailed("the refused invitation still lists him among her agents")
    if w.shows("id=userNameLabel", "text=RORY REFUSE"):
        raise StepFailed("the refused client shows among his clients")
    t.to_home(w)


def tablet_invitation_waits_for_his_search(w, shared):
    """[tablet] With Investors switched off in his CLIENTS, a client invites him while he types a name
    into its search: no question comes over the field (Return would have answered it), the text and the focus
    stay; the search's Return ends it and the question comes then, REFUSE ending the invitation; the group
    stays off through the loads (the faults were: the pushed load asked at once, over his typing, and switched
    every group on again)."""
    email, token = _new_client(w, "walk-sasha", "Sasha Search")
    t.panel_row(w, "accountActionView")
    w.wait_for("id=clientsTable")
    w.wait_at_rest()
    # A name typed first (which narrows the list to rows that fit), then Investors off on the groups screen.
    w.tap_until("id=contactsSearchBar", "--", "class=QLineEdit", "flag=focused")
    w.type_text("e")
    w.wait_for("class=QLineEdit", "flag=focused", "text=e")
    w.key("Return")
    w.wait_at_rest()
    listed = len(w.matches("id=userNameLabel"))
    w.tap_until("id=groupsButton", "--", "text=SELECT GROUPS TO SHOW")
    w.wait_gone("flag=sliding")
    w.click("id=editGroupNameField", "text=Investors")
    w.click("id=clientGroupsDone")
    w.wait_gone("text=SELECT GROUPS TO SHOW")
    w.wait_at_rest()
    if len(w.matches("id=userNameLabel")) >= listed:
        raise StepFailed("switching Investors off hid no client")
    # Back into the search, the caret after the name.
    w.click_field("id=contactsSearchBar")
    w.wait_for("class=QLineEdit", "flag=focused", "text=e")
    w.wait_at_rest()
    rows = len(w.matches("id=userNameLabel"))
    _invites_the_agent(w, token)
    agent = s.walk_session(w, AGENT)
    w.wait_until("her invitation waiting on the service",
                 lambda: _call(w, "/api/clients/requests", token=agent, what="no requests"))
    question = r"sasha search asks you to be their agent"
    # The push's load comes and goes meanwhile; the keys typed after it still reach the field.
    w.wait_at_rest()
    w.type_text("r")
    w.wait_for("class=QLineEdit", "flag=focused", "text=er")
    w.wait_at_rest()
    if w.shows(f"re=^{question}$"):
        raise StepFailed("the invitation's question came over the search he types in")
    w.key("BackSpace")
    w.wait_for("class=QLineEdit", "flag=focused", "text=e")
    w.key("Return")
    s.answer_question(w, question, "refuse")
    w.wait_until("no invitation waiting on the service",
                 lambda: not _call(w, "/api/clients/requests", token=agent, what="no requests"))
    # The question came from the pushed load, and the refusal loaded the list again: Investors stay off.
    w.wait_at_rest()
    shown = len(w.matches("id=userNameLabel"))
    if shown != rows:
        raise StepFailed(f"the list shows {shown} clients after the loads, {rows} before: a group came back on")
    t.to_home(w)


def tablet_removal_asked_while_the_list_loads(w, shared):
    """[tablet] "Remove this client?" stands over his CLIENTS while another device of his adds a client, whose
    row comes just before hers: the list follows under the question, and REMOVE removes the client it names, and
    only her (the fault was: REMOVE after the pushed load removed nobody, without a word)."""
    agent = s.walk_session(w, AGENT)
    number = s.walk_name("").strip()
    wren = f"wren.removal{number}@example.com"
    abel = f"wren.abel{number}@example.com"
    _call(w, "/api/clients", {"email": wren, "name": f"Wren Removal {number}", "message": ""}, token=agent,
          what="the stand-in added no client")
    t.panel_row(w, "accountActionView")
    table = w.wait_for("id=clientsTable")
    w.wait_at_rest()
    w.swipe_left(w.scroll_to(*table.center(), table.y, table.bottom, "id=userNameLabel", f"text=WREN REMOVAL {number}"))
    w.click("class=platform::SwipeActionsView")
    question = r"remove this client\?"
    w.wait_for(f"re=^{question}$")
    _call(w, "/api/clients", {"email": abel, "name": f"Wren Abel {number}", "message": ""}, token=agent,
          what="the stand-in added no client")
    # The pushed load, under the question.
    with w.untimed():
        w.wait_for("id=userNameLabel", f"text=WREN ABEL {number}")
    w.wait_at_rest()
    s.answer_question(w, question, "remove")

    def listed():
        return {(c.get("email") or (c.get("user") or {}).get("email") or "").lower()
                for c in _call(w, "/api/clients", token=agent, what="the stand-in listed no clients") or []}
    w.wait_until("the client REMOVE named removed on the service", lambda: wren not in listed())
    if abel not in listed():
        raise StepFailed("REMOVE took the client added meanwhile")
    w.wait_for("id=userNameLabel", f"text=WREN ABEL {number}")
    w.wait_gone("id=userNameLabel", f"text=WREN REMOVAL {number}")
    t.to_home(w)


def phone_agent_named_once_he_accepts(w, shared):
    """[phone] The agent she added by ADD MY AGENT (listed by the address she typed) accepts on his side: her
    MY AGENTS, opened again, names him."""
    email = shared.get("new_agent")
    if not email:
        raise StepFailed("no agent was added on the phone before")
    token, waiting = _requests_from_the_client(w, email)
    if not waiting:
        raise StepFailed("the agent she added has no request from her")
    _call(w, f"/api/clients/{waiting[0]['id']}/accept", {}, token=token, what="the stand-in took no acceptance")
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("id=userNameLabel", "text=NORA NEWAGENT")
    if w.shows("id=userNameLabel", f"text={email.upper()}"):
        raise StepFailed("her list still shows his address beside his name")
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    account.close_panel(w)


def _requests_from_the_client(w, email):
    """The walk's agent of that address signed in on the stand-in: his token, and the demo client's requests
    waiting for his answer."""
    answer = _call(w, "/accounts/sign_in", {"user": {"email": email, "password": "walk-agent-password"}},
                   what=f"the stand-in signed {email} in")
    token = (answer or {}).get("authentication_token")
    waiting = [r for r in _call(w, "/api/clients/requests", token=token, what="no requests") or []
               if (r.get("user") or {}).get("email", "").lower() == CLIENT]
    return token, waiting


def invite_agent(w, email):
    """[phone] ADD MY AGENT from her open MY AGENTS with the address typed: what is true is said (he is asked and
    has not answered; the fault was "AGENT SUCCESSFULLY ADDED"), and his row reads NOT ACCEPTED YET."""
    w.tap_until("id=addContactButton", "--", "text=ADD MY AGENT")
    w.tap_until("id=agentEmailField", "--", "class=QLineEdit", "flag=focused")
    w.type_text(email)
    w.click("id=addAgentButton")
    w.wait_for("re=^invitation sent$")
    w.click("text=OK")
    w.wait_gone("re=^invitation sent$")
    w.wait_for("id=userNameLabel", f"text={email.upper()}")
    w.wait_for("id=noAccountLabel", "text=NOT ACCEPTED YET")


def phone_refused_invitation_told(w, shared):
    """[phone] She invites another agent by ADD MY AGENT, his row reads NOT ACCEPTED YET, and he refuses on his
    side while her MY AGENTS stands: his row goes, and the list says so in words (the fault was: the row vanished
    with no word)."""
    email = f"{s.walk_name('walk-refusing').replace(' ', '-')}@agents.example"
    try:
        w._admin_request("POST", "/__admin/users", {"email": email, "password": "walk-agent-password",
                                                    "first_name": "Rafe", "last_name": "Refuser", "role": "broker"})
    except OSError as error:
        raise StepFailed(f"the stand-in made no agent account: {error}") from None
    _open_my_agents(w)
    invite_agent(w, email)
    token, waiting = _requests_from_the_client(w, email)
    if not waiting:
        raise StepFailed("the agent she invited has no request from her")
    _delete(w, f"/api/clients/{waiting[0]['id']}", token, "the stand-in took no refusal")
    # Brought by the service's push, not by an input of hers.
    with w.untimed():
        w.wait_for("id=linkEnded", f"prefix={email.upper()} DID NOT ACCEPT YOUR INVITATION")
    w.wait_gone("id=userNameLabel", f"text={email.upper()}")
    w.screenshot(os.path.join(w.walk_dir, "two-phone-refusal-told.png"))
    _close_my_agents(w)


def phone_agents_under_a_card(w, shared):
    """[phone] Her MY AGENTS with the demo agent's card over it, left so while the agent removes her."""
    _open_my_agents(w)
    w.tap_until("id=userNameLabel", "re=^avery ", "--", "text=AGENT DETAIL")
    w.wait_at_rest()


def phone_removal_told_on_return(w, shared):
    """[phone] Back from his card, her MY AGENTS no longer lists the agent who removed her and says once, in
    words, that the link ended and that her discussions stay (the fault was: he stayed listed, at +50 s and
    +65 s, until the list was closed and opened again, and nothing said the link ended)."""
    w.click("id=clientDetailBack")
    w.wait_gone("text=AGENT DETAIL")
    w.wait_for("id=linkEnded", "re=^avery [^ ]+ is no longer your agent")
    w.wait_for("id=linkEnded", "re=your discussions stay")
    w.wait_gone("id=userNameLabel", "re=^avery ")
    w.screenshot(os.path.join(w.walk_dir, "two-phone-removal-told.png"))
    _close_my_agents(w)


def discussions_neither_answers(w, shared):
    """Before the link ends: the agent shares a listing she never answers, and she shares one he never answers
    (through each one's session), so that a partner who never wrote is in each side's list."""
    agent = s.walk_session(w, AGENT)
    client = s.walk_session(w, CLIENT)
    first, second = _fresh_listings(w, 2, agent)
    shared["agent_only"] = s.walk_name("Walk agent only")
    shared["client_only"] = s.walk_name("Walk client only")
    _call(w, "/api/v2/share_with_client", {"broker_share": {
        "clients": CLIENT, "message": shared["agent_only"], "resources": [f"listings, {first}"], "cc": "0",
        "external_link": "0"}}, token=agent, what="the stand-in took no share from the agent")
    _call(w, "/share_with_agent", {"broker_share": {
        "clients": AGENT, "message": shared["client_only"], "resources": [f"listings,{second}"]}}, token=client,
        what="the stand-in took no share from the client")


def tablet_names_where_she_never_wrote(w, shared):
    """[tablet] After the removal, his row of the discussion she never wrote in still names her (the fault
    was: "Sent to  on …", nameless rows)."""
    t.panel_row(w, "discussionsActionView")
    w.wait_for("id=messagePreview", f"text={shared['agent_only']}")
    w.wait_until("her name on the row she never wrote in",
                 lambda: (_row_name(w, shared["agent_only"]) or "").upper() == "CASEY CLIENT")
    w.wait_at_rest()
    t.to_home(w)


def phone_names_where_he_never_wrote(w, shared):
    """[phone] Her row of the discussion he never wrote in still names him after the removal."""
    w.wait_for("id=messagePreview", f"text={shared['client_only']}")
    w.wait_until("his name on the row he never wrote in",
                 lambda: (_row_name(w, shared["client_only"]) or "").lower().startswith("avery "))


def step_phone_clients_invitations(w):
    """[phone, the agent] With MY CLIENTS open, a new client invites him: the question comes with no input of
    his and shows what she wrote, she is not listed until he accepts, ACCEPT lists her; a second one's invitation, refused, lists
    nobody and leaves her no agent."""
    for stem, name, answer in (("walk-ada", "Ada Accept", "accept"), ("walk-rex", "Rex Refuse", "refuse")):
        email, token = _new_client(w, stem, name)
        _invites_the_agent(w, token)
        question = f"{name.lower()} asks you to be their agent"
        with w.untimed():
            w.wait_for(f"re=^{question}$")
        # What she wrote with it, as she wrote it (only her invitation's mail carried it).
        w.wait_for(f"re={NOTE_SHOWN}")
        if w.shows("id=userNameLabel", f"text={name.upper()}"):
            raise StepFailed(f"{name} is among his clients before he answered")
        w.wait_at_rest()
        w.screenshot(os.path.join(w.walk_dir, f"phone-invitation-{answer}.png"))
        s.answer_question(w, question, answer)
        w.wait_at_rest()
        if answer == "accept":
            _client_row(w, name.upper())
            if not _agent_names_of(w, token).get(AGENT):
                raise StepFailed(f"{name}'s agents do not name him after he accepted")
        else:
            if w.shows("id=userNameLabel", f"text={name.upper()}") or _agent_names_of(w, token):
                raise StepFailed(f"the refused invitation of {name} still links them")
