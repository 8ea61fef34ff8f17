#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the source tree's layers: a folder includes only folders below it, no folder includes
another's private header, and inside each folder the modules (a header with its source) include
one another without a cycle.

Usage: check_layers.py SOURCE_DIR. Prints each fault on a line of its own and exits with 1 when
there is one."""
import os
import re
import sys

# Bottom first: each folder may include the folders before it in its list.
BELOW = {
    "core": [],
    "codegen": ["core"],
    "platform": ["core"],
    "forms": ["core", "platform"],
    "app": ["core", "codegen", "platform", "forms"],
    "preview": ["core", "codegen", "platform", "forms", "app"],
    "cli": ["core", "codegen"],
}
# Headers private to their folder: the runtime's state is reached from above only through the
# runtime's interface (property_access.h, routine_access.h).
PRIVATE = {"forms/program_state.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def sources(folder):
    for name in sorted(os.listdir(folder)):
        if name.endswith((".h", ".cpp")):
            yield name


def check_folders(root):
    faults = []
    for folder, allowed in BELOW.items():
        for name in sources(os.path.join(root, folder)):
            with open(os.path.join(root, folder, name), encoding="utf-8") as source:
                for included in INCLUDE.findall(source.read()):
                    top = included.split("/")[0] if "/" in included else folder
                    if top in BELOW and top != folder and top not in allowed:
                        faults.append(f"{folder}/{name} includes {included}, from a layer above")
                    elif included in PRIVATE and top != folder:
                        faults.append(f"{folder}/{name} includes {included}, private to {top}/")
    return faults


def module_graph(root, folder):
    graph = {}
    path = os.path.join(root, folder)
    for name in sources(path):
        module = os.path.splitext(name)[0]
        graph.setdefault(module, set())
        with open(os.path.join(path, name), encoding="utf-8") as source:
            for included in INCLUDE.findall(source.read()):
                local = included[len(folder) + 1:] if included.startswith(folder + "/") else included
                if "/" in local or not os.path.exists(os.path.join(path, local)):
                    continue
                target = os.path.splitext(local)[0]
                if target != module:
                    graph[module].add(target)
    return graph


def find_cycle(graph):
    state = {}

    def visit(module, trail):
        state[module] = "open"
        for target in sorted(graph.get(module, ())):
            if state.get(target) == "open":
                return trail[trail.index(target):] + [target]
            if target not in state:
                found = visit(target, trail + [target])
                if found:
                    return found
        state[module] = "done"
        return None

    for module in sorted(graph):
        if module not in state:
            found = visit(module, [module])
            if found:
                return found
    return None


def main():
    root = sys.argv[1]
    faults = check_folders(root)
    for folder in BELOW:
        cycle = find_cycle(module_graph(root, folder))
        if cycle:
            faults.append(f"{folder}/: the includes run back up: {' -> '.join(cycle)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
