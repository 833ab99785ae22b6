"""Steps of the results map by keys alone, the pointer never used: Tab reaches the map, the next Tab its first pin
or cluster, Return opens it, Escape closes what it opened with the pin still focused, and on the map itself +
zooms in (the clusters part)."""

import signin
import steps
from basics import StepFailed


def shown_markers(w):
    w.dump_now()
    return sorted(v.text for v in w.matches("class=MapMarker"))


def focused_pin(w):
    """The map's pin that holds the keys, waited for."""
    return w.wait_for("class=MapMarker", "flag=focused")


def pin_opens_and_escape_closes_and_plus_zooms(w, opened):
    """From the map holding the focus: Tab to its first pin, Return opens what a click opens (`opened`, a
    function that waits for it and gives a function that waits until it is gone, or None where nothing of the
    pin's stays to close), Escape closes it and the pin keeps the focus; Shift+Tab back to the map itself and +
    zooms in: the clusters shown change."""
    w.key("Tab")
    w.wait_at_rest()
    pin = focused_pin(w)
    w.key("Return")
    gone = opened()
    w.wait_at_rest()
    w.key("Escape")
    if gone:
        gone()
    w.wait_at_rest()
    again = focused_pin(w)
    if again.text != pin.text:
        raise StepFailed(f"after Escape the focus is on [{again.text}], not on the pin it left [{pin.text}]")
    w.key("shift+Tab")
    w.wait_for("class=platform::map::MapView", "flag=focused")
    before = shown_markers(w)
    w.key("plus")
    w.poll(lambda: shown_markers(w) != before, "the map's pins stayed as they were after + on the map")


def step_map_by_keys(w):
    """[phone] The results map by keys alone: the tab bar's map by Tab and Return, the location question
    closed by Escape, Tab to the map and to a cluster, Return opens its cards, Escape closes them, + zooms."""
    signin.escape_prompt(w, "Would you like to receive notifications")
    if w.shows(f"prefix={steps.TOUR_HINTS[0]}"):
        w.key("Escape")
        w.wait_gone(f"prefix={steps.TOUR_HINTS[0]}")
    w.wait_at_rest()
    steps.tab_to(w, "id=mapViewButton")
    w.key("Return")
    w.wait_for("class=platform::map::MapView", "id=PropertiesMapView")
    with w.untimed():
        w.wait_for("class=MapMarker", "re=^cluster [0-9]+$")
        # A fresh install's map asks for the location five seconds after it first shows: Escape is its Not Now.
        w.wait_for("prefix=Want to see nearby homes")
        w.wait_at_rest()
        w.key("Escape")
        w.wait_gone("prefix=Want to see nearby homes")
    steps.tab_to(w, "class=platform::map::MapView", "id=PropertiesMapView")

    def cards():
        w.wait_for("class=SelectedPropertyCollectionViewCell", "idprefix=Cell: ")
        return lambda: w.wait_gone("class=SelectedPropertyCollectionViewCell")

    pin_opens_and_escape_closes_and_plus_zooms(w, cards)


def step_tablet_map_by_keys(w):
    """[tablet] The results pane's map by keys alone: Tab to the map and to a cluster, Return narrows the list
    to its listings as a click does, Escape unchooses the pin, which keeps the focus, + zooms."""
    signin.escape_prompt(w, "Would you like to receive notifications")
    w.wait_for("class=platform::map::MapView", "id=PropertiesMapView")
    with w.untimed():
        w.wait_for("class=MapMarker", "re=^cluster [0-9]+$")
        if w.poll(lambda: w.matches("prefix=Want to see nearby homes"), timeout=8):
            w.wait_at_rest()
            w.key("Escape")
            w.wait_gone("prefix=Want to see nearby homes")
    steps.tab_to(w, "class=platform::map::MapView", "id=PropertiesMapView", most=80)
    pin_opens_and_escape_closes_and_plus_zooms(w, lambda: None)
