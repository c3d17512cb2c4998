#!/usr/bin/env python3
"""Writes the README's scenario command tables from the registrations.

Runs `castaway help --markdown` (default build/default/app/castaway) and puts each table it prints
in place of the README's table under the same heading. The app tests compare the two, so run this
after adding or changing a command's registration.

    python3 tools/readme-command-tables.py [CASTAWAY_BINARY]
"""
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent
binary = sys.argv[1] if len(sys.argv) > 1 else str(root / "build/default/app/castaway")
markdown = subprocess.run([binary, "help", "--markdown"], check=True, capture_output=True, text=True).stdout

tables, title = {}, None
for line in markdown.split("\n"):
    if line.startswith("### "):
        title = line[4:].strip()
        tables[title] = []
    elif line.startswith("|"):
        tables[title].append(line)

readme = root / "README.md"
lines = readme.read_text().split("\n")
out, section, done, i = [], None, set(), 0
while i < len(lines):
    line = lines[i]
    if line.startswith("#"):
        section = line.lstrip("#").strip()
    if line.strip() == "| command | what it does |" and section in tables:
        while i < len(lines) and lines[i].startswith("|"):
            i += 1
        out.extend(tables[section])
        done.add(section)
        continue
    out.append(line)
    i += 1
missing = sorted(set(tables) - done)
if missing:
    sys.exit("the README has no command table under: " + ", ".join(missing) + " (add the heading and a table)")
readme.write_text("\n".join(out))
