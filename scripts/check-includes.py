#!/usr/bin/env python3
"""Checks that every include names its header's path from the source root and
that the header belongs to a library the including file's target links.

Since every library sees the whole source root, the compiler no longer keeps
a lower layer from including a higher one; this check does. Each target's
folder and the targets it links come from the file the configuration writes
(tarsin-targets.txt: one line "target|folder|linked;linked;..." for each
folder of a target). A file
belongs to the target whose folder is the longest prefix of its path; a header
it includes must belong to the same target or to one it links, directly or
through others. Benchmarks and fuzz targets link every library.

A product file may not include another library's concrete class (a header
named *Imp.h): it uses the interface, or the interface grows the question it
asks. Only a deliverable's start-up (a file in a startup/ folder), which
registers the concrete classes, includes them; tests, test helpers,
benchmarks and fuzz targets may. The includes listed in KNOWN_IMP_INCLUDES
stand until their interfaces grow; no new one may join them.

Usage: check-includes.py <targets file> <source dir>
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c')
SKIPPED = ('build/', '.git/', 'cmake/tests/')
LINKS_EVERYTHING = ('bench/', 'fuzz/')
# Includes of another library's concrete class that stood when the rule came,
# each waiting for its interface to grow the question it asks.
KNOWN_IMP_INCLUDES = {
    ('extensions/sample/SampleDocument.cpp', 'layout/notes/VXNoteEditingImp.h'),
    ('extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.cpp', 'document/model/VXXRefMapImp.h'),
    ('rendering/pages/page/VXRenderedPageMaker.cpp', 'layout/notes/VXNoteLayoutImp.h'),
    ('rendering/pages/page/VXRenderedPageMaker.cpp', 'layout/pages/VXPlannedPageImp.h'),
    ('rendering/pages/placed/VXPlacedRenderingMaker.cpp', 'layout/lines/VXLineProviderImp.h'),
    ('rendering/pages/annotations/VXAnnotationBubble.cpp', 'layout/lines/VXLineProviderImp.h'),
    ('layout/pages/VXSingleFrameLayoutEngine.cpp', 'typesetting/paragraph/chunks/VXLineChunkImp.h'),
    ('typesetting/paragraph/attributes/VXEffectiveParagraphAttributes.cpp', 'typesetting/hyphenation/VXHyphenatorImp.h'),
}


def may_include_concrete_class(path):
    """Whether a file may include another library's *Imp.h: a start-up, or
    code that is no product (tests, their helpers)."""
    parts = path.split('/')
    return 'startup' in parts[:-1] or 'tests' in parts[:-1] or 'testing' in parts[:-1]

def read_targets(path):
    folders, links = {}, {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, folder, linked = line.split('|')
            folders[folder.strip('/')] = name
            links[name] = [l for l in linked.split(';') if l]
    return folders, links


def closure(links):
    reached = {}

    def visit(name, seen):
        for linked in links.get(name, []):
            if linked not in seen:
                seen.add(linked)
                visit(linked, seen)
        return seen

    for name in links:
        reached[name] = visit(name, {name})
    return reached


def owner(path, folders):
    best, best_length = None, -1
    for folder, name in folders.items():
        prefix = folder + '/'
        if path.startswith(prefix) and len(prefix) > best_length:
            best, best_length = name, len(prefix)
    return best


def sources(source_dir):
    for folder, subfolders, files in os.walk(source_dir):
        rel = os.path.relpath(folder, source_dir)
        rel = '' if rel == '.' else rel + '/'
        if rel.startswith(SKIPPED):
            subfolders[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield rel + name


def problems(source_dir, folders, reached):
    for path in sorted(sources(source_dir)):
        target = owner(path, folders)
        with open(os.path.join(source_dir, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for written in INCLUDE.findall(text):
            if written.startswith('pf/'):
                continue
            if not os.path.isfile(os.path.join(source_dir, written)):
                yield f'{path}: "{written}" does not name a header by its path from the source root'
                continue
            if path.startswith(LINKS_EVERYTHING) or target is None:
                continue
            library = owner(written, folders)
            if library is not None and library not in reached.get(target, {target}):
                yield f'{path} includes {written} of {library}, which {target} does not link'
            elif (library is not None and library != target and os.path.basename(written).endswith('Imp.h')
                  and not may_include_concrete_class(path) and (path, written) not in KNOWN_IMP_INCLUDES):
                yield (f'{path} includes {written}, the concrete class of {library}: use its interface '
                       f'(only a start-up includes another library\'s concrete classes)')


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    folders, links = read_targets(argv[1])
    found = list(problems(argv[2], folders, closure(links)))
    for line in found:
        print(line)
    print(f'{len(found)} include problems' if found else 'every include names a linked library')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
