"""The walk's steps of signing in, up and out: the landing, the sign-in form (by clicks and by keys),
the service's lockout, the invited client's sign-up, the terms page and the sign-in kept after a kill.
"""

import account
import results
import search_form
import steps
from basics import StepFailed


def type_sign_in(w, email, landing="text=Sign in with e-mail"):
    """From the landing's e-mail button: the address and the password typed into the sign-in form, each
    field reached by its click, and the form's button clicked; what comes of it is the caller's to wait for."""
    w.tap_until(landing, "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.click("id=SigninPassword")
    w.type_text(w.password)
    w.click("id=SigninButton")


def sign_in_as(w, email):
    type_sign_in(w, email)
    signed_in_shows(w, "id=Account Bar Button")


def signed_in_shows(w, *queries):
    """After the sign-in's click: the main window fades in over the sign-in window for half a second,
    showing from its first frame; what the user waited for is that window, the end of its fade is not."""
    w.wait_for(*queries)
    w.wait_gone("id=SigninButton", untimed=True)


def step_sign_in_lockout(w):
    """Five wrong passwords typed for an address, then the right one: the service holds the address back, and
    the form says so in the service's words with its wait, never that the right password is wrong. Back to
    the landing, for the sign-in that follows."""
    email = f"locked-{w.device}@veltmoor.example"
    password = "right-password-7"
    w.api_call("/accounts", {"user": {"email": email, "password": password, "name": "Lock Out"}})
    w.tap_until("text=Sign in with e-mail", "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    for attempt in range(1, 7):
        w.click("id=SigninPassword")
        w.key("ctrl+a", "BackSpace")
        w.type_text(password if attempt == 6 else "wrong-password")
        w.click("id=SigninButton")
        said = w.wait_for("id=AuthErrorMessage", "re=.").text
        if attempt == 1:
            forgot_link_at_the_foot(w)
        if attempt < 6:
            if said != "Invalid email or password. Please try again.":
                raise StepFailed(f'wrong password {attempt} reads "{said}"')
            # The same words come again: the next attempt waits for this message to fade.
            w.wait_gone("id=AuthErrorMessage", untimed=True)
        elif said != "Too many failed sign-ins: please try again in 15 minutes.":
            raise StepFailed(f'the right password of an address held back reads "{said}"')
    w.click("id=SigninBack")
    w.wait_gone("id=SigninEmail")


def forgot_link_at_the_foot(w):
    """[phone] "Forgot your password?" stands at the foot of the screen (nothing comes up for the keys to cover it),
    below the error box and clear of it, whole inside the window: where the design pins it, kept so (on the
    phone it moves there from under the button once the box shows)."""
    box = w.wait_for("id=AuthErrorMessage", "re=.")
    link = w.wait_for("id=SigninForgotPassword")
    button = w.wait_for("id=SigninButton")
    if link.y < max(box.bottom, button.bottom) or link.bottom > w.window_y + w.window_h:
        raise StepFailed(f"the forgot-password link ({' '.join(map(str, link.frame))}) is not at the foot of the "
                         f"screen below the error box ({' '.join(map(str, box.frame))})")


def type_sign_in_by_keys(w, email, landing="text=Sign in with e-mail"):
    """The sign-in form as a hardware keyboard's user fills it: a click into E-mail, the address, Tab to the
    password (never typed into the address), the password, and Return to sign in."""
    w.tap_until(landing, "--", "id=SigninEmail")
    w.click("id=SigninEmail")
    w.type_text(email)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.key("Tab")
    w.type_text(w.password)
    w.wait_for("id=SigninEmail", f"text={email}")
    w.key("Return")


def escape_prompt(w, question):
    """A question that shows within a few seconds, closed by Escape (its "Not now")."""
    if w.poll(lambda: w.matches(f"prefix={question}"), timeout=4):
        w.wait_at_rest()
        w.key("Escape")
        w.wait_gone(f"prefix={question}")


def step_sign_in(w):
    type_sign_in_by_keys(w, "agent@veltmoor.example")
    signed_in_shows(w, "id=Account Bar Button")


def step_escape_closes(w):
    """[phone] Escape closes the search form as its close button does, then the search menu."""
    results.back_out_to_results(w, 8)
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    with w.untimed():
        w.wait_still("text=Edit search")
    w.click("text=Edit search")
    w.wait_for("re=reset filters$")
    w.wait_at_rest()
    w.key("Escape")
    search_form.discard_if_asked(w, "re=reset filters$")
    w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
    with w.untimed():
        w.wait_still("text=Edit search")
    w.key("Escape")
    w.wait_gone("id=My Saved Searches Button")


def step_client_sign_in(w):
    sign_in_as(w, "client@veltmoor.example")
    w.dismiss_prompt("Would you like to receive notifications")
    w.wait_for("id=Account Bar Button")


def step_invited_sign_up(w):
    """SIGN UP with the invited address: the account panel's MY AGENTS lists the agent who invited her."""
    sign_up_invited(w)
    w.wait_for("id=Account Bar Button")
    w.dismiss_prompt("Would you like to receive notifications")
    results.walk_hints(w, *steps.TOUR_HINTS)
    w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.tap_until("id=accountActionView", "--", "text=MY AGENTS")
    w.wait_for("id=userNameLabel", "text=AVERY AGENT")
    w.wait_gone("text=None added yet")
    w.tap_until("id=closeContacts", "--", "id=accountActionView")
    account.close_panel(w)


def sign_up_invited(w):
    """From the landing, SIGN UP with the name and address the agent's ADD CLIENT invited (Cora Walker)."""
    w.wait_at_rest()
    if not w.shows("id=LandingSignUp"):
        w.click("id=SigninBack")
    w.tap_until("id=LandingSignUp", "--", "id=SignupView")
    w.tap_until("id=SignupFullName", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Cora Walker")
    w.tap_until("id=SignupEmail", "--", "class=QLineEdit", "flag=focused")
    w.type_text("cora.walker@example.com")
    w.tap_until("id=SignupPassword", "--", "class=QLineEdit", "flag=focused")
    w.type_text("walk-password-7")
    w.click("id=SignupButton")
    w.wait_gone("id=SignupView")


def step_signed_in_after_a_kill(w):
    # The run before ended as a crash ends it, with no clean exit: the sign-in made in it is kept, so the app
    # opens on the main window, never the landing.
    w.wait_for("id=Account Bar Button")
    w.wait_for(*steps.LISTINGS)
    if w.shows("text=Sign in with e-mail") or w.shows("id=SigninButton"):
        raise StepFailed("the landing shows after the run before was killed: the sign-in was dropped")


# ---- A web page left while it loads: the sign-up's terms, held by the stand-in ------------------------------

def step_terms_left_loading(w):
    """From the landing, SIGN UP and its terms link while the stand-in holds the page: the page shows (on the
    phone with its progress) and its bar's way out (the phone's close, the tablet's back); it, taken while the page
    still loads, returns to the sign-up form with no progress
    left, and the form takes a click at once."""
    w.wait_at_rest()
    if not w.shows("id=LandingSignUp"):
        w.click("id=SigninBack")
    w.tap_until("id=LandingSignUp", "--", "id=SignupView")
    w.stand_in_fault("/terms", delay_ms=600000)  # held until lifted
    try:
        w.click("id=SignupTermsAndPrivacy")
        w.wait_for("id=WebViewViewController")
        # The phone shows its progress over the page while it loads; the tablet only the page.
        if w.device == "phone":
            w.wait_for("id=HUDFrameView")
        w.click("id=webPageClose" if w.device == "phone" else "id=webPageBack")
        w.wait_gone("id=WebViewViewController")
        w.wait_for("id=SignupView")
        w.wait_gone("id=HUDFrameView")
    finally:
        w.stand_in_fault()
    w.tap_until("id=SignupFullName", "--", "class=QLineEdit", "flag=focused")
    w.click("id=SignupBack")
    w.wait_for("id=LandingSignUp")
