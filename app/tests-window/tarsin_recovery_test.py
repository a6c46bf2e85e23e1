#!/usr/bin/python3
"""Unsaved work after the program ended without a word, under a real X
server with a window manager (openbox), as a person meets it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The copy of unsaved changes is kept every second here
(the interval is a minute by default; the environment shortens it). Each
session types into a document, ends the program one way, starts it again
with no document and answers the offer that comes before anything else by
keys: after kill -9 an untitled import is recovered, typed on and saved
where the person says; after SIGTERM a package's copy is kept for later
(Escape), offered again and discarded; after the X server itself was killed
(a private one, started by the test, stands for a power cut of the
display) a package is recovered into its own file, which Control+S writes.
"""
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text, wait_for  # noqa: E402


def readable_text(path):
    """The main text of a package, or None while it is being replaced."""
    try:
        return main_text(path)
    except (OSError, KeyError, zipfile.BadZipFile, ValueError, SyntaxError):
        return None


class RecoveryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wm = window.start_window_manager()

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()
        cls.wm.wait()

    def setUp(self):
        self.dir = window.tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.data = os.path.join(self.dir, "data")
        self.processes = []
        self.saved_environment = dict(os.environ)
        os.environ["XDG_DATA_HOME"] = self.data
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "1"

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.dir)

    # ---- fixtures and steps ----

    def fixture(self, kind):
        source = {"package": "extensions/sample/tests/PlainSample.tarsin", "rtf": "exchange-programs/tests/fixtures/notes.rtf"}[kind]
        path = os.path.join(self.dir, os.path.basename(source))
        shutil.copy(os.path.join(window.SOURCE, source), path)
        return path

    def start(self, path):
        run = window.Tarsin(path, self.home)
        self.processes.append(run.process)
        return run

    def start_to_offer(self):
        """A start with no document: the offer is the first window shown."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(self.home))
        process = subprocess.Popen([window.TARSIN], env=env)
        self.processes.append(process)
        offer = wait_for(lambda: window.program_windows(process.pid), what="the offer of the kept copy")[0]
        # Nothing else came with it: no page is drawn behind it.
        time.sleep(0.5)
        self.assertEqual(window.program_windows(process.pid), [offer], "a window came before the offer")
        window.xdotool("windowfocus", "--sync", offer)
        return process, offer

    def answer(self, process, offer, key):
        window.xdotool("windowfocus", "--sync", offer)
        window.xdotool("key", "--clearmodifiers", key)
        wait_for(lambda: offer not in window.program_windows(process.pid), what="the offer to go")

    def document_window(self, process):
        """The window that shows pages once the offer is answered."""
        run = window.Tarsin.__new__(window.Tarsin)
        run.process = process
        run.data_home = self.data
        run.window = wait_for(lambda: window.program_windows(process.pid), what="the recovered document's window")[-1]
        window.xdotool("windowfocus", "--sync", run.window)
        run.wait_until_still()
        return run

    def type(self, run, text):
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("type", "--delay", "40", text)
        run.wait_until_still()

    def kept(self, text, file=""):
        """The kept copy of the document (untitled: file empty) once it holds the text."""
        def found():
            for path, info in window.kept_copies(self.data):
                if info.get("file", "") == file and (readable_text(path) or "").startswith(text):
                    return path
            return None
        try:
            return wait_for(found, what=f"a kept copy holding {text!r}")
        except AssertionError:
            print("kept:", [(p, (readable_text(p) or "")[:40], i) for p, i in window.kept_copies(self.data)],
                  file=sys.stderr)
            raise

    def quit(self, process, window_id):
        window.xdotool("windowfocus", "--sync", window_id)
        window.xdotool("key", "--clearmodifiers", "ctrl+q")
        self.assertEqual(process.wait(timeout=window.PATIENCE), 0, "the program did not end cleanly")

    # ---- sessions ----

    def test_an_untitled_import_killed_is_offered_recovered_typed_on_and_saved(self):
        rtf = self.fixture("rtf")
        with open(rtf, "rb") as f:
            rtf_bytes = f.read()
        run = self.start(rtf)
        self.type(run, "Kept")
        copy = self.kept("Kept")
        run.process.send_signal(signal.SIGKILL)
        self.assertEqual(run.process.wait(timeout=window.PATIENCE), -signal.SIGKILL)
        self.assertTrue(os.path.exists(copy), "the kill took the copy")

        process, offer = self.start_to_offer()
        self.answer(process, offer, "Return")   # Recover, the default
        recovered = self.document_window(process)
        self.assertEqual(window.xdotool("getwindowname", recovered.window).strip(), "Untitled")
        # The work is there to type on, the caret where it was, and the copy
        # follows it.
        self.type(recovered, "More")
        self.kept("KeptMore")
        # Saved where the person says, the copy has done its work.
        saved = os.path.join(self.dir, "Recovered.tarsin")
        window.xdotool("key", "--clearmodifiers", "ctrl+s")
        panel = wait_for(lambda: [w for w in window.program_windows(process.pid) if w != recovered.window],
                         what="the save panel")[0]
        window.xdotool("windowfocus", "--sync", panel)
        window.xdotool("key", "ctrl+a")
        window.xdotool("type", "--delay", "40", saved)
        window.xdotool("key", "Return")
        wait_for(lambda: (readable_text(saved) or "").startswith("KeptMore"), what="the recovered document saved")
        wait_for(lambda: window.kept_copies(self.data) == [], what="the copy to go after the save")
        with open(rtf, "rb") as f:
            self.assertEqual(f.read(), rtf_bytes, "the imported file changed")
        self.quit(process, recovered.window)
        # Nothing is offered at the next start: the welcome window comes.
        again = self.start_to_offer()[0]
        self.assertEqual(window.kept_copies(self.data), [])
        again.kill()
        again.wait()

    def test_a_copy_kept_at_sigterm_waits_for_later_and_then_is_discarded(self):
        package = self.fixture("package")
        run = self.start(package)
        self.type(run, "Ended")
        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.process.wait(timeout=window.PATIENCE), 0)
        copy = self.kept("Ended", file=package)

        # Escape: Later. The copy stays, and no document opens.
        process, offer = self.start_to_offer()
        self.answer(process, offer, "Escape")
        wait_for(lambda: window.program_windows(process.pid), what="the welcome window")
        self.assertTrue(os.path.exists(copy), "Later lost the copy")
        process.kill()
        process.wait()

        # Offered again; Discard deletes it, and the package stays as the
        # session's end left it.
        process, offer = self.start_to_offer()
        self.answer(process, offer, "alt+d")
        wait_for(lambda: window.program_windows(process.pid), what="the welcome window")
        self.assertEqual(window.kept_copies(self.data), [], "Discard left the copy")
        self.assertTrue(main_text(package).startswith("Ended"))
        process.kill()
        process.wait()

    def test_a_package_whose_display_was_lost_is_recovered_into_its_own_file(self):
        package = self.fixture("package")
        original = main_text(package)
        # A display of the test's own, killed as a power cut would end it.
        # The server picks a free display and tells its number.
        read, write = os.pipe()
        lost = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write,))
        self.processes.append(lost)
        os.close(write)
        with os.fdopen(read) as told:
            number = told.readline().strip()
        self.assertTrue(number, "the display of the test's own did not start")
        shown = dict(os.environ, DISPLAY=f":{number}")
        wait_for(lambda: subprocess.run(["xdpyinfo"], env=shown, capture_output=True).returncode == 0,
                 what="the display of the test's own")
        env = dict(shown, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(self.home))
        process = subprocess.Popen([window.TARSIN, package], env=env)
        self.processes.append(process)

        # The document's window, not a palette's: without a window manager
        # nothing moves the keyboard from a palette shown first, and words
        # typed there never reach the text.
        shown_window = wait_for(lambda: window.program_windows(process.pid, env=shown),
                                what="the document's window on the lost display")[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", shown_window], env=shown, check=True)
        window.wait_for_keyboard(shown_window, "the keyboard in the document's window", env=shown)
        subprocess.run(["xdotool", "type", "--delay", "40", "Lost"], env=shown, check=True)
        copy = wait_for(lambda: next((p for p, info in window.kept_copies(self.data)
                                      if "Lost" in (readable_text(p) or "")), None),
                        what="the typed word in the kept copy")
        typed = readable_text(copy)
        lost.kill()
        lost.wait()
        self.assertNotEqual(process.wait(timeout=window.PATIENCE), 0, "the program ended as if nothing happened")
        self.assertEqual(readable_text(copy), typed)

        process, offer = self.start_to_offer()
        self.answer(process, offer, "alt+r")
        recovered = self.document_window(process)
        self.assertEqual(window.xdotool("getwindowname", recovered.window).strip(), os.path.basename(package))
        window.save_by_key(recovered, package)
        wait_for(lambda: readable_text(package) == typed, what="the recovered work in the package")
        self.assertNotEqual(typed, original)
        wait_for(lambda: window.kept_copies(self.data) == [], what="the copy to go after the save")
        self.quit(process, recovered.window)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
