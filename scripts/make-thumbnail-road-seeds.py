#!/usr/bin/env python3
"""Makes the seeds of fuzz/thumbnail_road from fuzz/corpus/document_flow's
small main.xml and zipped sample: its styles around a text of tables nested
60 deep, text boxes nested 60 deep, a letter under 3,000 combining accents
and a Hebrew letter under 1,500 vowel-and-dagesh pairs (each a bare
main.xml), one paragraph of 200,000 characters (zipped), and the zipped
sample as it is. Run from the source root: scripts/make-thumbnail-road-seeds.py"""
import os
import shutil
import zipfile

flow = 'fuzz/corpus/document_flow'
out = 'fuzz/corpus/thumbnail_road'
os.makedirs(out, exist_ok=True)
template = open(os.path.join(flow, 'small_main_xml'), encoding='utf-8').read()
start = template.index('<document-text>') + len('<document-text>')
end = template.index('</document-text>')
P = "<p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>%s</c></p>"


def main_xml(paragraphs):
    return (template[:start] + "<page-range style='pgs-0'><section style='ss-0' column-order='ltr'>" +
            paragraphs + '</section></page-range>' + template[end:])


def nested(depth, open_, close):
    start_ = "<p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>" + open_
    return start_ * depth + P % 'deep' + (close + '</c></p>') * depth


tables = nested(60, "<table><identification value='1'/><attributes><table-style>tas-0</table-style></attributes>"
                    "<direction value='ltr'/><column-widths><column-width value='120'/></column-widths><rows>"
                    "<row-group><row-heights><row-height value='20'/></row-heights><cells><cell v='2'>"
                    "<grid-rect x='0' y='0' w='1' h='1'/><contents>",
                "</contents></cell></cells></row-group></rows></table>")
boxes = nested(60, "<text-box><frame-width value='100'/><frame-height value='40'/><text>",
               "</text><padding value='2'/></text-box>")
seeds = {
    'nested_tables': main_xml(tables),
    'nested_text_boxes': main_xml(boxes),
    'stacked_marks': main_xml(P % ('a' + '\u0301' * 3000) + P % ('\u05d1' + '\u05b8\u05bc' * 1500)),
}
for name, text in seeds.items():
    with open(os.path.join(out, name), 'w', encoding='utf-8') as f:
        f.write(text)
with zipfile.ZipFile(os.path.join(out, 'long_run_zipped'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('main.xml', main_xml(P % ('abcd efgh ' * 20000)))
shutil.copy(os.path.join(flow, 'sample_zipped'), os.path.join(out, 'sample_zipped'))
