#!/usr/bin/env python3
"""Checks that the source files of each of our targets can be compiled as one
translation unit, and (with --alone) that each can be compiled on its own.

The test build joins a target's files into batches and compiles each batch as
one unit, which is several times faster than one file at a time. A batch
breaks when two files of a target declare the same file-local name (an
anonymous-namespace constant, a static function). Batches shift whenever a
file is added, so any two files of a target may meet one day: this check
parses all files of each target together, without generating code, and
names every clash.

The other way round, a file that uses what only the files before it in its
batch included compiles in the batch but not on its own, as in a build
without batches (the default configuration). With --alone, every source file
is parsed by itself with its target's flags; a header is checked by the
source that includes it first.

Usage: check-files-compile-together.py [--alone] <build dir> <source dir>
       check-files-compile-together.py --alone-fixture <folder>
  (--alone-fixture parses each .cpp of a small tree on its own, with the
  folder as include path: the proof that the check refuses a file that does
  not include what it uses.)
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


def parse_only_command(args):
    """A file's compile command, without its output, dependency files and
    launcher, for parsing only."""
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
    return [a for a in cleaned if os.path.basename(a) != "ccache"] + ["-fsyntax-only", "-w"]


def check_alone(command, directory, source):
    """Parses one file by itself; (source, status, first error lines)."""
    result = subprocess.run(command + [source], cwd=directory, capture_output=True, text=True)
    errors = [line for line in result.stderr.splitlines() if "error:" in line]
    return source, result.returncode, errors[:5] or result.stderr.splitlines()[:5]


def report_alone(jobs, source_dir):
    failed = 0
    for job in jobs:
        source, status, lines = job.result()
        if status != 0:
            failed += 1
            print("%s does not compile on its own (it uses what it does not include):"
                  % os.path.relpath(source, source_dir))
            for line in lines:
                print("  " + line)
    return failed


def main_alone(build_dir, source_dir):
    groups = target_groups(build_dir, source_dir)
    seen = set()
    with ThreadPoolExecutor(max_workers=int(os.environ.get("TARSIN_CHECK_JOBS", "6"))) as pool:
        jobs = []
        for target in sorted(groups):
            args, directory, sources = groups[target]
            command = parse_only_command(args)
            for source in sorted(set(sources)):
                if source not in seen:
                    seen.add(source)
                    jobs.append(pool.submit(check_alone, command, directory, source))
        failed = report_alone(jobs, source_dir)
    print("checked %d files alone, %d failed" % (len(seen), failed))
    return 1 if failed or not seen else 0


def main_alone_fixture(folder):
    folder = os.path.realpath(folder)
    command = [os.environ.get("CXX", "c++"), "-std=c++20", "-fsyntax-only", "-w", "-I", folder]
    sources = sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".cpp"))
    with ThreadPoolExecutor(max_workers=2) as pool:
        failed = report_alone([pool.submit(check_alone, command, folder, s) for s in sources], folder)
    return 1 if failed else 0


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
    if sys.argv[1] == "--alone-fixture":
        return main_alone_fixture(sys.argv[2])
    if sys.argv[1] == "--alone":
        return main_alone(*(os.path.realpath(p) for p in sys.argv[2:4]))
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
