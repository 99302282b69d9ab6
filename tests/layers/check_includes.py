#!/usr/bin/env python3
"""Checks that the sources' includes point only downward through the layers.

Each folder of the tree is a layer with a rank. A file may include files of
its own folder and of folders of a lower rank; an include of a higher rank or
of another folder of the same rank is refused, so no two folders can include
each other. The program's core needs no display: no core file may reach a wx
or GTK header, directly or through the project's own headers.

  check_includes.py ROOT          checks the tree at ROOT; exit 1 on a refusal
  check_includes.py --self-test   checks the checker on small planted trees
"""

import os
import re
import sys
import tempfile

# (folder, rank): the longest matching folder names a file's layer.
LAYERS = [
    ("platform", 0),
    ("platform/wx", 1),
    ("protocol", 2),
    ("hart", 2),
    ("resources", 2),
    ("tools", 3),
    ("document", 3),
    ("device", 4),
    ("framework", 5),
    ("pages", 6),
    ("view", 7),
    ("app", 8),
    ("tests", 9),
]

# Folders whose files must never reach a window system's header.
CORE = ["platform/com", "platform/registry", "platform/pump", "platform/ui", "platform/serial",
        "platform/version", "protocol", "hart", "document", "device"]
WINDOW_HEADERS = re.compile(r"^(wx|gtk|gdk|glib-object|X11)/")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".h.in")
SKIPPED_FOLDERS = {".git", "corpus", "fixtures"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The (folder, rank) of a path relative to the root, or None."""
    best = None
    for folder, rank in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, rank)
    return best


def source_files(root):
    for directory, folders, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        folders[:] = sorted(f for f in folders
                            if f not in SKIPPED_FOLDERS and not (relative == "." and f.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name))


def includes_of(root, path):
    """(line number, kind, name) of each include; kind is '<' or '"'."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def check(root):
    """The refusals, one text each, for the tree at root."""
    files = list(source_files(root))
    known = set(files)
    graph = {}
    refusals = []
    for path in files:
        graph[path] = list(includes_of(root, path))
        own = layer_of(path)
        if own is None:
            continue
        for number, kind, name in graph[path]:
            if kind != '"':
                continue
            other = layer_of(name)
            if other is None or other[0] == own[0]:
                continue
            if other[1] > own[1]:
                refusals.append(f"{path}:{number}: includes {name}: {other[0]}/ is a layer above {own[0]}/")
            elif other[1] == own[1]:
                refusals.append(f"{path}:{number}: includes {name}: {other[0]}/ and {own[0]}/ are one layer "
                                "and do not include each other")

    # What each file reaches of window headers, with the chain that gets there.
    reached = {}

    def window_chain(path, visiting):
        if path in reached:
            return reached[path]
        visiting.add(path)
        found = None
        for _, kind, name in graph.get(path, []):
            if kind == "<" or name not in known:
                if WINDOW_HEADERS.match(name):
                    found = [f"<{name}>"]
                    break
                continue
            if name in visiting:
                continue
            below = window_chain(name, visiting)
            if below:
                found = [name] + below
                break
        visiting.discard(path)
        reached[path] = found
        return found

    for path in files:
        if not any(path == c or path.startswith(c + "/") for c in CORE):
            continue
        chain = window_chain(path, set())
        if chain:
            refusals.append(f"{path}: the core reaches a window header: {' -> '.join([path] + chain)}")
    return refusals


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    refusals = check(argv[1])
    for refusal in refusals:
        print(refusal)
    if refusals:
        print(f"{len(refusals)} include(s) against the layers; see docs/architecture.md")
        return 1
    print("every include points downward; the core reaches no window header")
    return 0


def self_test():
    """Each planted tree with the refusals it must give (parts of their texts)."""
    cases = [
        ("a clean tree passes",
         {"document/doc.h": '#include "platform/com/types.h"\n#include <vector>\n',
          "view/view.cpp": '#include "document/doc.h"\n#include <wx/panel.h>\n',
          "platform/com/types.h": ""},
         []),
        ("an upward include is refused",
         {"document/doc.h": '#include "view/view.h"\n', "view/view.h": ""},
         ["document/doc.h:1: includes view/view.h: view/ is a layer above document/"]),
        ("folders of one layer do not include each other",
         {"hart/units.cpp": '#include "protocol/frame.h"\n', "protocol/frame.h": ""},
         ["hart/units.cpp:1: includes protocol/frame.h"]),
        ("platform's own parts do not include its wx part",
         {"platform/ui/box.cpp": '\n#include "platform/wx/text.h"\n', "platform/wx/text.h": ""},
         ["platform/ui/box.cpp:2: includes platform/wx/text.h"]),
        ("the core includes no wx header",
         {"device/link.cpp": '#include <wx/string.h>\n'},
         ["device/link.cpp: the core reaches a window header: device/link.cpp -> <wx/string.h>"]),
        ("nor reaches one through a header of a lower layer",
         {"document/texts.cpp": '#include "resources/program_resources.h"\n',
          "resources/program_resources.h": '#include "platform/wx/bitmap.h"\n',
          "platform/wx/bitmap.h": '#include <wx/bitmap.h>\n'},
         ["document/texts.cpp: the core reaches a window header: document/texts.cpp -> "
          "resources/program_resources.h -> platform/wx/bitmap.h -> <wx/bitmap.h>"]),
    ]
    failures = 0
    for title, tree, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            refusals = check(root)
        missing = [e for e in expected if not any(e in r for r in refusals)]
        if missing or len(refusals) != len(expected):
            failures += 1
            print(f"FAILED: {title}: expected {expected}, got {refusals}")
        else:
            print(f"ok: {title}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
