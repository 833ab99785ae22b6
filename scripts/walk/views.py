"""The app's view dump, read once into records, and the queries the walk asks of it.

The app writes one line a visible view, parents before their children (a later line is drawn above an
earlier one):  x, y, width, height (display pixels), class, text, identifier, flags, separated by tabs.

A query is a "key=value" string; several must all match:
  text=T      the whole text, any case          prefix=T    the text begins with T, any case
  re=REGEX    searched in the text, any case    id=I        the identifier
  idprefix=I  the identifier begins with I      class=C     the class
  classre=RE  searched in the class             flag=F      F is among the flags
  noflag=F    F is not among the flags
"""

import os
import re
from dataclasses import dataclass


@dataclass(frozen=True)
class View:
    x: int
    y: int
    w: int
    h: int
    cls: str
    text: str
    id: str
    flags: tuple
    line: int  # 1-based line of the dump: a higher one is drawn above a lower one

    @property
    def frame(self):
        return (self.x, self.y, self.w, self.h)

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    def center(self):
        return (self.x + self.w // 2, self.y + self.h // 2)

    def has_flag(self, flag):
        return flag in self.flags

    def inside(self, x, y, w, h):
        """Whether the whole frame lies within the rectangle."""
        return self.x >= x and self.y >= y and self.right <= x + w and self.bottom <= y + h


def _number(field):
    try:
        return int(field)
    except ValueError:
        try:
            return int(float(field))
        except ValueError:
            return 0


def parse(text):
    views = []
    for number, line in enumerate(text.split("\n"), start=1):
        if not line:
            continue
        fields = line.split("\t")
        fields += [""] * (8 - len(fields))
        views.append(View(_number(fields[0]), _number(fields[1]), _number(fields[2]), _number(fields[3]),
                          fields[4], fields[5], fields[6], tuple(fields[7].split()), number))
    return views


def read(path):
    """The records of the dump file; none when it cannot be read."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return parse(file.read())
    except OSError:
        return []


class Query:
    """A conjunction of "key=value" queries, compiled once."""

    KEYS = ("text", "prefix", "re", "id", "idprefix", "class", "classre", "flag", "noflag")

    def __init__(self, queries):
        self.source = tuple(queries)
        self.tests = []
        for query in self.source:
            if not query:
                continue
            key, sep, value = query.partition("=")
            if not sep or key not in self.KEYS:
                raise ValueError(f"not a view query: {query!r}")
            self.tests.append(self._test(key, value))

    @staticmethod
    def _test(key, value):
        if key == "text":
            lowered = value.lower()
            return lambda v: v.text.lower() == lowered
        if key == "prefix":
            lowered = value.lower()
            return lambda v: v.text.lower().startswith(lowered)
        if key == "re":
            pattern = re.compile(value.lower())
            return lambda v: pattern.search(v.text.lower()) is not None
        if key == "id":
            return lambda v: v.id == value
        if key == "idprefix":
            return lambda v: v.id.startswith(value)
        if key == "class":
            return lambda v: v.cls == value
        if key == "classre":
            pattern = re.compile(value)
            return lambda v: pattern.search(v.cls) is not None
        if key == "flag":
            return lambda v: value in v.flags
        return lambda v: value not in v.flags  # noflag

    def __call__(self, view):
        return all(test(view) for test in self.tests)

    def __str__(self):
        return " ".join(self.source)


def matching(views, *queries):
    """The views that match all the queries, topmost last."""
    query = queries[0] if len(queries) == 1 and isinstance(queries[0], Query) else Query(queries)
    return [view for view in views if query(view)]


def mtime_ms(path):
    """The file's time in milliseconds since the epoch, None when it is not there."""
    try:
        return os.stat(path).st_mtime_ns // 1_000_000
    except OSError:
        return None
