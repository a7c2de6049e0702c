#!/usr/bin/env python3
"""screensaver_entry_test.py ROOT ENTRY...: runs each screensaver desktop entry's command the
way the MATE and Xfce screensavers do: the Exec line as it stands, its program taken from the
staged ROOT, on a private Xvfb with XSCREENSAVER_WINDOW naming a window of the host's. The
command must draw a picture into that window (more than one colour) and end with status 0 on
SIGTERM, as the hosts stop it."""
import ctypes
import os
import shlex
import signal
import subprocess
import sys
import time

root, entries = sys.argv[1], sys.argv[2:]
failures = []

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
W, H = 320, 240


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "640x480x24",
                             "-nolisten", "tcp"], pass_fds=[w], stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def colours(dpy, win):
    image = x11.XGetImage(dpy, win, 0, 0, W, H, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return 0
    return len({x11.XGetPixel(image, x, y) for y in range(0, H, 2) for x in range(0, W, 2)})


def exec_line(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Exec="):
                return shlex.split(line[5:].strip())
    return None


xvfb, display = start_xvfb()
try:
    dpy = x11.XOpenDisplay(display.encode())
    for entry in entries:
        name = os.path.basename(entry)
        argv = exec_line(entry)
        if not argv or not argv[0].startswith("/"):
            failures.append("%s: no Exec line with a full path: %s" % (name, argv))
            continue
        argv[0] = root + argv[0]
        win = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 10, 10, W, H, 0, 0, 0)
        x11.XMapWindow(dpy, win)
        x11.XSync(dpy, 0)
        env = dict(os.environ, DISPLAY=display, XSCREENSAVER_WINDOW=str(win))
        saver = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
        drawn = 0
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and saver.poll() is None:
            drawn = colours(dpy, win)
            if drawn > 1:
                break
            time.sleep(0.2)
        if saver.poll() is not None:
            failures.append("%s: %s ended early with status %d: %s"
                            % (name, argv, saver.returncode, saver.stderr.read()))
            continue
        saver.send_signal(signal.SIGTERM)
        try:
            status = saver.wait(timeout=30)
        except subprocess.TimeoutExpired:
            saver.kill()
            status = "none (killed)"
        if drawn <= 1:
            failures.append("%s: nothing drawn into the host's window" % name)
        if status != 0:
            failures.append("%s: status %s after SIGTERM: %s" % (name, status, saver.stderr.read()))
        print("%s: %d colours in the host's window, status %s" % (name, drawn, status))
    x11.XCloseDisplay(dpy)
finally:
    xvfb.terminate()
    xvfb.wait()

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
