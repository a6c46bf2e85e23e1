#!/usr/bin/python3
"""Keys typed at full speed right after a key that opened a window, under
openbox: Control+N makes a new document and its words go in at once, Save
As opens the save panel and a whole path goes in at once, with no pause
between keys. Each round's file must carry the exact name typed and the
exact words, the letters of the keys that opened the windows (n, s) among
them: a key whose release was lost stays held down at the server, and its
next press would never come.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text, program_windows, wait_for, xdotool  # noqa: E402

ROUNDS = 8


def packages(folder):
    """The packages in the folder and its folders by their paths in it (a
    write's temporary file is not one)."""
    return {os.path.relpath(os.path.join(at, name), folder) for at, _, names in os.walk(folder) for name in names
            if name.endswith(".tarsin") and not name.startswith(".")}


class FastKeysTest(window.ManagedWindowTest, window.SampleWindowTest):

    def new_windows(self, before):
        return [w for w in program_windows(self.run_.process.pid) if w not in before]

    def test_paths_typed_at_full_speed_into_the_save_panel_name_each_file_exactly(self):
        sample = self.run_.window
        files = packages(self.dir)
        for i in range(ROUNDS):
            self.run_.window = sample
            before = set(program_windows(self.run_.process.pid))
            self.run_.key("ctrl+n")
            made = wait_for(lambda: self.new_windows(before), "the new document's window")[-1]
            self.run_.window = made
            window.wait_for_keyboard(made, "the keyboard in the new document")
            words = f"nine notes {i} sent"
            xdotool("type", "--delay", "0", words)

            before = set(program_windows(self.run_.process.pid))
            self.run_.key("ctrl+shift+s")
            panel = wait_for(lambda: self.new_windows(before), "the save panel")[-1]
            window.wait_for_keyboard(panel, "the keyboard in the save panel")
            # A folder the panel has not read yet, as a path typed anew names.
            folder = os.path.join(self.dir, f"round {i}")
            os.makedirs(os.path.join(folder, "drafts"))
            path = os.path.join(folder, f"Notes {i} saved.tarsin")
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "--delay", "0", path)
            xdotool("key", "--clearmodifiers", "Return")
            # The panel closes once it has a name it takes; the package it
            # writes is the round's one new package, by whatever name it got.
            wait_for(lambda: panel not in program_windows(self.run_.process.pid), "the save panel to close")
            saved = wait_for(lambda: packages(self.dir) - files, "a package saved")
            self.assertEqual(saved, {os.path.relpath(path, self.dir)}, f"round {i}")
            files |= saved
            self.assertEqual(wait_for(lambda: main_text(path).strip(), "the saved words"), words, f"round {i}")


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
