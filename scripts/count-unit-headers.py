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

Usage: count-unit-headers.py <build dir> [--source DIR] [--top N]
                             [--header PATH]... [--unit PATH]
"""
import argparse
import os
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
    args = parser.parse_args()

    source_dir = os.path.realpath(args.source or os.path.join(os.path.dirname(__file__), '..'))
    units = product_units(read_deps(args.build_dir), args.build_dir, source_dir)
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
    print(f'heaviest {min(args.top, len(counts))}:')
    for count, unit in counts[:args.top]:
        print(f'  {count:5d}  {unit}')
    for header in args.header:
        header = os.path.normpath(header)
        reading = sum(1 for h in units.values() if header in h)
        print(f'units reading {header}: {reading}')


if __name__ == '__main__':
    main()
