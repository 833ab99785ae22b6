"""Steps of the hardware keyboard in the search form: Return in a price field presses SHOW, the form's main
action, on either device."""

import results
import search_form
import steps
import tablet_search
from steps import PRICE_MIN


def return_in_the_price_shows(w):
    """A Min price typed, then Return in its field: the form goes (SHOW ran) without a click on SHOW."""
    w.wait_at_rest()
    w.click(PRICE_MIN)
    w.wait_for(PRICE_MIN, "flag=focused")
    w.type_text("350000")
    w.wait_for(PRICE_MIN, r"re=^\$?350,?000$")
    w.key("Return")
    w.wait_gone("id=Apply search")


def step_return_in_the_price_shows(w):
    """[phone] The list, its welcome tour ended by Escape; from the saved-search bar's menu to the form, a price
    typed, Return: the form shows the search."""
    results.step_list(w)
    w.wait_for(f"prefix={steps.TOUR_HINTS[0]}")
    w.wait_at_rest()
    w.key("Escape")
    w.wait_gone(f"prefix={steps.TOUR_HINTS[0]}")
    search_form.open_search_form_from_menu(w, "text=Tap to edit or save")
    return_in_the_price_shows(w)


def step_tablet_return_in_the_price_shows(w):
    """[tablet] The same from the tablet's bar."""
    tablet_search.open_search_form(w)
    return_in_the_price_shows(w)
