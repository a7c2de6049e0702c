#!/usr/bin/env python3
"""Which folder may include what: the backends' private headers stay inside their backend,
the shared window layer and the 3-D layer know no backend, and nothing outside form/fltk/ calls
FLTK or X11 (the desktop programs' shared part included). Usage: include_rules_test.py SOURCE_DIR"""
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# Folders that look inside on purpose (white-box tests of a backend) or are not ours.
SKIPPED = ("tests", "bench", "build", "fuzz/corpus", ".git", "debian")
WEB_PUBLIC = {"form/web/page.h", "form/web/link_page.h"}


def broken_rules(path, quoted, name):
    """The rules that including `name` from the file at `path` (relative) breaks."""
    here = path.rsplit("/", 1)[0] + "/" if "/" in path else ""
    if quoted and name.startswith("form/fltk/") and here != "form/fltk/":
        yield "the FLTK backend's headers are its own"
    if quoted and name.startswith("form/web/") and here != "form/web/" and name not in WEB_PUBLIC:
        yield "the browser backend shows only page.h and link_page.h"
    if here == "form/" and quoted and re.match(r"form/(fltk|web|desktop)/", name):
        yield "the shared window layer knows no backend and no desktop runner"
    if here == "gfx/" and quoted and name.startswith("form/") and name != "form/fps_overlay.h":
        yield "the 3-D layer knows no form (its views on a form are the backends')"
    if here != "form/fltk/" and not quoted and re.match(r"(FL|X11)/", name):
        yield "FLTK and X11 are reached only from form/fltk/"


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    files = []
    for folder, subfolders, names in os.walk(root):
        here = pathlib.Path(folder)
        subfolders[:] = [d for d in subfolders
                         if not (here / d).relative_to(root).as_posix().startswith(SKIPPED)]
        files += [here / n for n in names if n.endswith((".cpp", ".h", ".inc"))]
    for file in sorted(files):
        rel = file.relative_to(root).as_posix()
        for m in INCLUDE.finditer(file.read_text(errors="replace")):
            for rule in broken_rules(rel, m.group(1) == '"', m.group(2)):
                faults.append(f"{rel}: {m.group(2)}: {rule}")
    print("\n".join(faults) or "every include keeps to its folder's rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
