"""Steps of the hardware keyboard that reach past a screen: Ctrl+Q over a form holding a change asks the form's
question before the app goes, on either device; the sign-in from the landing by keys alone."""

import signin
import steps
import tablet_search
from basics import StepFailed
from steps import PRICE_MIN


def sign_in_by_keys_alone(w, signed_in):
    """From the landing to the signed-in shell by keys alone, the pointer never used: Tab to "Sign in with
    e-mail", Return, Tab into E-mail, the address, Tab to the password, the password, Return."""
    w.wait_for("id=LandingEmailSignIn")
    w.wait_at_rest()
    steps.tab_to(w, "id=LandingEmailSignIn", most=12)
    w.key("Return")
    w.wait_for("id=SigninEmail")
    w.wait_at_rest()
    steps.tab_to(w, "class=QLineEdit", most=12)
    w.type_text("agent@veltmoor.example")
    w.wait_for("id=SigninEmail", "text=agent@veltmoor.example")
    w.key("Tab")
    w.wait_at_rest()
    steps.tab_to(w, "class=QLineEdit", most=12)
    w.type_text(w.password)
    w.wait_for("id=SigninEmail", "text=agent@veltmoor.example")
    w.key("Return")
    signin.signed_in_shows(w, signed_in)


def step_sign_in_by_keys_alone(w):
    """[phone] The sign-in from the landing by keys alone."""
    sign_in_by_keys_alone(w, "id=Account Bar Button")


def step_tablet_sign_in_by_keys_alone(w):
    """[tablet] The sign-in from the landing by keys alone."""
    sign_in_by_keys_alone(w, "id=iPadNavigationBar")


def quit_asks(w):
    """Ctrl+Q with typing that would be lost: the app asks DISCARD CHANGES? and stays until it is answered."""
    w.wait_at_rest()
    w.key("ctrl+q")
    w.wait_for("text=DISCARD CHANGES?")
    if w.app is None or w.app.poll() is not None:
        raise StepFailed("the app ended on Ctrl+Q before its question was answered")


def quit_asks_and_cancel_keeps(w, form, kept):
    """Ctrl+Q with the form (a query of a view that goes with it) holding a change: the app asks DISCARD
    CHANGES? and stays; its CANCEL keeps the app running, the form and its change (`kept`, queries of the
    view that shows it)."""
    quit_asks(w)
    w.click("text=CANCEL")
    w.wait_dismissed(404, "text=DISCARD CHANGES?")
    if w.app.poll() is not None:
        raise StepFailed("CANCEL on Ctrl+Q's question let the app end")
    if not w.shows(form):
        raise StepFailed("CANCEL on Ctrl+Q's question closed the form")
    w.wait_for(*kept)


def step_quit_asks(w):
    """[phone] Ctrl+Q over the search form whose Min price was just set asks DISCARD CHANGES? before the app
    goes; CANCEL keeps the app, the form and the price, and the road goes on in the form."""
    quit_asks_and_cancel_keeps(w, "id=Apply search", (PRICE_MIN, r"re=^\$?750,?000$"))


def step_tablet_quit_asks(w):
    """[tablet] A Min price typed into the search form, then Ctrl+Q: DISCARD CHANGES? first; CANCEL keeps the
    app, the form and the price; the backdrop then closes the form (DISCARD)."""
    tablet_search.open_search_form(w)
    w.click(PRICE_MIN)
    w.type_text("640000")
    w.wait_for(PRICE_MIN, r"re=^\$?640,?000$")
    w.click("text=Done")
    w.wait_gone("id=numberPad")
    quit_asks_and_cancel_keeps(w, "id=Apply search", (PRICE_MIN, r"re=^\$?640,?000$"))
    tablet_search.close_form_by_backdrop(w)


def step_tablet_calculator_keys(w):
    """[tablet] Tab and typing over the calculator, whose rows are sliders (no field of its own), reach no field:
    none takes the caret, not the listing's under the modal, and the modal stays open."""
    if not w.shows("text=MORTGAGE CALCULATOR"):
        return
    w.wait_at_rest()
    w.key("Tab")
    w.type_text("42", into_field=False)
    w.wait_at_rest()
    if w.shows("class=QLineEdit", "flag=focused") or w.shows("text=42"):
        raise StepFailed("Tab over the calculator put the caret and the typing into a field")
    if not w.shows("text=MORTGAGE CALCULATOR"):
        raise StepFailed("Tab and typing over the calculator closed it")


def escape_closes_account_panel(w, opener):
    """The account panel, opened by `opener` (a query of its button), closed by Escape as a tap beside it."""
    w.tap_until(opener, "--", "id=accountWrapperView")
    w.wait_at_rest()
    w.key("Escape")
    w.wait_gone("id=AccountViewController")
    w.wait_for(opener)


def step_account_escape(w):
    """[phone] Escape closes the account panel, as a tap beside it does."""
    escape_closes_account_panel(w, "id=Account Bar Button")


def step_tablet_account_escape(w):
    """[tablet] Escape closes the account panel over the panes."""
    escape_closes_account_panel(w, "id=iPadNavigationBarUser")
