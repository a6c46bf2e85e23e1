#!/usr/bin/python3
"""A copy of a package with a window state stored in it, as a save leaves
it after a person's session: the side pane open on the index pane, the
window split in two with the lower pane at 150 %, and the caret half way
through the main text (page 500 of the 1,000-page book).

Usage: window_state_book.py SOURCE.tarsin TARGET.tarsin
"""
import re
import sys
import zipfile

CARET = "<selection-insertion-point/>"


def with_stored_state(xml):
    xml = xml.replace("<outline-open value='no'/>", "<outline-open value='yes'/>")
    xml = re.sub(r"<outline-view-width value='-?[0-9]+'/>", "<outline-view-width value='260'/>", xml)
    xml = re.sub(r"<auxilary-pane-name(/>|>[^<]*</auxilary-pane-name>)",
                 "<auxilary-pane-name>index</auxilary-pane-name>", xml)
    one = re.search(r"<aspect-configurations>(<element>.*?</element>)</aspect-configurations>", xml).group(1)
    panes = "".join(re.sub(r"<zoom-value value='[^']*'/>", f"<zoom-value value='{zoom}'/>",
                           re.sub(r"<view-size value='[^']*'/>", "<view-size value='0.5'/>", one))
                    for zoom in (100, 150))
    xml = re.sub(r"<aspect-configurations>.*?</aspect-configurations>",
                 f"<aspect-configurations>{panes}</aspect-configurations>", xml)
    # The end of the first main-text paragraph past the middle of the text
    # (a note's paragraph ends inside its note element instead).
    start, end = xml.index("<document-text"), xml.index("</document-text>")
    place = xml.find("</c></p><p ", (start + end) // 2, end)
    if place < 0:
        raise SystemExit("no paragraph end in the second half of the main text")
    return xml[:place] + CARET + xml[place:]


def main(source, target):
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w") as new:
        for item in old.infolist():
            data = old.read(item.filename)
            if item.filename == "main.xml":
                data = with_stored_state(data.decode("utf-8")).encode("utf-8")
            new.writestr(item, data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
