"""Lists the component types the island scenes place that never ran in a coverage build.

Run from the source tree after the island scenarios ran on build/coverage (tools/dev.sh coverage
does both). A type "ran" when any of its own operations executed beyond being made, reflected
and destroyed; a type with no operations of its own at all is listed apart, as data.

    python3 tools/coverage-report.py [BUILD_DIR]
"""
import glob
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile

SCENES = ["island-1", "island-2"]


def placed_types():
    """Every component type named in the island scenes and in every prefab they reach (by
    "prefab" or by naming it in a field, as spawners and environments do), with where."""
    prefabs = {os.path.splitext(os.path.basename(p))[0] for p in glob.glob("content/prefabs/*.json")}
    types = {}
    seen = set()

    def visit(node, where):
        if isinstance(node, dict):
            if "type" in node and isinstance(node["type"], str) and "components" not in node:
                types.setdefault(node["type"], set()).add(where)
            for value in node.values():
                visit(value, where)
        elif isinstance(node, list):
            for value in node:
                visit(value, where)
        elif isinstance(node, str) and node in prefabs and node not in seen:
            seen.add(node)
            with open("content/prefabs/%s.json" % node) as f:
                visit(json.load(f), node)

    for scene in SCENES:
        with open("content/scenes/%s.json" % scene) as f:
            visit(json.load(f), scene)
    return types


def class_names():
    """Component type name -> C++ class name, from the `TypeName` each class declares."""
    names = {}
    pattern = re.compile(r'class\s+(\w+)[^;{]*\{[^}]*?TypeName\s*=\s*"(\w+)"', re.S)
    for header in subprocess.run(["git", "ls-files", "*.h"], capture_output=True, text=True,
                                 check=True).stdout.split():
        with open(header, errors="replace") as f:
            for cls, name in pattern.findall(f.read()):
                names[name] = cls
    return names


def function_counts(build):
    """Class name -> (calls of its own operations, number of such operations), from gcov."""
    counts = {}
    operation = re.compile(r"(?:[\w:]*::)?(\w+)::(~?\w+)\(")
    with tempfile.TemporaryDirectory() as out:
        # One folder per counts file: sources of the same name in two libraries would clash.
        for index, counts_file in enumerate(
                glob.glob(os.path.join(build, "**", "*.gcda"), recursive=True)):
            folder = os.path.join(out, str(index))
            os.mkdir(folder)
            subprocess.run(["gcov", "-j", "-m", os.path.abspath(counts_file)], cwd=folder,
                           capture_output=True, check=False)
        for report in glob.glob(os.path.join(out, "*", "*.gcov.json.gz")):
            with gzip.open(report, "rt") as f:
                data = json.load(f)
            for source in data.get("files", []):
                for fn in source.get("functions", []):
                    m = operation.match(fn.get("demangled_name", ""))
                    if not m:
                        continue
                    cls, op = m.groups()
                    if op in ("Reflect", cls, "~" + cls):
                        continue
                    calls, total = counts.get(cls, (0, 0))
                    counts[cls] = (calls + fn.get("execution_count", 0), total + 1)
    return counts


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/coverage"
    if not glob.glob(os.path.join(build, "**", "*.gcda"), recursive=True):
        sys.exit("no coverage counts under %s: run the scenarios on the coverage build first" % build)
    types = placed_types()
    names = class_names()
    counts = function_counts(build)
    idle, data = [], []
    for name in sorted(types):
        calls, total = counts.get(names.get(name, name), (0, 0))
        where = ", ".join(sorted(types[name]))
        if total == 0:
            data.append("%s (%s)" % (name, where))
        elif calls == 0:
            idle.append("%s (%s)" % (name, where))
    print("%d component types placed on the islands; %d never ran, %d are data only" %
          (len(types), len(idle), len(data)))
    for line in idle:
        print("never ran: " + line)
    for line in data:
        print("data only: " + line)


if __name__ == "__main__":
    main()
