#!/usr/bin/python3
"""A long session in the window and its resident memory: tarsin opens a
package (the 1,000-page book with its side pane, split and zoom stored, as
window_state_book.py leaves it) under the X server it is started in, and
for MINUTES the keys of a person at work go to it, cycle after cycle:
a sentence typed and Return, the pages turned down and back, the other
pane taken with F6, the find strip opened and dismissed, and the typing
undone again, so that the undo history is the same at the end of every
cycle. The resident size of the process and its children is read every
five seconds. What it prints: the size after the first cycle, at the end,
the largest, and the growth a minute from the second minute on (a line
fitted through the samples), which is what a leak shows as.

The peer in the same run, when a DOCX of the same book is given: the
office suite's headless conversion of it to its own format, its peak
resident size as /usr/bin/time reads it.

Usage (under scripts/run-under-xvfb.sh):
  window_memory_session.py TARSIN PACKAGE MINUTES [DOCX]
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_open_screen import descendants, resident_kib  # noqa: E402

SENTENCE = "Words typed in a long session "


def resident_mib(root):
    return resident_kib(descendants(root)) / 1024


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def main_window(pid, limit=120):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    raise SystemExit("error=no window")


def one_cycle(window):
    keys = lambda *k: xdotool("key", "--window", window, "--delay", "15", *k)  # noqa: E731
    xdotool("type", "--window", window, "--delay", "15", SENTENCE)
    keys("Return")
    keys(*["Next"] * 3)
    keys(*["Prior"] * 3)
    keys("F6")
    keys("F6")
    keys("ctrl+f")
    time.sleep(0.3)
    keys("Escape")
    # Back to the state before the cycle: what was typed is undone.
    keys(*["ctrl+z"] * (len(SENTENCE.split()) + 2))


def fitted_slope(samples):
    """MiB a minute of a least-squares line through (seconds, MiB)."""
    n = len(samples)
    if n < 2:
        return 0.0
    mx = sum(t for t, _ in samples) / n
    my = sum(m for _, m in samples) / n
    sxx = sum((t - mx) ** 2 for t, _ in samples)
    return 60 * sum((t - mx) * (m - my) for t, m in samples) / sxx if sxx else 0.0


def office_peak_mib(docx):
    with tempfile.TemporaryDirectory() as folder:
        profile = "-env:UserInstallation=file://" + os.path.join(folder, "profile")
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "soffice", profile, "--headless", "--convert-to", "odt",
                                 "--outdir", folder, docx], capture_output=True, text=True)
        return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__)
    tarsin, package, minutes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    process = subprocess.Popen([tarsin, package], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        window = main_window(process.pid)
        time.sleep(3)
        start = time.monotonic()
        samples, cycles, last_sample = [], 0, -5.0
        first_cycle = None
        while time.monotonic() - start < minutes * 60 and process.poll() is None:
            one_cycle(window)
            cycles += 1
            now = time.monotonic() - start
            if first_cycle is None:
                first_cycle = resident_mib(process.pid)
            if now - last_sample >= 5:
                samples.append((now, resident_mib(process.pid)))
                last_sample = now
        if process.poll() is not None:
            raise SystemExit(f"error=the program ended after {cycles} cycles")
        later = [s for s in samples if s[0] >= 60]
        print(f"cycles={cycles} first_cycle_mib={first_cycle:.1f} end_mib={samples[-1][1]:.1f} "
              f"peak_mib={max(m for _, m in samples):.1f} growth_mib_per_minute={fitted_slope(later):.2f}")
    finally:
        for pid in descendants(process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        process.wait()
    if len(sys.argv) == 5:
        print(f"office_conversion_peak_mib={office_peak_mib(sys.argv[4]):.1f}")


if __name__ == "__main__":
    main()
