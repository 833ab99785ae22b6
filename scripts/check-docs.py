#!/usr/bin/env python3
"""Checks that the names the README and the guides give in code exist.

    scripts/check-docs.py [--root DIR] [--build-dir DIR] [FILE.md ...]

Every `code span`, every line of a fenced or indented code block and every link's target in README.md,
docs/*.md and the guides beside what they describe (bench/README.md, tests/README.md, scripts/walk/README.md),
or in the files given, is read for the names a reader would copy:

- programs: test programs (tst_*), benchmarks (bench_*), `--target NAME`, `veltmoor`, `veltmoor-server`:
  targets of the build tree (its docs-check-targets.txt, written when it is configured); a target that only a
  folder the tree leaves out defines (the `benchmarks` of a tree with the benchmarks off; the folders it
  configured are in its docs-check-folders.txt) is looked for in that folder's CMakeLists.txt instead;
- presets: `--preset NAME`, `VELTMOOR_PRESET=NAME`, `build/NAME/`: presets of CMakePresets.json; a table whose
  first column is "preset" names every configure preset, and a table of benchmark programs every benchmark;
- scripts and paths: `scripts/...`, `tests/...` and every other path under a folder or file of the repository
  (`<name>`, `*` and `**` match any name), a bare source file name (`Schema.cpp`) somewhere in the repository or
  included by its sources, a link's target beside the document;
- flags: `--flag` after a script must be one that script itself takes: one its argument parsing compares
  an argument with (a `case` arm, a `[ "$1" = --flag ]`, an `arg == "--flag"`, an `add_argument`), or one
  of the program it hands its own arguments to (`"$@"`); after `veltmoor-server` or `veltmoor` one that
  its option parsing compares with (server/, Veltmoor/); alone, one that some part of the project reads;
- environment variables and CMake options (`NAME_WITH_UNDERSCORES`, `NAME=value`): read somewhere in the
  project's sources, scripts or build files;
- code names (`Storyboard::registerScenes()`, `NavigationManager`, `loadView()`): in the sources; a
  `Scope::member` names a class, struct, enum or namespace of the sources that declares the member (in its
  body, or in a base class's), each step of `A::B::c` in the one before (a scope the sources do not define,
  Qt's or the standard library's, only needs the member somewhere in the sources).

CHANGELOG.md is read for its links and its rule alone (docs/DECISIONS.md's "The change log's rule"): an entry
under a Changed or Security heading ends with a link to its record in docs/DECISIONS.md, a record's `<a id>`
being its anchor; every link finds its file and anchor; no entry is over 200 characters, its link aside.

Each name that does not exist is printed as FILE:LINE: what, and the check exits with status 1.
"""

from __future__ import annotations

import argparse
import glob
import json
import os
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

# Programs of the system whose own flags are not the project's to check.
EXTERNAL_PROGRAMS = {
    "cmake", "ctest", "curl", "xvfb-run", "taskset", "stress-ng", "du", "sudo", "apt-get", "git", "ninja",
    "python3", "bash", "sh", "pngtopnm", "pamscale", "pnmmargin", "pnmpad", "pnmcat", "pnmtopng", "setarch",
    "gdb", "valgrind", "perf", "xdotool", "Xvfb", "ulimit", "nice", "env", "kill", "grep", "cat", "node", "npm",
}
# The change log's sections whose every entry departs from the design and links its record in docs/DECISIONS.md,
# and the longest an entry may be, its link aside.
CHANGES_WITH_A_RECORD = ("Changed", "Security")
MAX_CHANGELOG_ENTRY = 200
# The guides kept beside what they describe, checked with README.md and docs/*.md.
GUIDES_BESIDE_THEIR_CODE = ("bench/README.md", "tests/README.md", "scripts/walk/README.md")
# The folders and files at the repository's top whose paths a document may name.
SOURCE_EXTENSIONS = (".cpp", ".h", ".py", ".sh", ".cmake", ".md", ".json", ".supp", ".txt", ".mjs", ".qrc")
ENV_RE = re.compile(r"(?<![\w./-])([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)(?![\w(])")
PROGRAM_RE = re.compile(r"(?<![\w-])((?:tst|bench)_[A-Za-z0-9_]+)")
FLAG_RE = re.compile(r"^--[a-z][a-z0-9_-]*")
CODE_NAME_RE = re.compile(
    r"^(?:[A-Za-z_]\w*::)*(?:[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+|[a-z]+[A-Z]\w*|[A-Za-z_]\w*::[A-Za-z_~]\w*)(?:\(\))?$")


@dataclass
class Problem:
    file: str
    line: int
    text: str

    def __str__(self) -> str:
        return f"{self.file}:{self.line}: {self.text}"


@dataclass
class Snippet:
    """One piece of code a document shows: an inline span, a line of a code block or a link's target."""
    text: str
    line: int
    kind: str  # "span", "block" or "link"


@dataclass
class Table:
    header: list[str]
    rows: list[tuple[int, list[str]]] = field(default_factory=list)


def read_markdown(text: str) -> tuple[list[Snippet], list[Table]]:
    snippets: list[Snippet] = []
    tables: list[Table] = []
    fence = None
    table: Table | None = None
    previous_blank = True
    for number, line in enumerate(text.splitlines(), start=1):
        stripped = line.strip()
        if fence:
            if stripped.startswith(fence):
                fence = None
            else:
                snippets.append(Snippet(line, number, "block"))
            continue
        match = re.match(r"^\s*(```+|~~~+)", line)
        if match:
            fence = match.group(1)
            table = None
            continue
        if line.startswith("    ") and previous_blank and not stripped.startswith(("-", "*", "|")) and stripped:
            snippets.append(Snippet(line.strip(), number, "block"))
            continue
        previous_blank = not stripped or (previous_blank and line.startswith("    "))
        if stripped.startswith("|"):
            cells = [cell.strip() for cell in split_row(stripped)]
            if table is None:
                table = Table(header=[strip_code(c) for c in cells])
                tables.append(table)
            elif not all(re.fullmatch(r":?-+:?", c) for c in cells if c):
                table.rows.append((number, cells))
        else:
            table = None
        for span in re.findall(r"(?<!`)`([^`]+)`(?!`)", line):
            snippets.append(Snippet(span, number, "span"))
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            snippets.append(Snippet(target, number, "link"))
    return snippets, tables


def heading_anchors(text: str) -> set[str]:
    """The anchors of a document's headings, as a Markdown viewer makes them."""
    anchors = set()
    fence = False
    for line in text.splitlines():
        if re.match(r"^\s*(```|~~~)", line):
            fence = not fence
        match = None if fence else re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if match:
            title = re.sub(r"[`*]", "", match.group(1)).lower()
            anchors.add(re.sub(r"\s", "-", re.sub(r"[^\w\s-]", "", title)))
        # An anchor of its own inside the text (a record of docs/DECISIONS.md: `<a id="key"></a>`).
        if not fence:
            anchors.update(re.findall(r"""<a\s+(?:id|name)=["']([^"']+)["']""", line))
    return anchors


def split_row(row: str) -> list[str]:
    # Pipes inside code spans belong to the cell.
    cells, current, in_code = [], "", False
    for char in row.strip().strip("|"):
        if char == "`":
            in_code = not in_code
        if char == "|" and not in_code:
            cells.append(current)
            current = ""
        else:
            current += char
    cells.append(current)
    return cells


def strip_code(cell: str) -> str:
    return cell.strip().strip("`").strip()


class Project:
    def __init__(self, root: Path, build_dir: Path | None):
        self.root = root
        presets = json.loads((root / "CMakePresets.json").read_text())
        self.configure_presets = {p["name"]: p for p in presets.get("configurePresets", [])}
        self.visible_presets = [n for n, p in self.configure_presets.items() if not p.get("hidden")]
        self.build_presets = {p["name"] for p in presets.get("buildPresets", [])}
        self.test_presets = {p["name"] for p in presets.get("testPresets", [])}
        self.targets: set[str] | None = None
        if build_dir is not None:
            listing = build_dir / "docs-check-targets.txt"
            if listing.is_file():
                self.targets = {line.split()[0] for line in listing.read_text().splitlines() if line.strip()}
                folders = build_dir / "docs-check-folders.txt"
                if folders.is_file():
                    configured = {line.strip() for line in folders.read_text().splitlines() if line.strip()}
                    self.targets |= self.left_out_targets(configured)
        self.top = {entry.name for entry in root.iterdir() if entry.name not in (".git", "build")}
        self._texts: dict[str, str] = {}
        self._flags: dict[str, set[str]] = {}
        self._words: set[str] | None = None
        self._scopes: dict[str, list[tuple[str, str, list[str]]]] | None = None
        self.files: list[Path] = []
        for folder in sorted(self.top):
            path = root / folder
            if path.is_file():
                self.files.append(path)
            elif path.is_dir():
                for dirpath, dirnames, filenames in os.walk(path):
                    dirnames[:] = [d for d in dirnames if d not in ("corpus", "__pycache__")]
                    self.files.extend(Path(dirpath) / f for f in filenames)
        self.basenames = {f.name for f in self.files}

    def left_out_targets(self, configured: set[str]) -> set[str]:
        """The targets that the CMakeLists.txt of the folders this tree did not configure define by a name of
        their own: a preset that turns a part off leaves its targets out, and the documents still name them."""
        names: set[str] = set()
        for dirpath, dirnames, filenames in os.walk(self.root):
            folder = Path(dirpath).relative_to(self.root).as_posix()
            dirnames[:] = [d for d in dirnames if d not in (".git", "build", "corpus", "__pycache__")]
            if "CMakeLists.txt" not in filenames or folder in configured:
                continue
            text = (Path(dirpath) / "CMakeLists.txt").read_text(errors="replace")
            names |= set(re.findall(r"\badd_(?:custom_target|executable|library)\(\s*([\w.+-]+)(?=[\s)])", text))
        return names

    def text_of(self, group: str) -> str:
        """The text of one part of the project: "scripts", "server", "app", "bench", or "all"."""
        if group not in self._texts:
            prefixes = {
                "scripts": ("scripts/", ".ci/"),
                "server": ("server/",),
                "app": ("Veltmoor/",),
                "bench": ("bench/",),
                "all": ("scripts/", ".ci/", "server/", "Veltmoor/", "VeltmoorUI/", "VeltmoorUtils/",
                        "VeltmoorDataModel/", "platform/", "bench/", "fuzz/", "tests/", "cmake/",
                        "CMakeLists.txt", "CMakePresets.json", "resources/"),
            }[group]
            parts = []
            for f in self.files:
                rel = f.relative_to(self.root).as_posix()
                if rel.startswith(prefixes) and not rel.endswith((".md", ".png", ".jpg", ".sqlite", ".pdf")):
                    if rel == "scripts/check-docs.py" or rel.startswith("tests/docs/"):
                        continue
                    try:
                        parts.append(f.read_text(errors="replace"))
                    except OSError:
                        pass
            self._texts[group] = "\n".join(parts)
        return self._texts[group]

    def reads_flag(self, group: str, flag: str) -> bool:
        if group not in self._flags:
            self._flags[group] = set(re.findall(r"--[a-z][a-z0-9_-]*", self.text_of(group)))
        return flag in self._flags[group]

    def script_flags(self, rel: str, seen: set[str] | None = None) -> set[str] | None:
        """The flags the script (or the Python package folder) at `rel` takes: those its argument parsing
        compares an argument with, and those of what it hands its own arguments ("$@") to. None when there
        is no such script."""
        seen = set() if seen is None else seen
        rel = rel.rstrip("/")
        if rel in seen:
            return set()
        seen.add(rel)
        path = self.root / rel
        if path.is_dir():
            sources = sorted(path.glob("*.py"))
        elif path.is_file():
            sources = [path]
        else:
            return None
        flags: set[str] = set()
        for source in sources:
            text = source.read_text(errors="replace")
            code = "\n".join(re.sub(r"(^|\s)#.*$", r"\1", line) for line in text.splitlines())
            # A case arm (`--flag)`, `-h | --help)`) or a comparison (`= --flag`, `== "--flag"`, `!= '--flag'`).
            for arm in re.findall(r"""(?:^|\bin\s+|;;\s*|\(\s*)((?:["']?-[-\w]+["']?\s*\|\s*)*["']?-[-\w]+["']?)\s*\)""",
                                  code, re.MULTILINE):
                flags |= set(re.findall(r"--[a-z][\w-]*", arm))
            flags |= set(re.findall(r"""(?:==?|!=)\s*u?["']?(--[a-z][\w-]*)""", code))
            # Python's argument parsers and tuples of flags an argument is looked up in.
            for call in re.findall(r"add_argument\(([^)]*)\)", code):
                flags |= set(re.findall(r"""["'](--[a-z][\w-]*)["']""", call))
            if "ArgumentParser(" in code and "add_help=False" not in code:
                flags.add("--help")
            for group in re.findall(r"\bin\s*[(\[{]([^)\]}]*)[)\]}]", code):
                flags |= set(re.findall(r"""["'](--[a-z][\w-]*)["']""", group))
            # What the script hands its arguments to takes them too.
            for line in code.splitlines():
                if not re.search(r'"\$(?:@|\{@\})"|\$@|\$\*|sys\.argv', line):
                    continue
                if re.search(r"(?:^|/|\s|\")veltmoor-server\b", line):
                    flags |= self.program_flags("server")
                elif re.search(r"(?:^|/|\s|\")veltmoor[\"\s]", line):
                    flags |= self.program_flags("app")
                for target in re.findall(r"(?<![\w/.])((?:scripts|\.ci)/[\w./-]+)", line):
                    if target.rstrip("/") != rel:
                        flags |= self.script_flags(target, seen) or set()
        return flags

    def program_flags(self, group: str) -> set[str]:
        """The options a program's option parsing compares an argument with (`arg == "--port"`)."""
        key = "program:" + group
        if key not in self._flags:
            text = self.text_of(group)
            self._flags[key] = set(re.findall(r"""(?:==|!=)\s*u?["'](--[a-z][\w-]*)["']""", text))
            # An argument looked for among all of them: `std::find(args.begin(), args.end(), "--help")`.
            self._flags[key] |= set(re.findall(r"""\bfind\([^;]*?["'](--[a-z][\w-]*)["']\s*\)""", text))
        return self._flags[key]

    def scopes(self) -> dict[str, list[tuple[str, str, list[str]]]]:
        """Every class, struct, union, enum and namespace the C++ sources define: name -> [(kind, body,
        bases)], the body with comments and strings left out."""
        if self._scopes is None:
            self._scopes = {}
            head = re.compile(r"\b(class|struct|union|enum\s+class|enum\s+struct|enum|namespace)\s+"
                              r"(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z][A-Z0-9_]*_EXPORT\s+)?((?:\w+::)*\w+)\s*"
                              r"(?:final\s*)?(?::(?!:)([^;{()]*))?\{")
            for f in self.files:
                rel = f.relative_to(self.root).as_posix()
                if not rel.endswith((".h", ".cpp")) or rel.startswith("build/"):
                    continue
                try:
                    text = f.read_text(errors="replace")
                except OSError:
                    continue
                if "{" not in text:
                    continue
                code = strip_cpp(text)
                for match in head.finditer(code):
                    kind, name, bases = match.group(1), match.group(2), match.group(3) or ""
                    body = code[match.end():closing_brace(code, match.end() - 1)]
                    base_names = [] if kind.startswith("enum") or kind == "namespace" else [
                        re.sub(r"<.*", "", b).split("::")[-1]
                        for b in re.findall(r"(?:(?:public|protected|private|virtual)\s+)*([\w:]+(?:<[^>]*>)?)", bases)
                        if b not in ("public", "protected", "private", "virtual")]
                    parts = name.split("::")
                    # `namespace a::b {` opens a and b.
                    for depth, part in enumerate(parts):
                        if kind == "namespace" or depth == len(parts) - 1:
                            self._scopes.setdefault(part, []).append(
                                (kind, "::".join(parts[depth + 1:]) + " " + body if kind == "namespace" else body,
                                 base_names if depth == len(parts) - 1 else []))
        return self._scopes

    def scope_declares(self, scope: str, member: str, seen: set[str] | None = None) -> bool | None:
        """Whether the class, enum or namespace `scope` declares `member` (a class through its bases too);
        None when the sources define no such scope."""
        found = self.scopes().get(scope)
        if not found:
            return None
        seen = set() if seen is None else seen
        seen.add(scope)
        word = re.compile(r"(?<![\w~])" + re.escape(member) + r"\b")
        for kind, body, bases in found:
            if word.search(body):
                return True
            for base in bases:
                if base not in seen and self.scope_declares(base, member, seen):
                    return True
        # A namespace's function may be declared only where it is defined, `void ns::name()`.
        if any(kind == "namespace" for kind, _, _ in found):
            return re.search(r"\b" + re.escape(scope) + r"::" + re.escape(member) + r"\b", self.text_of("all")) is not None
        return False

    def has_word(self, word: str) -> bool:
        if self._words is None:
            self._words = set(re.findall(r"\w+", self.text_of("all")))
        return word in self._words

    def path_exists(self, rel: str, beside: Path) -> bool:
        pattern = re.sub(r"<[^>]+>", "*", rel)
        pattern = re.sub(r"\{[^}]+\}", "*", pattern)
        pattern = re.sub(r"(?<=/):\w+", "*", pattern)
        pattern = pattern.replace("...", "*").rstrip("/")
        for base in (self.root, beside):
            if glob.glob(str(base / pattern), recursive=True, include_hidden=True):
                return True
        return False

    def bare_file_exists(self, name: str) -> bool:
        if "*" in name or "<" in name:
            regex = re.compile("^" + re.sub(r"<[^>]+>|\\\*", ".*", re.escape(name)) + "$")
            return any(regex.match(b) for b in self.basenames)
        if name in self.basenames:
            return True
        # A header of a library the sources include (Qt's private ones).
        return re.search(r'#\s*include\s*[<"](?:[\w/]*/)?' + re.escape(name) + r'[>"]', self.text_of("all")) is not None


def strip_cpp(text: str) -> str:
    """C++ text with its comments, string and character literals blanked (their braces are no code's)."""
    pattern = re.compile(r"""//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.DOTALL)
    return pattern.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(0).startswith(("/", "R")) else '""', text)


def closing_brace(code: str, opening: int) -> int:
    """The index of the brace that closes the one at `opening` (the text's end when none does)."""
    depth = 0
    for index in range(opening, len(code)):
        char = code[index]
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(code)


def tokens_of(text: str) -> list[str]:
    raw = re.split(r"\s+", text.strip())
    out = []
    for token in raw:
        token = token.strip("[](),;:'\"").rstrip(".").strip("[](),;:'\"")
        if token:
            out.append(token)
    return out


class Checker:
    def __init__(self, project: Project):
        self.project = project
        self.problems: list[Problem] = []

    def fail(self, doc: str, line: int, message: str) -> None:
        self.problems.append(Problem(doc, line, message))

    def check_file(self, path: Path) -> None:
        doc = path.relative_to(self.project.root).as_posix() if path.is_relative_to(self.project.root) else str(path)
        snippets, tables = read_markdown(path.read_text())
        for snippet in snippets:
            if snippet.kind == "link":
                self.check_link(doc, path.parent, snippet)
                continue
            self.check_programs(doc, snippet)
            self.check_command(doc, path.parent, snippet)
            self.check_environment(doc, snippet)
            if snippet.kind == "span":
                self.check_code_name(doc, snippet)
        for table in tables:
            self.check_table(doc, table)
        self.check_install_claims(doc, path.read_text())

    # "`scripts/a.sh` and `scripts/b.sh` call it first" (it being `scripts/install-deps.sh`), or "every script
    # below calls it first": each script so named holds a call of install-deps.sh. A guide had said so of every
    # script while two of them never called it.
    def check_install_claims(self, doc: str, text: str) -> None:
        claim = re.compile(r"calls? (?:it|`scripts/install-deps\.sh`) first")
        script = re.compile(r"`(scripts/[\w./-]+\.sh)(?=[`\s])")
        for paragraph in re.finditer(r"(?:[^\n]+\n?)+", text):
            body = paragraph.group(0)
            if "install-deps.sh" not in body:
                continue
            for said in claim.finditer(body):
                before = body[:said.start()]
                start = max(before.rfind(";"), before.rfind(". "), before.rfind(".\n"))
                clause = before[start + 1:]
                if "every script" in clause:
                    named = script.findall(text[paragraph.start() + said.end():])
                else:
                    named = script.findall(clause)
                line = text.count("\n", 0, paragraph.start() + said.start()) + 1
                for name in dict.fromkeys(named):
                    if name.endswith("install-deps.sh"):
                        continue
                    path = self.project.root / name
                    if path.is_file() and "install-deps.sh" not in path.read_text(errors="replace"):
                        self.fail(doc, line, f"`{name}` is said to call `scripts/install-deps.sh` first and does not")

    # The change log names history, so its code is not looked up; what it holds to is docs/DECISIONS.md's rule:
    # an entry that makes the app or the stand-in do otherwise than its design (one under Changed or Security)
    # links its record there, every link finds its target, and an entry is one short line.
    def check_changelog(self, path: Path) -> None:
        doc = path.relative_to(self.project.root).as_posix() if path.is_relative_to(self.project.root) else str(path)
        section = None
        fence = False
        for number, line in enumerate(path.read_text().splitlines(), start=1):
            if re.match(r"^\s*(```|~~~)", line):
                fence = not fence
            if fence:
                continue
            heading = re.match(r"^(#{2,3})\s+(.*?)\s*$", line)
            if heading:
                section = heading.group(2) if heading.group(1) == "###" else None
                continue
            for target in re.findall(r"\]\(([^)\s]+)\)", line):
                self.check_link(doc, path.parent, Snippet(target, number, "link"))
            if not line.startswith("- "):
                continue
            entry = line[2:]
            record = re.search(r"\s*\(\[[^\]]*\]\((?:\.\./)*docs/DECISIONS\.md#[^)\s]+\)\)\.?\s*$", entry)
            text = entry[:record.start()] if record else entry
            if section in CHANGES_WITH_A_RECORD and not record:
                self.fail(doc, number, f"an entry under {section} names no record of docs/DECISIONS.md "
                                       f"(end it with ([why](docs/DECISIONS.md#<key>)), or file it under Fixed, Added or Development)")
            if len(text) > MAX_CHANGELOG_ENTRY:
                self.fail(doc, number, f"an entry of {len(text)} characters, over {MAX_CHANGELOG_ENTRY}: one short line a change")

    def check_link(self, doc: str, beside: Path, snippet: Snippet) -> None:
        target, _, anchor = snippet.text.partition("#")
        if re.match(r"^[a-z]+:", target):
            return
        path = (beside / target) if target else self.project.root / doc
        if not path.exists():
            self.fail(doc, snippet.line, f"link to `{target}`, which does not exist")
        elif anchor and path.suffix == ".md" and anchor not in heading_anchors(path.read_text()):
            self.fail(doc, snippet.line, f"link to `{snippet.text}`, a heading that `{path.name}` does not have")

    def check_programs(self, doc: str, snippet: Snippet) -> None:
        for name in PROGRAM_RE.findall(snippet.text):
            if not name.endswith("_"):
                self.check_program(doc, snippet, name)

    def check_program(self, doc: str, snippet: Snippet, name: str) -> None:
        targets = self.project.targets
        kind = name.split("_", 1)[0] + "_" if name.startswith(("tst_", "bench_")) else ""
        # A build without programs of this kind (a tree with the benchmarks off) cannot tell.
        if targets is not None and (not kind or any(t.startswith(kind) for t in targets)):
            if name not in targets:
                self.fail(doc, snippet.line, f"program `{name}` is no target of the build")
        elif kind == "bench_" and not (self.project.root / "bench" / f"{name[6:]}.cpp").is_file():
            self.fail(doc, snippet.line, f"benchmark `{name}` has no bench/{name[6:]}.cpp")

    def check_command(self, doc: str, beside: Path, snippet: Snippet) -> None:
        tokens = tokens_of(snippet.text)
        current = None  # who reads the flags that follow: "scripts", "server", "app", "bench", "external"
        command = None
        previous = None
        for token in tokens:
            if token in ("|", "||", "&&", ";", "&", ">", "2>&1") or token.startswith((">", "2>")):
                current, command, previous = None, None, token
                continue
            bare = re.sub(r"^\w+=\S*$", "", token)  # an assignment before a command
            if not bare:
                self.check_assignment(doc, snippet, token)
                previous = token
                continue
            name = token.rsplit("/", 1)[-1]
            if command is None and name in EXTERNAL_PROGRAMS:
                current, command = "external", name
            elif token.startswith("scripts/") or token.startswith(".ci/"):
                current, command = "scripts", token
            elif name == "veltmoor-server":
                current, command = "server", name
            elif name == "veltmoor" and (command is None or previous in ("|", "&&")):
                current, command = "app", name
            elif name.startswith("bench_"):
                current, command = "bench", name
            elif name.startswith("tst_"):
                current, command = "gtest", name
            self.check_path(doc, beside, snippet, token)
            flag_match = FLAG_RE.match(token)
            if flag_match:
                self.check_flag(doc, snippet, flag_match.group(0), current, command)
            if previous == "--preset":
                self.check_preset(doc, snippet, token, command, tokens)
            if previous == "--target":
                self.check_target(doc, snippet, token)
            previous = token

    def check_assignment(self, doc: str, snippet: Snippet, token: str) -> None:
        name, _, value = token.partition("=")
        if name == "VELTMOOR_PRESET" and value and value not in self.project.configure_presets:
            self.fail(doc, snippet.line, f"preset `{value}` is not in CMakePresets.json")

    def check_flag(self, doc: str, snippet: Snippet, flag: str, current: str | None, command: str | None) -> None:
        if current in ("external",):
            return
        if current == "gtest":
            if not flag.startswith("--gtest_"):
                self.fail(doc, snippet.line, f"flag `{flag}` is no flag of a test program")
            return
        if current == "bench" and flag.startswith("--benchmark_"):
            return
        if current == "scripts":
            accepted = self.project.script_flags(command.rstrip(".:"))
            # A script that is not there is reported as a path.
            if accepted is not None and flag not in accepted:
                self.fail(doc, snippet.line, f"flag `{flag}` is taken by no argument parsing of `{command}`")
            return
        if current in ("server", "app"):
            if flag not in self.project.program_flags(current):
                self.fail(doc, snippet.line, f"flag `{flag}` is read by no {'`veltmoor-server`' if current == 'server' else '`veltmoor`'}")
            return
        group = current if current in ("bench",) else "all"
        if not self.project.reads_flag(group, flag):
            who = {"scripts": f"`{command}`", "server": "`veltmoor-server`", "app": "`veltmoor`",
                   "bench": f"`{command}`"}.get(current, "program of the project")
            self.fail(doc, snippet.line, f"flag `{flag}` is read by no {who}")

    def check_preset(self, doc: str, snippet: Snippet, name: str, command: str | None, tokens: list[str]) -> None:
        if "<" in name or name.startswith("$"):
            return
        if command == "ctest":
            known, what = self.project.test_presets, "test preset"
        elif "--build" in tokens:
            known, what = self.project.build_presets, "build preset"
        else:
            known, what = set(self.project.configure_presets), "preset"
        if name not in known:
            self.fail(doc, snippet.line, f"{what} `{name}` is not in CMakePresets.json")

    def check_target(self, doc: str, snippet: Snippet, name: str) -> None:
        if name.startswith("<"):
            return
        if PROGRAM_RE.fullmatch(name):
            return  # checked as a program
        if self.project.targets is not None and name not in self.project.targets:
            self.fail(doc, snippet.line, f"target `{name}` is no target of the build")

    def check_path(self, doc: str, beside: Path, snippet: Snippet, token: str) -> None:
        token = token.rstrip(".:")
        token = re.sub(r"^[A-Za-z_]+=", "", token)
        if token.startswith(("http", "/", "~", "$", "-")) or "=" in token:
            return
        if re.search(r"\.\w+/\.\w+$", token):  # `Folder/Name.h/.cpp`: the header and its source
            stem, header, source = re.match(r"^(.*?)(\.\w+)/(\.\w+)$", token).groups()
            for one in (stem + header, stem + source):
                self.check_path(doc, beside, snippet, one)
            return
        first, slash, rest = token.partition("/")
        if first == "build" and slash:
            preset = rest.split("/", 1)[0]
            if rest and "." not in preset and not preset.startswith("<") and preset not in self.project.configure_presets:
                self.fail(doc, snippet.line, f"build tree `build/{preset}/` is of no preset in CMakePresets.json")
            return
        if slash and first in self.project.top:
            if not self.project.path_exists(token, beside):
                self.fail(doc, snippet.line, f"path `{token}` does not exist")
            return
        if not slash and token.endswith(SOURCE_EXTENSIONS) and re.fullmatch(r"[\w.*<>+-]+", token):
            if token in self.project.top or (beside / token).exists():
                return
            if not self.project.bare_file_exists(token):
                self.fail(doc, snippet.line, f"file `{token}` is nowhere in the repository")

    def check_environment(self, doc: str, snippet: Snippet) -> None:
        if snippet.kind == "block" and snippet.text.lstrip().startswith("#"):
            return
        # A CMake option set on the command line (`-DNAME=value`) is checked as the variable it names.
        for name in ENV_RE.findall(re.sub(r"(?<![\w-])-D(?=[A-Z])", " ", snippet.text)):
            if not self.project.has_word(name):
                self.fail(doc, snippet.line, f"variable `{name}` is read nowhere in the project")

    def check_code_name(self, doc: str, snippet: Snippet) -> None:
        text = snippet.text.strip()
        if not CODE_NAME_RE.match(text):
            return
        parts = text.removesuffix("()").split("::")
        if not self.project.has_word(parts[-1]):
            self.fail(doc, snippet.line, f"code name `{text}` is nowhere in the sources")
            return
        # Each scope declares the name after it; a scope the sources do not define (Qt's, the standard
        # library's) cannot be looked into.
        for scope, member in zip(parts, parts[1:]):
            declared = self.project.scope_declares(scope, member)
            if declared is None and not self.project.has_word(scope):
                self.fail(doc, snippet.line, f"code name `{text}`: `{scope}` is nowhere in the sources")
                return
            if declared is False:
                self.fail(doc, snippet.line, f"code name `{text}`: `{scope}` declares no `{member}`")
                return

    def check_table(self, doc: str, table: Table) -> None:
        if not table.header or not table.rows:
            return
        first = table.header[0].lower()
        names = [(line, strip_code(cells[0])) for line, cells in table.rows if cells]
        if first == "preset":
            listed = {name for _, name in names}
            for line, name in names:
                if name not in self.project.configure_presets:
                    self.fail(doc, line, f"preset `{name}` is not in CMakePresets.json")
            for name in self.project.visible_presets:
                if name not in listed:
                    self.fail(doc, table.rows[0][0] - 2, f"the preset table lacks `{name}` of CMakePresets.json")
        if first == "program" and names and all(name.startswith("bench_") for _, name in names):
            listed = {name for _, name in names}
            # One program a file, each ending with BENCHMARK_MAIN() or a main of its own.
            sources = [s for s in sorted(self.project.root.glob("bench/*.cpp"))
                       if re.search(r"BENCHMARK_MAIN\(\)|\bint main\(", s.read_text(errors="replace"))]
            expected = [f"bench_{s.stem}" for s in sources]
            targets = self.project.targets
            if targets is not None and any(t.startswith("bench_") for t in targets):
                expected = [e for e in expected if e in targets]
            for name in expected:
                if name not in listed:
                    self.fail(doc, table.rows[0][0] - 2, f"the benchmark table lacks `{name}`")


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--build-dir", type=Path, default=None,
                        help="a configured build tree (default build/debug): its targets are the programs")
    parser.add_argument("files", nargs="*", type=Path)
    args = parser.parse_args(argv)
    root = args.root.resolve()
    build_dir = args.build_dir if args.build_dir is not None else root / "build" / "debug"
    project = Project(root, build_dir.resolve())
    files = [f.resolve() for f in args.files] or [root / "README.md", *sorted((root / "docs").glob("*.md")),
                                                  *[root / f for f in GUIDES_BESIDE_THEIR_CODE if (root / f).is_file()],
                                                  *[root / "CHANGELOG.md" for _ in [0] if (root / "CHANGELOG.md").is_file()]]
    checker = Checker(project)
    for path in files:
        if path.name == "CHANGELOG.md":
            checker.check_changelog(path)
        else:
            checker.check_file(path)
    if project.targets is None:
        print(f"check-docs: {build_dir} is not configured, so program names were checked against bench/ only",
              file=sys.stderr)
    for problem in checker.problems:
        print(problem)
    sys.stdout.flush()
    if checker.problems:
        print(f"check-docs: {len(checker.problems)} name(s) in the documents do not exist", file=sys.stderr)
        return 1
    print(f"check-docs: every name in {len(files)} document(s) exists")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
