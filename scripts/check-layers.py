#!/usr/bin/env python3
"""Fails on an #include against the layers (docs/ARCHITECTURE.md, "The layers and the rule between them"
and the stand-in's folders).

    check-layers.py [--root DIR]

Every quoted #include of the sources under the root is read and named by the folder it comes from (the
first folders of its path, or, for a name without a folder, the includer's own folder). A file may
include its own layer's headers and lower layers' headers, never a higher one's:

- the libraries, lowest first: platform/, VeltmoorUtils/, VeltmoorUI/ and VeltmoorDataModel/ (side by
  side: neither includes the other), Veltmoor/; none of them includes a header of server/;
- inside platform/: core/ includes only core/; net/ only core/ and net/ (neither reaches the views:
  ui/, map/, services/);
- the stand-in, lowest first: server/http/, store/, market/, seed/, routes/, then the program in server/
  itself; it includes no header of the app's libraries.

Angle-bracket includes (Qt, the system, the libraries outside) are not the layers' business. Each
finding is printed as "path:line: ..." and the exit status is 1; 0 when every include keeps to the
layers.
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

# The app's libraries: folder -> rank. Two folders of one rank may not include each other.
LIBRARIES = {"platform": 0, "VeltmoorUtils": 1, "VeltmoorUI": 2, "VeltmoorDataModel": 2, "Veltmoor": 3}
# What a folder of platform/ may include of platform/ (a folder not named here is not held).
PLATFORM_ALLOWED = {"core": {"core"}, "net": {"core", "net"}}
# The stand-in's layers, lowest first; "" is server/ itself, the program.
SERVER_LAYERS = ["http", "store", "market", "seed", "routes", ""]


def sources(root):
    for top in list(LIBRARIES) + ["server"]:
        folder = root / top
        if folder.is_dir():
            for path in sorted(folder.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield path


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def library_of(include, includer_top):
    """The library an app-side include names: its first folder, or the includer's own for a name
    without one of the libraries' folders (the app includes its own headers from its folder)."""
    first = include.split("/", 1)[0]
    if first in LIBRARIES or first == "server":
        return first
    return includer_top


def check_library_file(root, path, findings):
    relative = path.relative_to(root)
    top = relative.parts[0]
    for number, include in includes(path):
        target = library_of(include, top)
        where = f"{relative}:{number}"
        if target == "server":
            findings.append(f'{where}: includes "{include}": the app\'s libraries share no code with the stand-in')
            continue
        if target == top:
            if top == "platform" and len(relative.parts) > 2:
                check_platform_include(relative, number, include, findings)
            continue
        if LIBRARIES[target] >= LIBRARIES[top]:
            findings.append(f'{where}: includes "{include}": {target}/ is not below {top}/')


def check_platform_include(relative, number, include, findings):
    folder = relative.parts[1]
    allowed = PLATFORM_ALLOWED.get(folder)
    parts = include.split("/")
    if allowed is None or len(parts) < 3 or parts[0] != "platform":
        return
    if parts[1] not in allowed:
        findings.append(f'{relative}:{number}: includes "{include}": platform/{folder}/ includes only '
                        + ", ".join(f"platform/{name}/" for name in sorted(allowed)))


def check_server_file(root, path, findings):
    relative = path.relative_to(root)
    own = relative.parts[1] if len(relative.parts) > 2 else ""
    if own not in SERVER_LAYERS:
        return
    for number, include in includes(path):
        first = include.split("/", 1)[0]
        where = f"{relative}:{number}"
        if first in LIBRARIES:
            findings.append(f'{where}: includes "{include}": the stand-in shares no code with the app')
            continue
        if "/" in include and first in SERVER_LAYERS:
            target = first
        elif "/" not in include and (root / "server" / include).is_file() and not (path.parent / include).is_file():
            target = ""  # a header of the program, named from server/
        else:
            continue
        if SERVER_LAYERS.index(target) > SERVER_LAYERS.index(own):
            findings.append(f'{where}: includes "{include}": server/{target + "/" if target else ""} is above '
                            f'server/{own + "/" if own else ""}')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent),
                        help="the repository to check (by default this script's)")
    arguments = parser.parse_args()
    root = Path(arguments.root).resolve()
    findings = []
    checked = 0
    for path in sources(root):
        checked += 1
        if path.relative_to(root).parts[0] == "server":
            check_server_file(root, path, findings)
        else:
            check_library_file(root, path, findings)
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} include(s) against the layers in {checked} files")
        return 1
    print(f"every include of {checked} files keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
