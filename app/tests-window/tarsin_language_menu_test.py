#!/usr/bin/python3
"""The text context menu's Language group as a person uses it, under
openbox: a right click into the sample's first line, the Language submenu
opened by keys and Hebrew taken by keys (its place in the submenu read over
the accessibility bus, as a screen reader reads it); the letters typed next
are saved in the package as text in Hebrew, and the text around them keeps
its language.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder; the accessibility bus comes as
in tarsin_accessibility_test.py.
"""
import os
import re
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

LANGUAGE = "Hebrew"
TYPED = "qqzx"


def languages_of(xml):
    """The package's text languages by reference: their names."""
    return dict(re.findall(r"<text-language ref='([^']*)'[^>]*\bname='([^']*)'", xml))


class LanguageMenuTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = window.sample_copy(self.dir, "Languages.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)
        self.addCleanup(self.run_.close)

    def test_hebrew_from_the_context_menu_is_the_language_of_the_letters_typed_next(self):
        window.click_first_line(self.run_)
        self.run_.wait_until_still()
        # The context menu's last items: Comment, Language, Marker,
        # Character Style, Paragraph Style; the first Up takes the last.
        # Right opens the Language submenu on its first item.
        before = set(window.shown_windows())
        # A pop-up is no child of the application for a reader: it is met
        # by its event.
        heard = bus.Heard("object:state-changed:showing")
        self.addCleanup(heard.close)
        menu = window.window_after(lambda: xdotool("click", "3"), "the context menu")
        xdotool("key", "Up", "Up", "Up", "Up", "Right")
        window.wait_for(lambda: set(window.shown_windows()) - before - {menu}, "the Language submenu")

        def names(node):
            try:
                return [node.getChildAtIndex(i).name for i in range(node.childCount)]
            except Exception:
                return []
        shown = heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None
                               and e.source.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)
                               and LANGUAGE in names(e.source))
        self.assertTrue(shown, f"no submenu with {LANGUAGE} showed")
        place = names(shown[-1].source).index(LANGUAGE)
        xdotool("key", *["Down"] * place, "Return")
        window.windows_gone([menu], "the context menu to close")
        window.type_keys(self.run_.window, TYPED, delay=60)
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode()
        self.assertIn(TYPED, window.main_text(self.document))
        named = languages_of(xml)
        runs = re.findall(r"<c [^>]*\blang='([^']*)'[^>]*>([^<]*)", xml)
        typed = [lang for lang, text in runs if TYPED in text]
        self.assertEqual(len(typed), 1, f"the typed letters are not one run: {runs[:6]}")
        self.assertEqual(named.get(typed[0]), LANGUAGE, f"the letters typed are in {named.get(typed[0])!r}")
        # The sample's other text stays in no language.
        others = {named.get(lang) for lang, text in runs if text.strip() and TYPED not in text}
        self.assertNotIn(LANGUAGE, others)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
