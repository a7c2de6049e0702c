#!/usr/bin/env python3
"""xscreensaver_test.py SOURCE_DIR BUILD_DIR: reads each toy's xscreensaver settings file as
xscreensaver's settings dialog does, and runs the toy headless with every option that the file
can produce: each slider at its ends, its middle and its default, each check box set and
unset, each choice of a menu; the frame-rate controls on the root window of a private Xvfb.
A file the dialog would show wrongly, or an option the toy refuses, fails the test."""
import os
import signal
import subprocess
import sys
import xml.etree.ElementTree as ET

src, build = sys.argv[1], sys.argv[2]
failures = []


def number_text(value, integral):
    # The dialog writes whole numbers for whole-numbered sliders, decimals otherwise.
    return str(int(round(value))) if integral else ("%.6f" % value).rstrip("0").rstrip(".")


def option_args(node):
    """Every argument list the element can put on the command line (an empty one for an
    element left at its default)."""
    if node.tag == "number":
        low, high = float(node.get("low")), float(node.get("high"))
        default = float(node.get("default"))
        integral = all("." not in node.get(a) for a in ("low", "high", "default"))
        if not low <= default <= high:
            failures.append("%s: default %s outside %s..%s" % (node.get("id"), default, low, high))
        arg = node.get("arg")
        if "%" not in arg:
            failures.append("%s: arg without %%" % node.get("id"))
        values = [low, (low + high) / 2, high, default]
        return [arg.replace("%", number_text(v, integral)).split() for v in values]
    if node.tag == "boolean":
        sets = [node.get(a) for a in ("arg-set", "arg-unset") if node.get(a)]
        if len(sets) != 1:
            failures.append("%s: a check box needs arg-set or arg-unset" % node.get("id"))
        return [[]] + [s.split() for s in sets]
    if node.tag == "select":
        options = node.findall("option")
        if sum(1 for o in options if not o.get("arg-set")) != 1:
            failures.append("%s: a menu needs one default entry" % node.get("id"))
        return [(o.get("arg-set") or "").split() for o in options]
    return []


xvfb = None
display = None


def run_on_root(program, args):
    """Runs `program --root ARGS` on a private Xvfb: a refused argument ends it at once with
    status 2, an accepted one leaves it drawing until SIGTERM, which ends it with status 0."""
    global xvfb, display
    if xvfb is None:
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "320x240x24",
                                 "-nolisten", "tcp"], pass_fds=[w], stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            display = ":" + f.readline().strip()
    cmd = [program, "--root"] + args
    saver = subprocess.Popen(cmd, env=dict(os.environ, DISPLAY=display),
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        saver.wait(timeout=1.5)
    except subprocess.TimeoutExpired:
        saver.send_signal(signal.SIGTERM)
    try:
        status = saver.wait(timeout=60)
    except subprocess.TimeoutExpired:
        saver.kill()
        status = "none"
    if status != 0:
        failures.append("%s: status %s: %s" % (" ".join(cmd), status, saver.stderr.read().strip()))


for toy in ["vorn", "idler", "curlicue", "fizz", "yoyo"]:
    path = "%s/packaging/xscreensaver/%s.xml" % (src, toy)
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        failures.append("%s: %s" % (path, e))
        continue
    if root.tag != "screensaver" or root.get("name") != toy or not root.get("_label"):
        failures.append("%s: not a screensaver named %s with a label" % (path, toy))
    commands = [c.get("arg") for c in root.findall("command")]
    if commands != ["--root"]:
        failures.append("%s: command args %s, not --root" % (path, commands))
    description = root.findtext("_description") or ""
    if len(description.split()) < 10:
        failures.append("%s: no description" % path)
    # The frame-rate controls every toy shares, as xscreensaver's own hacks offer them.
    if not any(n.tag == "boolean" and n.get("arg-set") == "--fps" for n in root):
        failures.append("%s: no Show frame rate (--fps)" % path)
    if not any(n.tag == "number" and n.get("arg") == "--max-fps %" for n in root):
        failures.append("%s: no frame-rate limit (--max-fps)" % path)
    ids = [n.get("id") for n in root if n.get("id")]
    if len(ids) != len(set(ids)):
        failures.append("%s: ids repeat: %s" % (path, ids))
    runs = [[]]
    for node in root:
        runs += [a for a in option_args(node) if a]
    program = "%s/%s/%s" % (build, toy, toy)
    for args in runs:
        if "--fps" in args or "--max-fps" in args:
            # The frame-rate controls belong to a shown picture: run as xscreensaver runs it.
            run_on_root(program, args)
            continue
        cmd = [program, "--headless", "--frames", "3", "--size", "160x120"] + args
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            failures.append("%s: status %d: %s" % (" ".join(cmd[0:1] + args), r.returncode,
                                                   r.stderr.strip()))
    print("%s: %d runs" % (toy, len(runs)))

if xvfb:
    xvfb.terminate()
    xvfb.wait()
for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
