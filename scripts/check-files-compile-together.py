#!/usr/bin/env python3
"""Checks that the source files of each of our targets can be compiled as one
translation unit.

The test build joins a target's files into batches and compiles each batch as
one unit, which is several times faster than one file at a time. A batch
breaks when two files of a target declare the same file-local name (an
anonymous-namespace constant, a static function). Batches shift whenever a
file is added, so any two files of a target may meet one day: this check
parses all files of each target together, without generating code, and
names every clash.

Usage: check-files-compile-together.py <build dir> <source dir>
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TARGET_DIR = re.compile(r"/CMakeFiles/([^/]+)\.dir/")
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def target_groups(build_dir, source_dir):
    """{target: (command of one file, directory, [sources])} for our targets."""
    groups = {}
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    for entry in entries:
        args = shlex.split(entry["command"])
        output = args[args.index("-o") + 1] if "-o" in args else ""
        match = TARGET_DIR.search(os.path.join(entry["directory"], output))
        if not match:
            continue
        path = entry["file"]
        if "/unity/" in path:
            with open(path) as f:
                sources = [os.path.join(source_dir, s) for s in UNITY_INCLUDE.findall(f.read())]
        else:
            sources = [path]
        sources = [s for s in sources if s.startswith(source_dir + os.sep) and not s.endswith(".c")]
        if not sources:
            continue
        command, directory, files = groups.setdefault(match.group(1), (args, entry["directory"], []))
        files.extend(sources)
    return groups


def check(target, args, directory, sources):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as unit:
        unit.write("".join('#include "%s"\n' % s for s in sorted(set(sources))))
    try:
        # The command of one file of the target, pointed at the joined unit,
        # parsing only.
        compile_args = [a for a in args]
        i = compile_args.index("-o")
        del compile_args[i:i + 2]
        if "-c" in compile_args:
            j = compile_args.index("-c")
            del compile_args[j:j + 2]
        compile_args = [a for a in compile_args if a not in ("-MD",) and not a.startswith("-MF") and not a.startswith("-MT")]
        cleaned = []
        skip = False
        for a in compile_args:
            if skip:
                skip = False
                continue
            if a in ("-MF", "-MT", "-MQ"):
                skip = True
                continue
            cleaned.append(a)
        launcher_free = [a for a in cleaned if os.path.basename(a) != "ccache"]
        result = subprocess.run(launcher_free + ["-fsyntax-only", "-w", unit.name], cwd=directory,
                                capture_output=True, text=True)
        clashes = sorted(set(line for line in result.stderr.splitlines()
                             if "error:" in line and ("redefinition" in line or "conflicting" in line)))
        return target, result.returncode, clashes or result.stderr.splitlines()[:20]
    finally:
        os.unlink(unit.name)


def main():
    build_dir, source_dir = (os.path.realpath(p) for p in sys.argv[1:3])
    groups = target_groups(build_dir, source_dir)
    failed = False
    with ThreadPoolExecutor(max_workers=4) as pool:
        jobs = [pool.submit(check, t, *groups[t]) for t in sorted(groups)]
        for job in jobs:
            target, status, lines = job.result()
            if status != 0:
                failed = True
                print("%s: its files do not compile together:" % target)
                for line in lines:
                    print("  " + line)
    if not groups:
        print("no targets found in %s" % build_dir)
        return 1
    print("checked %d targets" % len(groups))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
