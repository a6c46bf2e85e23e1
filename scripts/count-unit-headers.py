#!/usr/bin/env python3
"""Counts the project headers each product unit includes, from the build's
dependency records.

Reads `ninja -t deps` of a built tree (build it first: ninja keeps records
only for objects it compiled) and, for every object compiled from a .cpp file
under the source root outside tests/, testing/, bench/ and fuzz/, counts the
headers under the source root that the compiler read for it, directly or
through other headers. Generated files in the build tree are not counted.

The figures are meant for the default, non-unity configuration, where each
unit is one file:

  source scripts/ccache-env.sh
  cmake -S . -B build/deps -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_UNITY=OFF \\
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
  cmake --build build/deps -j6
  scripts/count-unit-headers.py build/deps

Prints the number of units, the most and the median headers per unit, the
heaviest units, and for each --header how many units read it.

With --scan the tree need not be built: the figures come from the
preprocessor alone, run on each unit of the tree's compile_commands.json
(configure it with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON). The compiler reads
the same headers either way; generated headers that are not made yet are
left out, as they are from the counts anyway.

Usage: count-unit-headers.py <build dir> [--source DIR] [--top N]
                             [--header PATH]... [--unit PATH]
                             [--scan [-j N]] [--all]
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import statistics
import subprocess
import sys

NOT_PRODUCT = ('tests', 'testing', 'bench', 'fuzz')
HEADER_SUFFIXES = ('.h', '.hpp', '.hh', '.hxx', '.inc')


def read_deps(build_dir):
    """{object: [paths the compiler read]} from ninja's records, the source
    first; paths as ninja wrote them (relative to the build dir or absolute)."""
    out = subprocess.run(['ninja', '-C', build_dir, '-t', 'deps'], check=True,
                         capture_output=True, text=True).stdout
    records, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line[0].isspace():
            current = line.split(':', 1)[0]
            records[current] = []
        elif current is not None:
            records[current].append(line.strip())
    return records


def scan_one(entry):
    """(object, [paths the preprocessor read, the source first]) for one
    entry of compile_commands.json."""
    words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    command, obj, skip = [], None, False
    for i, word in enumerate(words):
        if skip:
            skip = False
        elif word in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
            if word == '-o':
                obj = words[i + 1]
        elif word not in ('-c', '-MD', '-MMD'):
            command.append(word)
    out = subprocess.run(command + ['-M', '-MG'], cwd=entry['directory'],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f'{entry["file"]}: the preprocessor failed:\n{out.stderr}')
    text = out.stdout.replace('\\\n', ' ')
    paths = text.split(':', 1)[1].split() if ':' in text else []
    return obj or entry['file'], [os.path.join(entry['directory'], p) for p in paths]


def scan_deps(build_dir, jobs):
    """{object: [paths the preprocessor read]} for the units of the tree's
    compile_commands.json, as read_deps gives them from a built tree."""
    path = os.path.join(build_dir, 'compile_commands.json')
    if not os.path.exists(path):
        sys.exit(f'{path}: none; configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON')
    with open(path) as f:
        entries = [e for e in json.load(f) if e['file'].endswith('.cpp')]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return dict(pool.map(scan_one, entries))


def under(path, root):
    return path == root or path.startswith(root + os.sep)


def product_units(records, build_dir, source_dir):
    """{source path relative to the source root: set of header paths relative
    to it} for the product's .cpp units."""
    build_dir = os.path.realpath(build_dir)
    units = {}
    for obj, deps in records.items():
        if not deps:
            continue
        paths = [os.path.normpath(os.path.join(build_dir, d)) for d in deps]
        source = paths[0]
        if not source.endswith('.cpp') or not under(source, source_dir) or under(source, build_dir):
            continue
        relative = os.path.relpath(source, source_dir)
        if any(part in NOT_PRODUCT for part in relative.split(os.sep)[:-1]):
            continue
        headers = set()
        for path in paths[1:]:
            if under(path, source_dir) and not under(path, build_dir) and path.endswith(HEADER_SUFFIXES):
                headers.add(os.path.relpath(path, source_dir))
        # A file compiled into two targets counts once, with its larger set.
        if len(headers) >= len(units.get(relative, ())):
            units[relative] = headers
    return units


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build_dir')
    parser.add_argument('--source', help='the source root (default: the parent of this script\'s folder)')
    parser.add_argument('--top', type=int, default=10, help='how many of the heaviest units to list')
    parser.add_argument('--header', action='append', default=[],
                        help='a header (from the source root) whose units to count; may repeat')
    parser.add_argument('--unit', help='list the headers of this unit (a .cpp from the source root)')
    parser.add_argument('--scan', action='store_true',
                        help='run the preprocessor on the units of compile_commands.json instead of reading ninja\'s records')
    parser.add_argument('-j', type=int, default=4, help='preprocessors run at once with --scan')
    parser.add_argument('--all', action='store_true', help='with --top, list every unit')
    args = parser.parse_args()

    source_dir = os.path.realpath(args.source or os.path.join(os.path.dirname(__file__), '..'))
    records = scan_deps(args.build_dir, args.j) if args.scan else read_deps(args.build_dir)
    units = product_units(records, args.build_dir, source_dir)
    if not units:
        sys.exit(f'no dependency records of product units in {args.build_dir}: build it first')

    if args.unit:
        headers = units.get(os.path.normpath(args.unit))
        if headers is None:
            sys.exit(f'{args.unit}: no such product unit in the records')
        for header in sorted(headers):
            print(header)
        return

    counts = sorted(((len(h), u) for u, h in units.items()), reverse=True)
    print(f'units: {len(counts)}')
    print(f'most headers: {counts[0][0]}')
    print(f'median headers: {statistics.median(c for c, _ in counts):g}')
    top = len(counts) if args.all else min(args.top, len(counts))
    print(f'heaviest {top}:')
    for count, unit in counts[:top]:
        print(f'  {count:5d}  {unit}')
    for header in args.header:
        header = os.path.normpath(header)
        reading = sum(1 for h in units.values() if header in h)
        print(f'units reading {header}: {reading}')


if __name__ == '__main__':
    main()
