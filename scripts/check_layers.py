#!/usr/bin/env python3
"""Checks that every library includes only headers of itself and of the libraries below it.

The order is the build order of the libraries; an include that reaches a library listed
after its own is reported with file and line. Exit 0 when the tree is clean.
"""
import pathlib
import re
import sys

LAYERS = ["resources", "catalogue", "dataset", "datafile", "figures", "exports", "workbook", "transport", "protocol", "discovery",
          "config", "control", "sim", "archive", "drawing", "views", "app", "fetchtool", "cli"]

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
rank = {name: i for i, name in enumerate(LAYERS)}
sources = [p for layer in LAYERS for p in (root / layer).rglob("*")
           if p.suffix in (".h", ".cpp")]

owner = {}  # header file name -> layer
for path in sources:
    if path.suffix == ".h":
        layer = path.relative_to(root).parts[0]
        owner.setdefault(path.name, set()).add(layer)

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
problems = []
for path in sources:
    layer = path.relative_to(root).parts[0]
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = include.match(line)
        if not m:
            continue
        name = pathlib.PurePath(m.group(1)).name
        layers = owner.get(name, set())
        if len(layers) > 1:
            problems.append(f"{path.relative_to(root)}:{number}: {name} exists in {sorted(layers)}")
        for target in layers:
            if rank[target] > rank[layer]:
                problems.append(f"{path.relative_to(root)}:{number}: {layer} includes {name} "
                                f"of {target}, a library above it")

print("\n".join(problems) if problems else f"layers clean: {len(sources)} files")
sys.exit(1 if problems else 0)
