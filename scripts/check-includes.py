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
benchmarks and fuzz targets may.

A library's files live in one folder named for it: a top folder of the
tree, or a folder one level down in a top folder that holds no library of
its own. A file's library follows from its path alone, so a file built into
another library than its folder's, a library built from several folders,
and one top folder holding libraries of different floors (a library's floor
is one above the highest of those it links) are refused. Tests, their
helpers and programs stand inside the folder of a library or beside them.

Inside a library listed in SUBFOLDER_ORDER the sub-folders form a stack: a
file uses headers of its own sub-folder and of those below it, never of one
above it, and every sub-folder of product code has its place in the order
(tests and test helpers stand beside the stack). A recursion between two
sub-folders goes through an interface below both that the upper one fills at
start-up.

Usage: check-includes.py <targets file> <source dir>
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c')
SKIPPED = ('build/', '.git/', 'cmake/tests/')
LINKS_EVERYTHING = ('bench/', 'fuzz/')

# The sub-folders of a library, bottom to top.
SUBFOLDER_ORDER = {
    'strikes': ['base', 'strokes', 'outline', 'drawing', 'glyphruns', 'features', 'graphics',
                'images', 'glyphers', 'lines', 'links', 'inline', 'clusters', 'textboxes', 'placed',
                'box', 'tables', 'makers'],
    'layout': ['wrap', 'frames', 'notes', 'lines', 'pages', 'tables', 'maps', 'legacy', 'engine'],
}
# Sub-folders beside the stack: tests and their helpers may use all of it.
BESIDE_THE_STACK = ('tests', 'testing')

# Headers named like a concrete class that are the only face of what they
# hold: the event parser has no interface above it, so readers use it as it is.
IMP_NAMED_INTERFACES = {
    'foundation/xml/VXXMLParserImp.h',
}


def may_include_concrete_class(path):
    """Whether a file may include another library's *Imp.h: a start-up, or
    code that is no product (tests, their helpers)."""
    parts = path.split('/')
    return 'startup' in parts[:-1] or 'tests' in parts[:-1] or 'testing' in parts[:-1]

def stack_place(path):
    """The library folder and sub-folder of a file inside an ordered library,
    or None for files elsewhere and beside the stack."""
    for library, order in SUBFOLDER_ORDER.items():
        if path.startswith(library + '/'):
            rest = path[len(library) + 1:].split('/')
            if len(rest) < 2 or rest[0] in BESIDE_THE_STACK:
                return None
            return library, rest[0]
    return None


def stack_problems(path, includes):
    """Refusals of the sub-folder order for one file and its includes."""
    place = stack_place(path)
    if place is None:
        return
    library, folder = place
    order = SUBFOLDER_ORDER[library]
    if folder not in order:
        yield (f'{path} stands in {library}/{folder}, which has no place in the order of {library}\'s '
               f'sub-folders (SUBFOLDER_ORDER)')
        return
    for written in includes:
        included = stack_place(written)
        if included is None or included[0] != library or included[1] not in order:
            continue
        if order.index(included[1]) > order.index(folder):
            yield (f'{path} includes {written}: {library}/{folder} stands below {library}/{included[1]} '
                   f'and uses only the sub-folders under it')


def read_targets(path):
    """The targets file: folder -> target, target -> what it links, and the
    folders of the targets marked as libraries (a fourth field "library")."""
    folders, links, libraries = {}, {}, {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, folder, linked, *kind = line.split('|')
            folder = folder.strip('/')
            folders[folder] = name
            links[name] = [l for l in linked.split(';') if l]
            if kind and kind[0] == 'library':
                libraries.setdefault(name, []).append(folder)
    return folders, links, libraries


def floors(libraries, links):
    """A library's floor: one above the highest floor of the libraries it
    links (a library that links none of them stands on floor 1)."""
    found = {}

    def floor(name, path=()):
        if name not in found:
            below = [floor(l, path + (name,)) for l in links.get(name, [])
                     if l in libraries and l not in path]
            found[name] = 1 + max(below, default=0)
        return found[name]

    for name in libraries:
        floor(name)
    return found


def path_library(path, library_folders):
    """The library a path belongs to by its folder alone: the library of its
    top folder, else of the folder one level down."""
    parts = path.split('/')
    for depth in (1, 2):
        if len(parts) > depth and '/'.join(parts[:depth]) in library_folders:
            return library_folders['/'.join(parts[:depth])]
    return None


def folder_problems(source_dir, folders, links, libraries):
    """Refusals of the rule that a file's library follows from its path."""
    library_folders = {}
    for name, owned in sorted(libraries.items()):
        if len(owned) > 1:
            yield f'{name} is built from {len(owned)} folders ({", ".join(owned)}): a library has one folder'
        for folder in owned:
            parts = folder.split('/')
            if len(parts) > 2 or (len(parts) == 2 and parts[0] in [f for o in libraries.values() for f in o]):
                yield f'{name} stands in {folder}: a library\'s folder is a top folder, or one level down in a folder that holds no library'
            library_folders[folder] = name
    floor = floors(libraries, links)
    by_top = {}
    for folder, name in library_folders.items():
        by_top.setdefault(folder.split('/')[0], []).append(name)
    for top, names in sorted(by_top.items()):
        if len({floor[n] for n in names}) > 1:
            listed = ', '.join(f'{n} (floor {floor[n]})' for n in sorted(names))
            yield f'{top}/ holds libraries of different floors: {listed}'
    for path in sorted(sources(source_dir)):
        built_into = owner(path, folders)
        if built_into not in libraries:
            continue
        by_path = path_library(path, library_folders)
        if by_path != built_into:
            where = f'the folder of {by_path}' if by_path else 'no library\'s folder'
            yield f'{path} stands in {where} but is built into {built_into}'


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
        includes = INCLUDE.findall(text)
        yield from stack_problems(path, includes)
        for written in includes:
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
                  and not may_include_concrete_class(path)
                  and written not in IMP_NAMED_INTERFACES):
                yield (f'{path} includes {written}, the concrete class of {library}: use its interface '
                       f'(only a start-up includes another library\'s concrete classes)')


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    folders, links, libraries = read_targets(argv[1])
    found = list(folder_problems(argv[2], folders, links, libraries))
    found += problems(argv[2], folders, closure(links))
    for line in found:
        print(line)
    print(f'{len(found)} include problems' if found else 'every include names a linked library')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
