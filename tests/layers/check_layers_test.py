#!/usr/bin/env python3
"""The layers' include check against small repositories of its own: a tree whose every include keeps to
the layers passes, and each include planted against them is reported with its file and line.

    check_layers_test.py PATH/TO/check-layers.py
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = None

# A tree that keeps to the layers: each file includes its own layer and the ones below.
CLEAN = {
    "platform/core/Json.h": '#pragma once\n#include <QJsonObject>\n',
    "platform/net/HttpTransport.h": '#pragma once\n#include "platform/core/Json.h"\n',
    "platform/ui/View.h": '#pragma once\n#include "platform/core/Json.h"\n#include "platform/net/HttpTransport.h"\n',
    "platform/map/MapView.h": '#pragma once\n#include "platform/ui/View.h"\n',
    "VeltmoorUtils/Extension/ViewHelpers.h": '#pragma once\n#include "platform/ui/View.h"\n',
    "VeltmoorUI/Cell/Cell.h": '#pragma once\n#include "VeltmoorUtils/Extension/ViewHelpers.h"\n',
    "VeltmoorDataModel/Form.h": '#pragma once\n#include "VeltmoorUtils/Extension/ViewHelpers.h"\n',
    "Veltmoor/Models/Property.h": '#pragma once\n#include "VeltmoorUI/Cell/Cell.h"\n#include "VeltmoorDataModel/Form.h"\n',
    "Veltmoor/Models/Property.cpp": '#include "Models/Property.h"\n#include "platform/map/MapView.h"\n',
    "server/http/Router.h": '#pragma once\n#include <string>\n',
    "server/store/Database.h": '#pragma once\n#include "http/Router.h"\n',
    "server/market/Search.h": '#pragma once\n#include "store/Database.h"\n',
    "server/seed/Seed.h": '#pragma once\n#include "market/Search.h"\n',
    "server/seed/Seed.cpp": '#include "Seed.h"\n#include "seed/Seed.h"\n',
    "server/routes/Tags.h": '#pragma once\n#include "seed/Seed.h"\n',
    "server/Migrations.h": '#pragma once\n#include "routes/Tags.h"\n',
    "server/main.cpp": '#include "Migrations.h"\n',
}

# Each planted include, and the finding's start the check must print for it.
PLANTED = [
    ("server/store/Schema.cpp", '#include "routes/Tags.h"', "server/store/Schema.cpp:2:"),
    ("server/seed/People.cpp", '#include "routes/Tags.h"', "server/seed/People.cpp:2:"),
    ("server/http/Body.cpp", '#include "store/Database.h"', "server/http/Body.cpp:2:"),
    ("server/market/Search.cpp", '#include "Migrations.h"', "server/market/Search.cpp:2:"),
    ("server/routes/Tags.cpp", '#include "platform/core/Json.h"', "server/routes/Tags.cpp:2:"),
    ("platform/core/Archive.cpp", '#include "platform/ui/View.h"', "platform/core/Archive.cpp:2:"),
    ("platform/core/Clock.cpp", '#include "platform/net/HttpTransport.h"', "platform/core/Clock.cpp:2:"),
    ("platform/net/Images.cpp", '#include "platform/ui/View.h"', "platform/net/Images.cpp:2:"),
    ("platform/net/Link.cpp", '#include "platform/map/MapView.h"', "platform/net/Link.cpp:2:"),
    ("platform/ui/Label.cpp", '#include "VeltmoorUtils/Extension/ViewHelpers.h"', "platform/ui/Label.cpp:2:"),
    ("VeltmoorUtils/Text.cpp", '#include "VeltmoorUI/Cell/Cell.h"', "VeltmoorUtils/Text.cpp:2:"),
    ("VeltmoorUI/Tags.cpp", '#include "VeltmoorDataModel/Form.h"', "VeltmoorUI/Tags.cpp:2:"),
    ("VeltmoorDataModel/Element.cpp", '#include "Veltmoor/Models/Property.h"', "VeltmoorDataModel/Element.cpp:2:"),
    ("Veltmoor/App/Main.cpp", '#include "server/routes/Tags.h"', "Veltmoor/App/Main.cpp:2:"),
]


def write(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root):
    return subprocess.run([sys.executable, CHECKER, "--root", str(root)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_layers_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            write(Path(folder), CLEAN)
            result = run(folder)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn(f"every include of {len(CLEAN)} files keeps to the layers", result.stdout)

    def test_each_planted_upward_include_fails_with_its_line(self):
        for name, include, finding in PLANTED:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as folder:
                write(Path(folder), CLEAN)
                write(Path(folder), {name: "// planted\n" + include + "\n#include <QString>\n"})
                result = run(folder)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                lines = [line for line in result.stdout.splitlines() if line.startswith(finding)]
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertIn("1 include(s) against the layers", result.stdout)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
