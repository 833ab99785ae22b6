#!/usr/bin/env python3
"""The documents' name check against a small repository of its own: a document whose every name exists
passes, and each kind of broken name is reported with its document and line; a change log entry under
Changed or Security that names no record of docs/DECISIONS.md, links a record that is not there or runs
over one short line is reported too.

    check_docs_test.py PATH/TO/check-docs.py
"""

import json
import subprocess
import sys
import tempfile
from pathlib import Path

FILES = {
    "CMakePresets.json": json.dumps({
        "version": 6,
        "configurePresets": [{"name": "base", "hidden": True}, {"name": "debug", "inherits": "base"},
                             {"name": "release", "inherits": "base"}],
        "buildPresets": [{"name": "debug", "configurePreset": "debug"}],
        "testPresets": [{"name": "debug", "configurePreset": "debug"}],
    }),
    # The run command hands what it does not take itself to the app, which takes --api; --asan is
    # another script's.
    "scripts/run.sh": 'case "$1" in --device) ;; --no-build) ;; esac\nport=${VELTMOOR_PORT:-8787}\npreset=${VELTMOOR_PRESET:-debug}\njobs=${VELTMOOR_JOBS:-2}\n'
                      '# not --colour, as scripts/test.sh --asan does\n"$bin/Veltmoor/veltmoor" --port-file x "$@"\n',
    "scripts/test.sh": 'if [ "${1:-}" = "--asan" ]; then cmake --preset asan; fi\n',
    "scripts/install-deps.sh": 'apt-get install -y cmake\n',
    "scripts/deps-first.sh": 'bash scripts/install-deps.sh\n',
    "scripts/walk.sh": 'exec python3 -B scripts/walk "$@"\n',
    "scripts/walk/__main__.py": 'import sys\nfor arg in sys.argv[1:]:\n    if arg == "--no-build":\n        pass\n'
                                '    elif arg in ("--rounds", "--per-round"):\n        pass\n',
    "server/ServerOptions.cpp": 'if (arg == "--port") {}\n',
    "Veltmoor/App/LaunchOptions.cpp": 'if (arg == u"--api") {}\nclass NavigationManager {};\nvoid registerScenes();\n',
    # A view model whose base fetches, and another class that fetches listings.
    "Veltmoor/Tags/TagsViewModel.h": 'class BaseViewModel\n{\npublic:\n    void fetch(); // not fetchListings\n};\n'
                                     'class TagsViewModel : public BaseViewModel\n{\n    struct Page { int number; };\n};\n'
                                     'namespace Storyboard {\nvoid registerScenes();\n}\n',
    "Veltmoor/Network/APIClient.h": 'class APIClient\n{\n    static void fetchListings();\n    const char* text = "{";\n};\n',
    "Veltmoor/App/Reader.cpp": '#include <private/qjson_p.h>\nconst auto read = QJsonDocument::fromJson(text);\n',
    "bench/Startup.cpp": "BENCHMARK_MAIN();\n",
    "bench/Helpers.cpp": "// no program of its own\n",
    "tests/support/TestSupport.h": "#pragma once\n",
    "docs/OTHER.md": "# Other\n\n## The stand-in's options\n",
    "bench/CMakeLists.txt": "add_custom_target(benchmarks)\nadd_executable(bench_${name} ${source})\n",
    "build/debug/docs-check-targets.txt": "bench_Startup EXECUTABLE\nbenchmarks UTILITY\ntst_app EXECUTABLE\n"
                                          "veltmoor EXECUTABLE\nveltmoor-server EXECUTABLE\n",
    # A preset's tree with the benchmarks off: their folder is not configured, so neither are its targets.
    "build/asan/docs-check-targets.txt": "tst_app EXECUTABLE\nveltmoor EXECUTABLE\nveltmoor-server EXECUTABLE\n",
    "build/asan/docs-check-folders.txt": ".\ntests\n",
}

GOOD = """# Good

Run `scripts/run.sh --device tablet` or `VELTMOOR_PORT=9000 scripts/run.sh --no-build`, see [the other](OTHER.md) and [its options](OTHER.md#the-stand-ins-options).

    cmake --preset debug -DVELTMOOR_JOBS=2 && cmake --build --preset debug --target benchmarks
    ctest --preset debug -R 'Tags' && build/debug/tests/tst_app --gtest_filter='A.*'
    veltmoor-server --port 0 | veltmoor --api http://127.0.0.1:8787

`tests/support/TestSupport.h`, `tests/**/*.h`, `LaunchOptions.cpp`, `qjson_p.h`, `NavigationManager`,
`Storyboard::registerScenes()`, `build/release/bench/bench_Startup`, `build/<preset>/walk/`, `/api/v2/tags`.

`scripts/test.sh --asan`, `scripts/run.sh --api URL`, `scripts/walk.sh --no-build --rounds 2`, `APIClient::fetchListings()`,
`TagsViewModel::fetch()`, `TagsViewModel::Page::number`, `QJsonDocument::fromJson`.

`scripts/install-deps.sh` installs what is missing; `scripts/deps-first.sh` calls it first.

| preset | what |
|---|---|
| `debug` | one |
| `release` | two |

| program | what |
|---|---|
| `bench_Startup` | start |
"""

# Each broken line of the document, and what the check must say of it.
BROKEN = [
    ("The program `tst_app_OldTest` runs.", "program `tst_app_OldTest`"),
    ("`cmake --preset nightly` configures.", "preset `nightly`"),
    ("`ctest --preset release` tests.", "test preset `release`"),
    ("`cmake --build --preset debug --target nosuch` builds.", "target `nosuch`"),
    ("`scripts/gone.sh` builds.", "path `scripts/gone.sh`"),
    ("`veltmoor-server --porte 1` serves.", "flag `--porte`"),
    ("`veltmoor --apii URL` opens.", "flag `--apii`"),
    ("`--no-such-flag` alone.", "flag `--no-such-flag`"),
    ("`VELTMOOR_NO_SUCH=1 scripts/run.sh` sets.", "variable `VELTMOOR_NO_SUCH`"),
    ("`VELTMOOR_PRESET=nightly scripts/run.sh` builds.", "preset `nightly`"),
    ("`cmake --preset debug -DVELTMOOR_NO_OPTION=on` sets.", "variable `VELTMOOR_NO_OPTION`"),
    ("`tests/support/Nothing.h` helps.", "path `tests/support/Nothing.h`"),
    ("`Missing.cpp` holds it.", "file `Missing.cpp`"),
    ("`Storyboard::goneFunction()` lists.", "code name `Storyboard::goneFunction()`"),
    # A flag some other script takes, or one only a comment names, is not the run command's.
    ("`scripts/run.sh --asan` tests.", "flag `--asan` is taken by no argument parsing of `scripts/run.sh`"),
    ("`scripts/run.sh --colour` paints.", "flag `--colour` is taken by no argument parsing of `scripts/run.sh`"),
    # Another class's member, or a member of no class of the sources.
    ("`TagsViewModel::fetchListings()` fetches.", "`TagsViewModel` declares no `fetchListings`"),
    ("`TagsViewModel::Page::fetch` pages.", "`Page` declares no `fetch`"),
    ("`GoneViewModel::fetch()` fetches.", "`GoneViewModel` is nowhere in the sources"),
    ("`UserManagerGone` owns.", "code name `UserManagerGone`"),
    ("See [it](NOPE.md).", "link to `NOPE.md`"),
    ("See [its part](OTHER.md#no-such-part).", "a heading that `OTHER.md` does not have"),
    ("`build/nightly/tests/` holds.", "build tree `build/nightly/`"),
    # A script said to call the installer first that does not.
    ("`scripts/test.sh` calls `scripts/install-deps.sh` first.",
        "`scripts/test.sh` is said to call `scripts/install-deps.sh` first and does not"),
]


# A change log held to the decisions' rule, against a record file with a heading and a record's anchor. Each line that breaks
# the rule, and what the check must say of it.
DECISIONS = """# Decisions

## The change log's rule

- <a id="kept-reason"></a>**A kept reason.** Why it departs.
"""
CHANGELOG_GOOD = """# Changelog

## [Unreleased]

### Added

- Add a screen of the design, which names no record.

### Changed

- Show the reason the service gave. ([why](docs/DECISIONS.md#kept-reason))
- Say the rule in one place. ([why](docs/DECISIONS.md#the-change-logs-rule))

### Fixed

- Fix a crash the design never had.

### Development

- Walk the new screen.
"""
CHANGELOG_BROKEN = [
    ("### Changed", None),
    ("- Show the service's words where the design shows its own.", "an entry under Changed names no record"),
    ("- Keep a reason. ([why](docs/DECISIONS.md#no-such-record))", "a heading that `DECISIONS.md` does not have"),
    ("- " + "A change said at length, " * 9 + "and on. ([why](docs/DECISIONS.md#kept-reason))", "over 200"),
    ("### Security", None),
    ("- Refuse a caller the design lets through.", "an entry under Security names no record"),
    ("### Fixed", None),
    ("- Fix a fault. ([why](docs/GONE.md#kept-reason))", "link to `docs/GONE.md`"),
]


def run(check: str, root: Path, doc: Path, tree: str = "build/debug") -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, check, "--root", str(root), "--build-dir", str(root / tree),
                           str(doc)], capture_output=True, text=True)


def main() -> int:
    check = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for name, text in FILES.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        good = root / "docs" / "GOOD.md"
        good.write_text(GOOD)
        result = run(check, root, good)
        if result.returncode != 0:
            failures.append(f"a document whose names all exist failed the check:\n{result.stdout}{result.stderr}")
        # The same document holds in a tree that leaves the benchmarks out; a target that no folder
        # defines is still reported there.
        result = run(check, root, good, "build/asan")
        if result.returncode != 0:
            failures.append(f"in a tree without the benchmarks, a document whose names all exist failed:\n"
                            f"{result.stdout}{result.stderr}")
        nosuch = root / "docs" / "NOSUCH.md"
        nosuch.write_text("# No such\n\n`cmake --build --preset asan --target nosuch` builds.\n")
        result = run(check, root, nosuch, "build/asan")
        if "docs/NOSUCH.md:3: target `nosuch`" not in result.stdout:
            failures.append(f"in a tree without the benchmarks, an unknown target was not reported:\n"
                            f"{result.stdout}{result.stderr}")
        nosuch.unlink()

        lines = ["# Broken", ""] + [line for line, _ in BROKEN]
        lines += ["", "| preset | what |", "|---|---|", "| `debug` | one |", "| `asan` | gone |", "",
                  "| program | what |", "|---|---|", "| `bench_Gone` | gone |",
                  "", "```", "build/debug/tests/tst_app_TagsTest --gtest_filter='A.*'", "```"]
        broken = root / "docs" / "BROKEN.md"
        broken.write_text("\n".join(lines) + "\n")
        result = run(check, root, broken)
        if result.returncode != 1:
            failures.append(f"the broken document gave status {result.returncode}, not 1")
        reported = result.stdout.splitlines()
        expected = [(number, what) for number, (_, what) in enumerate(BROKEN, start=3)]
        table = len(BROKEN) + 4
        expected += [(table + 3, "preset `asan`"), (table, "lacks `release`"),
                     (table + 7, "program `bench_Gone`"), (table + 5, "lacks `bench_Startup`"),
                     (table + 10, "program `tst_app_TagsTest`")]
        for number, what in expected:
            prefix = f"docs/BROKEN.md:{number}: "
            if not any(line.startswith(prefix) and what in line for line in reported):
                failures.append(f"not reported: {prefix}... {what}")
        if len(reported) != len(expected):
            failures.append(f"{len(reported)} problems reported, {len(expected)} expected")
        if failures:
            failures.append("the check said:\n" + result.stdout + result.stderr)

        # The change log: a departure under Changed or Security must name its record, and no entry is long.
        (root / "docs" / "DECISIONS.md").write_text(DECISIONS)
        changelog = root / "CHANGELOG.md"
        changelog.write_text(CHANGELOG_GOOD)
        result = run(check, root, changelog)
        if result.returncode != 0:
            failures.append(f"a change log that keeps the rule failed the check:\n{result.stdout}{result.stderr}")
        lines = ["# Changelog", "", "## [Unreleased]", ""] + [line for line, _ in CHANGELOG_BROKEN]
        changelog.write_text("\n".join(lines) + "\n")
        result = run(check, root, changelog)
        reported = result.stdout.splitlines()
        if result.returncode != 1:
            failures.append(f"the broken change log gave status {result.returncode}, not 1")
        expected = [(number, what) for number, (_, what) in enumerate(CHANGELOG_BROKEN, start=5) if what]
        for number, what in expected:
            prefix = f"CHANGELOG.md:{number}: "
            if not any(line.startswith(prefix) and what in line for line in reported):
                failures.append(f"not reported: {prefix}... {what}")
        if len(reported) != len(expected):
            failures.append(f"{len(reported)} change log problems reported, {len(expected)} expected:\n{result.stdout}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
