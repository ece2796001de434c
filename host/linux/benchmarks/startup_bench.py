#!/usr/bin/env python3
"""Start-up benchmark: `vorbel` against the reference Qt Quick program (one QQuickView, Material style, a
rectangle and a label, in a window of the same place and size), started the same way, runs alternated.

The time of a start is from exec to the first frame with content on the screen, read from the screen's
pixels: the window's area is read over and over, and the first reading that is neither the screen as it
was before the start nor one flat colour (a window mapped but not drawn yet, a blank frame) ends it. A flat
reading that is not the screen before the start is counted as a blank frame shown before the content.

Each run starts both programs (in turn, the one that goes first alternating) three times on a home folder of
their own: on an empty one, then twice more on the same folder (the third start is the steady state: Mesa's
software renderer finds some of its compiled shaders in its cache only from the third start on). Then
`vorbel` starts signed in on a folder holding 50,000 saved workouts and on one holding 100, alternated: such
a start draws the sign-in screen for a moment before home, so it ends at home's first frame with its list
drawn, which the program writes to its log ("[HomePage] The last workouts are on screen", stamped by the
message pattern with the monotonic clock this script reads too); its first content frame is kept beside it.
The CPU time a program has used by its end of the start is read too: on a loaded machine the wall time
follows the CPU work a start needs. Each start runs on for a few seconds; its resident memory (RSS and PSS)
is read then, and the window is closed as a user closes it (WM_DELETE_WINDOW) and the time until the process
has ended is taken, with a blocking wait on the process (a pidfd), not a poll.

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORBEL_TESTS=OFF
    cmake --build build-rel --target vorbel app app_assets startup_reference startup_history
    xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp -noreset" dbus-run-session -- \\
        python3 host/linux/benchmarks/startup_bench.py build-rel --runs 9
"""
import argparse
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The window's place and size, the program's at 96 dpi (CORVANE_TEST_DPI) and the reference's.
WINDOW = (10, 10, 1280, 720)
# The log line of home's first frame with its list, and the pattern that stamps each line with the seconds
# of CLOCK_MONOTONIC (Qt's "boot" time), which time.monotonic() reads.
HOME_SHOWN = "[HomePage] The last workouts are on screen"
STAMPED = "%{time boot} %{message}"


class Screen:
    """The X display, through Xlib: reads the window's area and closes a program's window."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(Screen.XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(Screen.XImage)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(Screen.ClientMessage)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the X display")
        self.root = x.XDefaultRootWindow(self.display)
        self.atoms = {name: x.XInternAtom(self.display, name, 0)
                      for name in (b"_NET_WM_PID", b"WM_PROTOCOLS", b"WM_DELETE_WINDOW", b"CARDINAL")}

    def grab(self):
        """The pixels of the window's area, as bytes."""
        left, top, width, height = WINDOW
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            sys.exit("cannot read the screen")
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x.XDestroyImage(image)
        return pixels

    def window_of(self, pid):
        """The top-level window of the process `pid` (by _NET_WM_PID), or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XSync(self.display, 0)
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            items, after, value = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            status = self.x.XGetWindowProperty(self.display, children[i], self.atoms[b"_NET_WM_PID"], 0, 1, 0,
                                               self.atoms[b"CARDINAL"], ctypes.byref(kind), ctypes.byref(fmt),
                                               ctypes.byref(items), ctypes.byref(after), ctypes.byref(value))
            if status == 0 and value.value:
                if items.value == 1 and ctypes.cast(value, ctypes.POINTER(ctypes.c_ulong))[0] == pid:
                    found = children[i]
                self.x.XFree(value)
            if found:
                break
        if children:
            self.x.XFree(children)
        return found

    def close(self, window):
        """Asks the window to close, as a window manager does when its close button is pressed."""
        event = Screen.ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = self.atoms[b"WM_PROTOCOLS"]
        event.format = 32
        event.data[0] = self.atoms[b"WM_DELETE_WINDOW"]
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)


def flat(pixels):
    return pixels.count(pixels[:4]) == len(pixels) // 4


def cpu_ms(pid):
    """User and system CPU time the process (all its threads) has used, in ms."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def memory_mb(pid):
    """Resident memory (RSS, PSS) of the process, in MB."""
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, rest = line.partition(":")
            if name in ("Rss", "Pss"):
                figures[name] = int(rest.split()[0]) / 1024
    return figures["Rss"], figures["Pss"]


def environment(home):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "CORVANE_TEST_DPI": "96",
    })
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("QT_LOGGING_RULES", None)
    return env


class HomeWatch:
    """Reads a program's log as it comes: the monotonic time of home's line, and the CPU time the program
    had used when it came. The rest of the log is read and dropped, so that the program never blocks on it."""

    def __init__(self, process):
        self.process = process
        self.at = None
        self.cpu = None
        self.seen = threading.Event()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for raw in self.process.stderr:
            line = raw.decode(errors="replace").rstrip("\n")
            if not self.seen.is_set() and line.endswith(HOME_SHOWN):
                self.cpu = cpu_ms(self.process.pid)
                self.at = float(line.split(maxsplit=1)[0])
                self.seen.set()
        self.seen.set()  # the log ended without the line


def end_of(process, timeout):
    """Waits for the process to end, blocked on its pidfd (woken at its exit, not at a polling step); False
    when it has not ended within `timeout` seconds."""
    handle = os.pidfd_open(process.pid)
    try:
        poller = select.poll()
        poller.register(handle, select.POLLIN)
        ended = bool(poller.poll(timeout * 1000))
    finally:
        os.close(handle)
    if ended:
        process.wait()  # reaps it at once
    return ended


def start(screen, command, home, settle, until_home=False):
    """One start: exec to the first content frame (ms), the CPU time used by then (ms), blank frames shown
    before it, RSS and PSS (MB) `settle` seconds after it, and the time from the close request to the
    process's end (ms). With `until_home`, also exec to home's first frame with its list ("home", ms) and
    the CPU time used by then ("home cpu"); the blank frames are those before that frame."""
    background = screen.grab()
    env = environment(home)
    if until_home:
        env.update({"QT_FORCE_STDERR_LOGGING": "1", "QT_MESSAGE_PATTERN": STAMPED})
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE if until_home else subprocess.DEVNULL,
                               cwd=os.path.dirname(command[0]))
    watch = HomeWatch(process) if until_home else None

    def fail(why):
        process.kill()
        process.wait()
        sys.exit(f"{command[0]} {why}")

    first_frame, blank, last_blank = None, 0, None
    while time.monotonic() < started + 60 and process.poll() is None:
        if first_frame is not None and (watch is None or watch.seen.is_set()):
            break
        pixels = screen.grab()
        if pixels == background:
            continue
        if flat(pixels):
            if pixels != last_blank:
                blank += 1
                last_blank = pixels
            continue
        if first_frame is None:
            first_frame = (time.monotonic() - started) * 1000
            cpu = cpu_ms(process.pid)
    if first_frame is None:
        fail("drew no content frame")
    result = {"frame": first_frame, "cpu": cpu, "blank": blank}
    if watch:
        if not watch.seen.wait(max(0.0, started + 60 - time.monotonic())) or watch.at is None:
            fail("wrote no line of home's list on screen")
        result.update({"home": (watch.at - started) * 1000, "home cpu": watch.cpu})
    time.sleep(settle)  # the caches of a first start are written meanwhile
    result["rss"], result["pss"] = memory_mb(process.pid)
    window = screen.window_of(process.pid)
    if window is None:
        fail("has no window to close")
    asked = time.monotonic()
    screen.close(window)
    if not end_of(process, 20):
        fail("did not end when its window was closed")
    result["close"] = (time.monotonic() - asked) * 1000
    if watch:
        watch.thread.join()
    return result


def history(build, home, count):
    """A home folder whose program data holds one signed-in account with `count` saved workouts."""
    env = environment(home)
    env["QT_QPA_PLATFORM"] = "offscreen"
    subprocess.run([os.path.join(build, "host", "linux", "benchmarks", "startup_history"), str(count)], env=env,
                   check=True)
    database = os.path.join(home, "data", "vorbel", "cloud.sqlite")
    return os.path.getsize(database) / 1e6


def row(label, ours, theirs, unit="ms"):
    ratios = [a / b for a, b in zip(ours, theirs)]
    print(f"| {label} | {statistics.median(ours):.0f} {unit} | {statistics.median(theirs):.0f} {unit} "
          f"| {statistics.median(ratios):.2f} (pairs {min(ratios):.2f}-{max(ratios):.2f}) |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="a Release build folder")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=3.0, help="seconds each start runs on after its frame")
    parser.add_argument("--workouts", type=int, default=50000, help="the saved workouts of the large history")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs an X display (run it under xvfb-run)")
    build = os.path.abspath(args.build)
    programs = {
        "vorbel": [os.path.join(build, "bundle", "vorbel")],
        "reference": [os.path.join(build, "host", "linux", "benchmarks", "startup_reference")],
    }
    for command in programs.values():
        if not os.access(command[0], os.X_OK):
            sys.exit(f"not built: {command[0]}")
    screen = Screen()
    print(f"load average at the start: {' '.join(f'{v:.1f}' for v in os.getloadavg())} on {os.cpu_count()} cores")

    starts = ("first", "second", "third")
    figures = {}
    for run in range(args.runs + 1):  # the first run warms the disk cache and is not counted
        order = list(programs) if run % 2 == 0 else list(reversed(list(programs)))
        line = []
        for name in order:
            home = tempfile.mkdtemp(prefix=f"startup-{name}-")
            try:
                for which in starts:
                    result = start(screen, programs[name], home, args.settle)
                    if run > 0:
                        for key, value in result.items():
                            figures.setdefault((name, which, key), []).append(value)
                    line.append(f"{name} {which} {result['frame']:5.0f} ms")
            finally:
                shutil.rmtree(home, ignore_errors=True)
        print(("warm-up: " if run == 0 else f"run {run}: ") + ", ".join(line), flush=True)

    homes = {count: tempfile.mkdtemp(prefix=f"startup-history-{count}-") for count in (args.workouts, 100)}
    try:
        for count, home in homes.items():
            print(f"{count} saved workouts: a database of {history(build, home, count):.1f} MB", flush=True)
        for run in range(args.runs + 1):
            order = list(homes) if run % 2 == 0 else list(reversed(list(homes)))
            line = []
            for count in order:
                result = start(screen, programs["vorbel"], homes[count], args.settle, until_home=True)
                if run > 0:
                    for key, value in result.items():
                        figures.setdefault((count, "signed in", key), []).append(value)
                line.append(f"{count} workouts {result['home']:5.0f} ms (first content {result['frame']:4.0f} ms)")
            print(("warm-up: " if run == 0 else f"run {run}: ") + ", ".join(line), flush=True)
    finally:
        for home in homes.values():
            shutil.rmtree(home, ignore_errors=True)

    def of(name, which, key):
        return figures[(name, which, key)]

    print(f"\nload average at the end: {' '.join(f'{v:.1f}' for v in os.getloadavg())} on {os.cpu_count()} cores")
    print(f"medians of {args.runs} alternated runs; the ratio is the median of the runs' own ratios")
    print("| measure | vorbel | reference | ratio |")
    print("|---|---|---|---|")
    row("exec → first content frame, empty home", of("vorbel", "first", "frame"), of("reference", "first", "frame"))
    row("the same, second start", of("vorbel", "second", "frame"), of("reference", "second", "frame"))
    row("the same, warm home (third start)", of("vorbel", "third", "frame"), of("reference", "third", "frame"))
    row(f"signed-in start to home's first frame with its list, {args.workouts} saved workouts against 100",
        of(args.workouts, "signed in", "home"), of(100, "signed in", "home"))
    row("the same to the first content frame (the sign-in screen, shown before home)",
        of(args.workouts, "signed in", "frame"), of(100, "signed in", "frame"))
    row("CPU time (user + system) to the first content frame, empty home", of("vorbel", "first", "cpu"),
        of("reference", "first", "cpu"))
    row("the same, warm home", of("vorbel", "third", "cpu"), of("reference", "third", "cpu"))
    row(f"the same, signed in, to home's list, {args.workouts} saved workouts against 100",
        of(args.workouts, "signed in", "home cpu"), of(100, "signed in", "home cpu"))
    row(f"RSS {args.settle:g} s after the first frame, warm home", of("vorbel", "third", "rss"),
        of("reference", "third", "rss"), "MB")
    row(f"PSS {args.settle:g} s after the first frame, warm home", of("vorbel", "third", "pss"),
        of("reference", "third", "pss"), "MB")
    closes = [c for key, values in figures.items() if key[0] != "reference" and key[2] == "close" for c in values]
    reference_closes = [c for key, values in figures.items() if key[0] == "reference" and key[2] == "close"
                        for c in values]
    print(f"| window closed → process ended (every start) | {statistics.median(closes):.0f} ms, "
          f"at most {max(closes):.0f} ms | {statistics.median(reference_closes):.0f} ms, "
          f"at most {max(reference_closes):.0f} ms | — |")
    blanks = sum(sum(values) for key, values in figures.items() if key[0] != "reference" and key[2] == "blank")
    reference_blanks = sum(sum(values) for key, values in figures.items()
                           if key[0] == "reference" and key[2] == "blank")
    print(f"| blank frames shown before the content (every start) | {blanks} | {reference_blanks} | — |")


if __name__ == "__main__":
    main()
