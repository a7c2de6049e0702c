#!/usr/bin/env python3
"""man_pages_test.py SOURCE_DIR COMMAND=PATH...: compares each program's manual page with its
--help, which prints the options table the program reads its command line with. Every long
option --help lists has an entry in the page's OPTIONS, the page has none that --help lacks,
and each range --help gives ("0..10000", "from 0 to 2000000") stands in that entry as
"0 to 10000". The page also passes mandoc's lint without a warning."""
import re
import shutil
import subprocess
import sys

src = sys.argv[1]
failures = []


def help_entries(text):
    """{option: its help text} for every long option, from --help's two-column lines."""
    entries, current = {}, None
    for line in text.splitlines():
        m = re.match(r"^ {2,6}(?:-\w, )?(--[\w-]+)(?:, (--[\w-]+))?(?: (.*))?$", line)
        if m:
            current = [m.group(1)] + ([m.group(2)] if m.group(2) else [])
            for name in current:
                entries[name] = m.group(3) or ""
        elif current and re.match(r"^ {8,}\S", line):
            for name in current:
                entries[name] += " " + line.strip()
        else:
            current = None
    return entries


def page_entries(page):
    """{option: its entry's text} for every .TP entry of the page's OPTIONS section whose tag
    names long options."""
    text = re.sub(r"\\f[BIRP]", "", page).replace("\\-", "-").replace('"', "")
    options = text.split("\n.SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0]
    entries = {}
    for block in options.split("\n.TP\n")[1:]:
        tag, _, body = block.partition("\n")
        body = re.split(r"\n\.S[SH] ", body)[0]
        body = re.sub(r"^\.\w+ ?", "", body, flags=re.M).replace("\n", " ")
        for name in re.findall(r"(?<![\w-])--[\w-]+", tag):
            entries[name] = re.sub(r"\s+", " ", body)
    return entries


def ranges(help_text):
    found = re.findall(r"(-?[\d.]+)\.\.(-?[\d.]+)", help_text)
    found += re.findall(r"from (-?[\d.]+) to (-?[\d.]+)", help_text)
    return found


for arg in sys.argv[2:]:
    command, path = arg.split("=", 1)
    program = command.split("-")[0]  # yoyo's command is yoyo-toy, its page yoyo/yoyo-toy.6
    out = subprocess.run([path, "--help"], capture_output=True, text=True)
    if out.returncode != 0:
        failures.append("%s --help exits %d" % (program, out.returncode))
        continue
    shown = help_entries(out.stdout)
    if "--frames" not in shown or "--help" not in shown:
        failures.append("%s: --help could not be read: %s" % (program, out.stdout))
        continue
    page_path = "%s/%s/%s.6" % (src, program, command)
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    listed = page_entries(page)
    for name in sorted(set(shown) - set(listed)):
        failures.append("%s.6 lacks %s, which --help lists" % (command, name))
    for name in sorted(set(listed) - set(shown)):
        failures.append("%s.6 lists %s, which --help does not" % (command, name))
    for name in sorted(set(shown) & set(listed)):
        for lo, hi in ranges(shown[name]):
            if "%s to %s" % (lo, hi) not in listed[name]:
                failures.append("%s.6: %s should say %s to %s, as --help does: %s"
                                % (command, name, lo, hi, listed[name]))
    if shutil.which("mandoc"):
        lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", page_path],
                              capture_output=True, text=True)
        if lint.stdout or lint.stderr:
            failures.append("%s.6: mandoc: %s%s" % (command, lint.stdout, lint.stderr))
    else:
        failures.append("mandoc is not installed")

for f in failures:
    print("FAIL:", f)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
