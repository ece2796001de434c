#!/usr/bin/env python3
"""Start-up benchmark: exec to the first frame with content of `vorbel` and of the reference Qt Quick program
(one QQuickView, Material style, a rectangle and a label), started the same way, in pairs.

Each run starts both programs three times on a home folder of their own: first on an empty one, then twice
more on the same folder. The second start finds the caches the first one wrote; the third shows the steady
state, since Mesa's software renderer finds some of its compiled shaders only from the third start on (it
stores them under keys that depend on which shaders it compiled and which it read from its cache). Prints
every run and the medians, with the ratio of each pair.

    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORBEL_TESTS=OFF
    cmake --build build-release --target vorbel app app_assets startup_reference
    xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp -noreset" dbus-run-session -- \\
        python3 host/linux/benchmarks/startup_bench.py build-release --runs 9
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARK = b"first content frame"


def first_frame_ms(command, home, settle):
    """Milliseconds from exec to the program's first content frame; the program is ended afterwards."""
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "CORVANE_TEST_DPI": "96",
        "QT_LOGGING_RULES": "corvane.engine.frames.debug=true",
    })
    env.pop("QT_QPA_PLATFORM", None)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               cwd=os.path.dirname(command[0]))
    elapsed = None
    deadline = start + 60
    for line in process.stderr:
        if MARK in line:
            elapsed = (time.monotonic() - start) * 1000
            break
        if time.monotonic() > deadline:
            break
    # The caches of a first start (shaders, the program's own files) are written while it runs on.
    time.sleep(settle)
    process.send_signal(signal.SIGTERM)
    try:
        process.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
    if elapsed is None:
        sys.exit(f"{command[0]} drew no content frame")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="a Release build folder")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=1.5, help="seconds each start runs on after its frame")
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

    starts = ("first", "second", "third")
    figures = {(name, start): [] for name in programs for start in starts}
    for run in range(args.runs + 1):  # the first run warms the disk cache and is not counted
        row = []
        for name, command in programs.items():
            home = tempfile.mkdtemp(prefix=f"startup-{name}-")
            try:
                for start in starts:
                    ms = first_frame_ms(command, home, args.settle)
                    if run > 0:
                        figures[(name, start)].append(ms)
                    row.append(f"{name} {start} {ms:6.0f} ms")
            finally:
                shutil.rmtree(home, ignore_errors=True)
        print(("warm-up: " if run == 0 else f"run {run}: ") + ", ".join(row), flush=True)

    print(f"\nexec to the first content frame, medians of {args.runs} paired runs:")
    print("| start | vorbel | reference | ratio (median of pairs) |")
    print("|---|---|---|---|")
    labels = ("empty home folder", "second start (caches exist)", "third start (steady state)")
    for start, label in zip(starts, labels):
        ours, reference = figures[("vorbel", start)], figures[("reference", start)]
        ratios = [a / b for a, b in zip(ours, reference)]
        print(f"| {label} | {statistics.median(ours):.0f} ms | {statistics.median(reference):.0f} ms "
              f"| {statistics.median(ratios):.2f} (range {min(ratios):.2f}-{max(ratios):.2f}) |")


if __name__ == "__main__":
    main()
