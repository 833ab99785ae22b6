"""The walk's steps of the account panel: its rows, settings and help, the profile editor and its held-back
save, and the log-out.
"""

import results
import signin
import steps
from basics import StepFailed


def close_panel(w):
    """A tap on the dimmed backdrop left of the panel closes it."""
    w.wait_for("id=accountWrapperView")
    w.click_at(w.window_x + 20, w.window_y + w.window_h // 2)
    w.wait_gone("id=AccountViewController")


# ---- The account panel itself ------------------------------------------------------------------------

def step_account_open(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.wait_for("id=accountName")
    w.wait_for("id=inviteActionView")
    w.wait_for("id=inviteFriendsButton", "text=HELP")
    w.wait_for("id=logoutButton", "text=LOG OUT")


def step_account_discussions(w):
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def step_account_invite(w):
    w.tap_until("id=inviteActionView", "--", "id=inviteByEmail")
    w.wait_for("id=inviteBySms")
    w.click("id=inviteBack")
    w.wait_gone("id=inviteByEmail")
    w.wait_for("id=inviteActionView")


def step_account_settings(w):
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.wait_for("id=settingsEmail")
    w.wait_for("id=settingsSave")
    w.tap_until("id=settingsTerms", "--", "text=TERMS AND PRIVACY")
    w.wait_for("id=WebViewViewController")
    w.click("id=webPageClose")
    w.wait_gone("id=WebViewViewController")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountWrapperView")


def step_account_close(w):
    close_panel(w)
    w.wait_for("id=Account Bar Button")


# ---- The profile editor: the client's name cut to its first word empties the last name; the save says so
# only once the service has it, so after the app starts again in a fresh home and the client signs in again,
# the panel and the editor show the first name alone.

def step_profile_empty_last_name(w):
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.tap_until("id=accountName", "--", "id=settingsName")
    name = w.wait_for("id=settingsName", "re=^[^ ]+ [^ ]")
    w.profile_first_name = name.text.split()[0]
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a")
    w.type_text(w.profile_first_name)
    w.wait_for("id=settingsName", f"text={w.profile_first_name}")
    w.click("id=settingsSave")
    w.wait_for("text=SUCCESSFULLY SAVED")
    w.click("text=OK")
    w.wait_gone("text=SUCCESSFULLY SAVED")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountName", f"text={w.profile_first_name}")
    close_panel(w)


def step_profile_emptied_name(w):
    """[phone, tablet] The profile editor with the name emptied: SAVE says why it cannot be saved instead of
    "SUCCESSFULLY SAVED", and the panel keeps the name."""
    account = "id=Account Bar Button" if w.device == "phone" else "id=iPadNavigationBarUser"
    w.tap_until(account, "--", "id=accountWrapperView")
    shown = w.wait_for("id=accountName").text
    w.tap_until("id=accountName", "--", "id=settingsName")
    before = w.wait_for("id=settingsName", "re=.").text
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    w.wait_gone("id=settingsName", f"text={before}")
    w.click("id=settingsSave")
    w.wait_for("text=PLEASE ENTER A NAME")
    if w.shows("text=SUCCESSFULLY SAVED"):
        raise StepFailed("an emptied name was reported saved")
    w.click("text=OK")
    w.wait_gone("text=PLEASE ENTER A NAME")
    if w.shows("text=SUCCESSFULLY SAVED"):
        raise StepFailed("an emptied name was reported saved")
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.type_text(before)
    w.wait_for("id=settingsName", f"text={before}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    # The tablet's editor is a modal of its own, which took the panel's place.
    if w.device != "phone":
        w.tap_until(account, "--", "id=accountWrapperView")
    w.wait_for("id=accountName", f"text={shown}")
    close_panel(w)


def step_profile_after_restart(w):
    signin.sign_in_as(w, "client@veltmoor.example")
    w.dismiss_prompt("Would you like to receive notifications")
    results.walk_hints(w, *steps.TOUR_HINTS)
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    w.wait_for("id=accountName", f"text={w.profile_first_name}")
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.wait_for("id=settingsName", f"text={w.profile_first_name}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    close_panel(w)


def start_slow_profile_save(w):
    """SAVE in the profile editor with its save held back by the stand-in; the progress HUD shows."""
    w.stand_in_fault("/api/user/update", delay_ms=6000)
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.click("id=settingsSave")
    w.wait_for("id=HUDFrameView")


def slow_save_leaves_no_hud(w):
    """The HUD goes once the held save has ended (6 s after it began), and the faults are lifted."""
    try:
        w.wait_gone("id=HUDFrameView", untimed=True)
    except StepFailed as failure:
        w.attempt(w.stand_in_fault)
        raise StepFailed(f"the progress HUD stays after its save: {failure.reason}") from None
    w.stand_in_fault()


def log_out_to_landing(w):
    """The log-out question, asked with the HUD still up, stands above it; YES brings the landing, whose
    e-mail button takes the first tap."""
    w.click("id=logoutButton")
    w.wait_for(r"re=log out\?")
    def line_of(*queries):
        found = w.last(*queries)
        return found.line if found is not None else 0
    if w.shows("id=HUDFrameView") and line_of(r"re=log out\?") < line_of("id=HUDFrameView"):
        raise StepFailed("the progress HUD is drawn over the log-out question")
    # YES logs out once the question has faded out (an alert's choice acts after its dismissal): the landing
    # is timed from there.
    w.click("text=YES")
    w.wait_dismissed(404, r"re=log out\?")
    w.wait_for("text=Sign in with e-mail")
    w.tap_until("text=Sign in with e-mail", "--", "id=SigninEmail")


def step_slow_save_log_out(w):
    """The phone: in a fresh session of the agent's (the log-out ends it), the editor over the account panel,
    Back while the save runs, then LOG OUT."""
    w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
    start_slow_profile_save(w)
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    log_out_to_landing(w)
    slow_save_leaves_no_hud(w)


def help_says_no_messenger(w):
    """HELP on the open panel: the app's own alert says there is no messenger here; OK closes it."""
    w.tap_until("id=inviteFriendsButton", "--", "text=MESSAGES")
    w.wait_for("text=MESSAGING IS NOT AVAILABLE ON THIS COMPUTER.")
    if w.shows("id=screenAlert"):
        raise StepFailed("HELP showed the platform's own dialog beside the app's alert")
    w.click("text=OK")
    w.wait_dismissed(404, "text=MESSAGES")
    w.wait_for("id=accountWrapperView")


def step_account_help(w):
    """The panel's HELP, in the app's own alert."""
    help_says_no_messenger(w)


def step_profile_back_asks(w):
    """[phone] The profile editor's Back with a changed name asks "DISCARD CHANGES?": CANCEL keeps the editor
    and the name typed, DISCARD leaves it (the editor closed at once and the typing was lost)."""
    w.tap_until("id=accountName", "--", "id=settingsName")
    w.tap_until("id=settingsName", "--", "class=QLineEdit", "flag=focused")
    w.key("End")
    w.type_text(" Jr")
    w.wait_for("id=settingsName", "re= Jr$")
    w.click("id=settingsBack")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    w.wait_for("id=settingsName", "re= Jr$")
    w.click("id=settingsBack")
    w.wait_for("text=DISCARD CHANGES?")
    w.click("text=DISCARD")
    w.wait_gone("id=settingsName")
    w.wait_for("id=accountWrapperView")
