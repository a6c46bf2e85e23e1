#!/usr/bin/python3
"""A person's Save does not hold the window: keys typed while the package
is being written reach the text at once, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-make-book. The session
opens a book of a hundred pages (whose write lasts long enough to be
caught even in an optimised build), types, presses
Control+S and, the moment the program's writer (a process of its own, a
copy of the program) appears, stops that writer with SIGSTOP: the file
cannot change while it stands still, so whatever the window does then, it
does during the save. Keys typed at once must reach the screen meanwhile;
let go, the writer leaves the package with the text of the moment of
Control+S, and the later keys stay unsaved: Control+W asks about them, and
Save writes them too. The program kills a writer that stands still for two
seconds (TARSIN_WRITER_STALL_SECONDS, held long here while the writer is
meant to be stopped) and then writes the Save itself: a writer stopped and
never let go still leaves the Save done, and nothing left to ask at close.
"""
import os
import signal
import subprocess
import sys
import time
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text  # noqa: E402
from tarsin_long_book_test import book_json  # noqa: E402

MAKE_BOOK = None

SAVED = "Saved "
LATER = "Later"


def children(pid):
    """The processes the program forked itself (their program is its own),
    not the ones it started for other programs."""
    own = os.readlink(f"/proc/{pid}/exe")
    found = set()
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                for child in f.read().split():
                    try:
                        if os.readlink(f"/proc/{child}/exe") == own:
                            found.add(int(child))
                    except OSError:
                        pass  # ended meanwhile
        except OSError:
            pass
    return found


def wait_for(condition, timeout=window.PATIENCE, what="the condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


class SaveHoldTest(window.ManagedWindowTest):
    def stopped_writer(self, run, path, before, others):
        """Control+S, then the writer stopped as soon as it shows; None when
        the file was written before the writer could be caught."""
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+s")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            for writer in children(run.process.pid) - others:
                try:
                    os.kill(writer, signal.SIGSTOP)
                except ProcessLookupError:
                    continue
                if os.stat(path).st_mtime_ns != before:
                    # Stopped after its file was in place: a write done.
                    os.kill(writer, signal.SIGCONT)
                    return None
                return writer
            if os.stat(path).st_mtime_ns != before:
                return None
            time.sleep(0.001)
        raise AssertionError("Save wrote nothing and started no writer")

    def saving_with_a_stopped_writer(self, stall_seconds):
        """The book opened with the writer's watchdog at stall_seconds (None:
        the program's own), typed into and saved until its writer is caught
        and stopped: the run, the package's path, its text before, the text
        typed, the file's time before the stopped Save and the writer."""
        source = os.path.join(self.dir, "book.json")
        with open(source, "w", encoding="utf-8") as f:
            f.write(book_json(100))
        path = os.path.join(self.dir, "Held.tarsin")
        subprocess.run([MAKE_BOOK, source, path], check=True, capture_output=True, timeout=120)
        original = main_text(path)
        own = os.environ.pop("TARSIN_WRITER_STALL_SECONDS", None)
        if stall_seconds:
            os.environ["TARSIN_WRITER_STALL_SECONDS"] = str(stall_seconds)
        try:
            run = window.Tarsin(path, os.path.join(self.dir, "home"))
        finally:
            os.environ.pop("TARSIN_WRITER_STALL_SECONDS", None)
            if own is not None:
                os.environ["TARSIN_WRITER_STALL_SECONDS"] = own
        self.addCleanup(run.close)
        others = children(run.process.pid)
        typed = ""
        writer = None
        # A small document's writer may be done before it is caught: the
        # person types and saves again.
        for _ in range(8):
            window.xdotool("windowfocus", "--sync", run.window)
            window.xdotool("type", "--delay", "40", SAVED)
            typed += SAVED
            run.wait_until_still()
            before = os.stat(path).st_mtime_ns
            writer = self.stopped_writer(run, path, before, others)
            if writer:
                break
            wait_for(lambda: os.stat(path).st_mtime_ns != before, what="the save")
            self.assertEqual(main_text(path), typed + original)
        self.assertIsNotNone(writer, "no writer process: the Save ran on the main loop")
        return run, path, original, typed, before, writer

    def test_keys_typed_during_a_save_reach_the_text_and_stay_unsaved(self):
        run, path, original, typed, before, writer = self.saving_with_a_stopped_writer(3600)
        try:
            shot = run.wait_until_still()
            window.xdotool("type", "--delay", "16", LATER)
            # Every key reaches the screen while the writer stands still.
            def text_changed():
                changed = ImageChops.difference(window.screenshot(), shot).getbbox()
                return changed is not None and not window.is_caret_box(changed)   # the caret blinks
            wait_for(text_changed, what="the keys typed during the save to show")
            run.wait_until_still()
            self.assertEqual(os.stat(path).st_mtime_ns, before, "the file changed while its writer stood still")
        finally:
            os.kill(writer, signal.SIGCONT)
        wait_for(lambda: os.stat(path).st_mtime_ns != before, what="the stopped save to end")
        wait_for(lambda: writer not in children(run.process.pid), what="the writer to end")
        self.assertEqual(main_text(path), typed + original, "the file is not the text of the moment of Control+S")

        # The later keys are unsaved: closing asks, and Save writes them.
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+w")
        wait_for(lambda: [w for w in window.program_windows(run.process.pid) if w != run.window],
                 what="the question about unsaved changes")
        # Return answers it once it has drawn its buttons.
        window.still_region((0, 0) + window.screenshot().size)
        question = [w for w in window.program_windows(run.process.pid) if w != run.window]
        self.assertTrue(question, "no question about the keys typed during the save")
        window.xdotool("windowfocus", "--sync", question[0])
        window.xdotool("key", "Return")
        self.assertEqual(run.process.wait(timeout=window.PATIENCE), 0, "the program did not end cleanly")
        self.assertEqual(main_text(path), typed + LATER + original, "a key typed during the save was lost")

    def test_a_save_whose_writer_never_goes_on_is_written_all_the_same(self):
        run, path, original, typed, before, writer = self.saving_with_a_stopped_writer(None)
        # Not let go: the program kills it and writes the Save itself.
        wait_for(lambda: writer not in children(run.process.pid), what="the stopped writer to be killed")
        wait_for(lambda: os.stat(path).st_mtime_ns != before, what="the Save written without its writer")
        run.wait_until_still()
        self.assertEqual(main_text(path), typed + original, "the file is not the text of the moment of Control+S")
        # Saved: closing asks nothing, and no alert stood in the way.
        self.assertEqual(window.program_windows(run.process.pid), [run.window], "an alert or question showed")
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+w")
        self.assertEqual(run.process.wait(timeout=window.PATIENCE), 0, "closing asked about the saved document, or failed")
        self.assertEqual(main_text(path), typed + original)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, MAKE_BOOK = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
