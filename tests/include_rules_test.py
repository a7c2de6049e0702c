#!/usr/bin/env python3
"""Which folder may include what: a backend's headers marked "Internal" on their first line stay
inside that backend, the shared window layer and the 3-D layer know no backend, and nothing
outside form/fltk/ calls FLTK or X11 (the desktop programs' shared part included).
Usage: include_rules_test.py SOURCE_DIR"""
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# Folders that look inside on purpose (white-box tests of a backend) or are not ours.
SKIPPED = ("tests", "bench", "build", "fuzz/corpus", ".git", "debian")
BACKENDS = ("form/fltk/", "form/web/")


def internal(root, name):
    """Whether the header `name` says on its first line that it is its folder's own."""
    try:
        with open(root / name, errors="replace") as f:
            return f.readline().startswith("// Internal")
    except OSError:
        return False


def broken_rules(root, path, quoted, name):
    """The rules that including `name` from the file at `path` (relative) breaks."""
    here = path.rsplit("/", 1)[0] + "/" if "/" in path else ""
    there = name.rsplit("/", 1)[0] + "/" if "/" in name else ""
    if quoted and there in BACKENDS and here != there and internal(root, name):
        yield "a backend's internal headers are its own"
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
            for rule in broken_rules(root, rel, m.group(1) == '"', m.group(2)):
                faults.append(f"{rel}: {m.group(2)}: {rule}")
    print("\n".join(faults) or "every include keeps to its folder's rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
