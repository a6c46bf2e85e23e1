#!/usr/bin/env python3
"""Rewrites every quoted include of the tree to name its header's path from
the source root ("model/text/editing/VXString.h"); "pf/..." includes stay.

An include is resolved, in this order: relative to the including file's
folder (as "../" paths were written), as a path from the source root, through
the tables of headers and folders that moved (so a branch written before a move still
finds them), and finally by file name when exactly one header of the tree
has that name (a header beside the including file wins a tie). Includes that
resolve to nothing (system or generated headers) are left alone and listed.

Run it from anywhere; with file arguments only those files are rewritten.
It is idempotent: a tree already written this way is left as it is.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c')
SKIPPED_TOP = {'build', '.git'}
SKIPPED_FOLDERS = ('cmake/tests',)  # fixtures of the include check, wrong on purpose

# Old path -> new path of headers that moved when the tree was reshaped.
MOVED = {}


def _moved(old_folder, new_folder, names):
    for name in names:
        MOVED[f'{old_folder}/{name}'] = f'{new_folder}/{name}'


_moved('platform/tests', 'platform/testing',
       ['TestSupport.h', 'TestSeed.h', 'ArchiveFixtureWriter.h', 'ArchiveOracleSupport.h'])
_moved('foundation/tests', 'foundation/testing', ['LogCapture.h', 'XmlArchiveFixtures.h'])
_moved('model/attributes/tests', 'model/attributes/testing', ['TestCharacterFont.h', 'TestSupport.h'])
_moved('model/text/tests', 'model/text/testing', ['TextTestSupport.h'])
_moved('typesetting/tests', 'typesetting/testing', ['HbShapeOracle.h', 'ShapingDifferenceRules.h'])
_moved('model/structures/tests', 'model/structures/testing',
       ['AttributeReplaceTestSupport.h', 'ChangesTestSupport.h', 'IndexTestSupport.h',
        'StructuresTestSupport.h', 'TableTestSupport.h', 'TextModelTestSupport.h'])
_moved('document/layout', 'document/flow',
       ['VXFlowLayout.h', 'VXPageMap.h', 'VXPageRange.h', 'VXPlannedPage.h',
        'VXLayoutProcessOwner.h', 'VXXRefMapOwner.h', 'VXPageInfoProvider.h',
        'VXRenderedPage.h', 'VXPageThumbnailRenderer.h', 'VXLineNumberingState.h',
        'VXFloatingElementOverride.h'])
_moved('document/model', 'document/flow', ['VXTextVariableProvider.h'])
_moved('document/layout', 'document/maps',
       ['VXAutotitleFormatRendering.h', 'VXAutotitleMap.h', 'VXAutotitleMapElementArray.h',
        'VXAutotitleMapPointer.h', 'VXAutotitleRenderingInfo.h', 'VXAutotitleStatesPath.h',
        'VXAutotitleStreamTables.h', 'VXCitationMap.h', 'VXIndexDocumentMarkMap.h',
        'VXLayoutTextAdditions.h', 'VXPassLocationContext.h', 'VXStoryPointMap.h', 'VXTOCMap.h'])

_moved('model/structures/autotitles', 'model/structures/maintenance',
       ['VXAutotitleParagraphLevels.h', 'VXAutotitleStringAdditions.h'])
_moved('model/structures/citations', 'model/structures/conversions', ['VXBibliographyStyling.h'])
_moved('model/structures/citations', 'model/structures/editing', ['VXStringBibliography.h'])
_moved('model/structures/indexes', 'model/structures/conversions', ['VXIndexGenerator.h'])
_moved('model/structures/notes', 'model/structures/navigation', ['VXNoteTextLocation.h', 'VXMainTextNoteFinder.h'])
_moved('model/structures/maintenance', 'model/structures/objects', ['VXAnnotationBottleneck.h'])
_moved('model/structures/maintenance', 'model/structures/shared', ['VXOperationProgressNotifier.h'])
_moved('model/structures/maintenance', 'model/structures/textmodel', ['VXOverrideCleanup.h'])
_moved('model/structures/crossrefs', 'model/structures/navigation', ['VXCrossReferenceItems.h'])

# Layout ordered bottom to top (wrap zones and the frames the line cache reads
# below their users) and the strike tree out of rendering/ below layout.
_moved('layout/engine', 'layout/wrap',
       ['VXColumnWrappingZones.h', 'VXLineWrappingZones.h', 'VXPageWrapZones.h', 'VXPlannedFloatingElement.h', 'VXPlannedWrappableInlineGraphicObject.h', 'VXPlannedWrappableInlineImage.h', 'VXPlannedWrappableInlineTextBox.h', 'VXWrapRenderingMaker.h', 'VXWrapZone.h', 'VXWrappableInlinesContainer.h'])
_moved('layout/notes', 'layout/pages',
       ['VXNoteSingleFrameLayouter.h'])
_moved('layout/pages', 'layout/frames',
       ['VXLayoutColumn.h', 'VXLayoutFlachta.h', 'VXLayoutPage.h'])
_moved('layout/tables', 'layout/frames',
       ['VXTableLineHeaders.h', 'VXTableRenderingContext.h'])
_moved('rendering/strikes/base', 'strikes/base',
       ['VXStrike.h'])
_moved('rendering/strikes/box', 'strikes/box',
       ['VXPrefixedStrikeBox.h', 'VXStrikeBox.h', 'VXStrikeRevisionMarkRange.h'])
_moved('rendering/strikes/box', 'strikes/base',
       ['VXStrikeContainer.h'])
_moved('rendering/strikes/clusters', 'strikes/clusters',
       ['VXVerticalStrikeCluster.h'])
_moved('rendering/strikes/colours', 'strikes/colours',
       ['VXRenderingColors.h'])
_moved('rendering/strikes/containers', 'strikes/makers',
       ['GG_BuildInlineContainers.h'])
_moved('rendering/strikes/containers', 'strikes/lines',
       ['VXAutotitleStrikeContainer.h', 'VXCitationStrikeContainer.h', 'VXContainerStrike.h', 'VXInlineStrikeContainer.h', 'VXReferenceStrikeContainer.h'])
_moved('rendering/strikes/drawing', 'strikes/drawing',
       ['VXDrawingHelpers.h', 'VXStringDrawing.h'])
_moved('rendering/strikes/features', 'strikes/features',
       ['VXCharacterRectsArray.h', 'VXViewFeatureZone.h'])
_moved('rendering/strikes/features', 'strikes/lines',
       ['VXSpellingMarkArray.h'])
_moved('rendering/strikes/glyphers', 'strikes/makers',
       ['GG_ResolveAllNotes.h', 'VXStrikeInlineGlypherMaker.h'])
_moved('rendering/strikes/glyphers', 'strikes/glyphers',
       ['VXBookmarkRendering.h', 'VXInlineMarkGlyphers.h', 'VXPlaceholderGlypher.h'])
_moved('rendering/strikes/glyphers', 'strikes/lines',
       ['VXInlineTextSegmentGlypher.h', 'VXStringGlyphGlypher.h'])
_moved('rendering/strikes/glyphruns', 'strikes/glyphruns',
       ['VXCGStrike.h', 'VXCGStrikeParameters.h'])
_moved('rendering/strikes/graphics', 'strikes/graphics',
       ['VXGraphicObjectRendering.h'])
_moved('rendering/strikes/graphics', 'strikes/lines',
       ['VXLineNumberRendering.h'])
_moved('rendering/strikes/images', 'strikes/images',
       ['VXImageRendererImp.h', 'VXInlineImageRendering.h'])
_moved('rendering/strikes/inline', 'strikes/inline',
       ['VXLiveLocatorStrikeContainer.h', 'VXTableFormulaStrikeContainer.h'])
_moved('rendering/strikes/lines', 'strikes/lines',
       ['GG_BuildSingleLineStrike.h', 'VXDivider.h', 'VXLineDecorations.h', 'VXLineStrike.h'])
_moved('rendering/strikes/links', 'strikes/links',
       ['VXHyperlinkStrikeContainer.h'])
_moved('rendering/strikes/links', 'strikes/lines',
       ['VXStoryPointStrikeContainer.h'])
_moved('rendering/strikes/outline', 'strikes/outline',
       ['VXUnionOutlinePath.h'])
_moved('rendering/strikes/placed', 'strikes/placed',
       ['VXFloatingElementRendering.h', 'VXPlacedElementRendering.h', 'VXWrappableInlineElementRendering.h'])
_moved('rendering/strikes/placed', 'strikes/features',
       ['VXGhostInlineIndicator.h'])
_moved('rendering/strikes/placed', 'strikes/box',
       ['VXViewContainedStrikeBox.h'])
_moved('rendering/strikes/strokes', 'strikes/strokes',
       ['VXStrokeDashes.h'])
_moved('rendering/strikes/tables', 'strikes/drawing',
       ['VXCellFrameDrawing.h'])
_moved('rendering/strikes/tables', 'strikes/box',
       ['VXNewTableCellRendering.h', 'VXNewTableRowGroupRendering.h'])
_moved('rendering/strikes/tables', 'strikes/tables',
       ['VXTableLineStrike.h', 'VXTableRepeatingHeader.h', 'VXTableRowGroupRenderer.h'])
_moved('rendering/strikes/tests', 'strikes/tests',
       ['LineOracleSupport.h', 'StrikeOracleSupport.h', 'StrikeTestSupport.h', 'SurfacePixels.h'])
_moved('rendering/strikes/textboxes', 'strikes/textboxes',
       ['VXTextBoxRendering.h', 'VXTextBoxTextLayout.h'])

INCLUDE = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"', re.M)


# Old folder -> new folder of the libraries that moved into folders of their
# own, most specific first.
MOVED_FOLDERS = [
    ('platform/ui/', 'platform-ui/'),
    ('model/structures/editing/', 'structure-operations/editing/'),
    ('model/structures/maintenance/', 'structure-operations/maintenance/'),
    ('model/structures/navigation/', 'structure-operations/navigation/'),
    ('model/structures/replace/', 'structure-operations/replace/'),
    ('model/structures/revisions/', 'structure-operations/revisions/'),
    ('model/structures/spelling/', 'structure-operations/spelling/'),
    ('model/structures/statistics/', 'structure-operations/statistics/'),
    ('model/structures/lists/', 'structure-operations/lists/'),
    ('model/structures/deepattributes/', 'structure-operations/deepattributes/'),
    ('model/structures/textpart/', 'structure-operations/textpart/'),
    ('model/structures/conversions/', 'structure-operations/conversions/'),
    ('model/structures/sorting/', 'structure-operations/sorting/'),
    ('model/structures/', 'structures/'),
    ('model/attributes/', 'attributes/'),
    ('model/text/', 'text/'),
    ('typesetting/paragraph/', 'paragraph/'),
    ('rendering/pages/', 'rendering/'),
    ('exchange/rtf-html-pdf/plaintext/', 'plain-formats/plaintext/'),
    ('exchange/rtf-html-pdf/opml/', 'plain-formats/opml/'),
    ('exchange/rtf-html-pdf/outline/', 'plain-formats/outline/'),
    ('exchange/rtf-html-pdf/writing/', 'plain-formats/writing/'),
    ('exchange/rtf-html-pdf/rtfimport/', 'rtf/rtfimport/'),
    ('exchange/rtf-html-pdf/rtfexport/', 'rtf/rtfexport/'),
    ('exchange/rtf-html-pdf/css/', 'web/css/'),
    ('exchange/rtf-html-pdf/xhtml/', 'web/xhtml/'),
    ('exchange/rtf-html-pdf/epub/', 'web/epub/'),
    ('exchange/rtf-html-pdf/pdfexport/', 'pdf/pdfexport/'),
    ('exchange/rtf-html-pdf/tools/', 'exchange-programs/'),
    ('exchange/rtf-html-pdf/', 'exchange-programs/'),
    ('exchange/docx/', 'docx/'),
    ('editing/tables/', 'table-editing/'),
    ('editing/text/', 'text-editing/'),
    ('editing/objects/', 'object-editing/'),
    ('editing/multipart/', 'multipart-editing/'),
    ('extensions/preview/', 'preview/'),
    ('ui/controls/', 'controls/'),
    ('ui/palettes/', 'palettes/'),
    ('ui/find/', 'find-ui/'),
]


def moved_folder(path):
    for old, new in MOVED_FOLDERS:
        if path.startswith(old):
            return new + path[len(old):]
    return None


def tree_sources():
    for folder, subfolders, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        if rel.split(os.sep)[0] in SKIPPED_TOP or rel.startswith(SKIPPED_FOLDERS):
            subfolders[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name))


def headers_by_name(sources):
    table = defaultdict(list)
    for path in sources:
        if path.endswith(('.h', '.hpp')):
            table[os.path.basename(path)].append(path)
    return table


def exists(path):
    return os.path.isfile(os.path.join(ROOT, path))


def resolve(including, written, by_name):
    if written.startswith('pf/'):
        return written
    beside = os.path.normpath(os.path.join(os.path.dirname(including), written))
    for candidate in (beside, os.path.normpath(written)):
        if candidate in MOVED and exists(MOVED[candidate]):
            return MOVED[candidate]
        moved = moved_folder(MOVED.get(candidate, candidate))
        if moved and exists(moved):
            return moved
        if not candidate.startswith('..') and exists(candidate):
            return candidate
    named = by_name.get(os.path.basename(written), [])
    if len(named) == 1:
        return named[0]
    beside_named = [p for p in named if os.path.dirname(p) == os.path.dirname(including)]
    if len(beside_named) == 1:
        return beside_named[0]
    return None


def rewrite(path, by_name, unresolved):
    full = os.path.join(ROOT, path)
    with open(full, encoding='utf-8', errors='surrogateescape') as f:
        text = f.read()

    def replace(match):
        target = resolve(path, match.group(2), by_name)
        if target is None:
            unresolved.append(f'{path}: "{match.group(2)}"')
            return match.group(0)
        return f'{match.group(1)}"{target}"'

    new_text = INCLUDE.sub(replace, text)
    if new_text != text:
        with open(full, 'w', encoding='utf-8', errors='surrogateescape') as f:
            f.write(new_text)
        return True
    return False


def main(argv):
    sources = list(tree_sources())
    by_name = headers_by_name(sources)
    chosen = [os.path.relpath(os.path.abspath(a), ROOT) for a in argv] if argv else sources
    unresolved = []
    changed = sum(rewrite(p, by_name, unresolved) for p in chosen)
    print(f'{changed} files rewritten')
    for line in unresolved:
        print('left alone:', line)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
