"""What a screen reader reads of the app, over the desktop's accessibility bus (AT-SPI) alone: the reader walk's
helper (scripts/walk/reader.py), run by the system's Python 3, where python3-pyatspi is installed.

It reads one request a line on standard input, a JSON object, and answers each with one line of JSON:

  {"op": "tree"}        the app's objects that show, in reading order: each with its path of child indexes from
                        the app, its depth, role, name, states (showing, focused, checked, selected), action
                        names and, for a text field, its text
  {"op": "do", "path": [...], "role": "...", "name": "...", "action": "Press"}
                        the action of the object at that path, once it is still the one read (its role and name)

An answer is {"ok": ...} or {"error": "..."}.
"""

import json
import sys

import pyatspi

APP_NAME = "Veltmoor"
# A tree a reader walks is a few hundred objects; a bound keeps a runaway tree from taking the walk's time.
MOST_OBJECTS = 20000


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def states_of(obj):
    state = obj.getState()
    said = []
    for name, value in (("showing", pyatspi.STATE_SHOWING), ("focused", pyatspi.STATE_FOCUSED),
                        ("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
                        ("enabled", pyatspi.STATE_ENABLED)):
        if state.contains(value):
            said.append(name)
    return said


def actions_of(obj):
    try:
        actions = obj.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def text_of(obj, role):
    if role not in ("text", "password text", "entry"):
        return None
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def tree():
    app = the_app()
    if app is None:
        return {"error": f"no application named {APP_NAME} on the accessibility bus"}
    out = []
    pending = [(app, [], 0)]
    while pending and len(out) < MOST_OBJECTS:
        obj, path, depth = pending.pop()
        try:
            role = obj.getRoleName()
            states = states_of(obj)
            if obj is not app and "showing" not in states:
                continue
            out.append({"path": path, "depth": depth, "role": role, "name": obj.name or "", "states": states,
                        "actions": actions_of(obj), "text": text_of(obj, role)})
            children = [(obj.getChildAtIndex(i), path + [i], depth + 1) for i in range(obj.childCount)]
        except Exception:  # pylint: disable=broad-except
            # An object gone while it was read (a screen that went meanwhile): the next look reads the new tree.
            continue
        pending.extend(reversed([child for child in children if child[0] is not None]))
    return {"ok": out}


def at_path(app, path):
    obj = app
    for index in path:
        obj = obj.getChildAtIndex(index) if obj is not None and index < obj.childCount else None
    return obj


def find_showing(obj, role, name, budget):
    """The first object that shows with that role and name, in reading order (within `budget` objects)."""
    pending = [obj]
    while pending and budget[0] > 0:
        budget[0] -= 1
        here = pending.pop()
        try:
            if here.getRoleName() == role and (here.name or "") == name \
                    and here.getState().contains(pyatspi.STATE_SHOWING):
                return here
            children = [here.getChildAtIndex(i) for i in range(here.childCount)]
        except Exception:  # pylint: disable=broad-except
            continue
        pending.extend(reversed([c for c in children if c is not None]))
    return None


def act(request):
    app = the_app()
    if app is None:
        return {"error": f"no application named {APP_NAME} on the accessibility bus"}
    obj = at_path(app, request["path"])
    # The tree moved on since it was read (a view came or went before it): the object read is looked for again.
    if obj is None or obj.getRoleName() != request["role"] or (obj.name or "") != request["name"]:
        obj = find_showing(app, request["role"], request["name"], [MOST_OBJECTS])
    if obj is None:
        return {"error": f'no {request["role"]} "{request["name"]}" shows any more'}
    names = actions_of(obj)
    if request["action"] not in names:
        return {"error": f'"{obj.name}" has no action {request["action"]} (it has {names})'}
    obj.queryAction().doAction(names.index(request["action"]))
    return {"ok": True}


def main():
    for line in sys.stdin:
        try:
            request = json.loads(line)
            answer = tree() if request.get("op") == "tree" else act(request)
        except Exception as error:  # pylint: disable=broad-except
            answer = {"error": f"{type(error).__name__}: {error}"}
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
