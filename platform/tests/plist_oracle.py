#!/usr/bin/env python3
"""Reads a binary property list with Python's plistlib, an outside reader of
the format, and prints it as JSON for the archive tests: data as
{"$data": hex}, UIDs as {"$uid": n}. With --rewrite it prints instead, in
hexadecimal, what plistlib's own writer makes of what it read."""
import json
import plistlib
import sys


def view(value):
    if isinstance(value, dict):
        return {key: view(item) for key, item in value.items()}
    if isinstance(value, list):
        return [view(item) for item in value]
    if isinstance(value, plistlib.UID):
        return {"$uid": value.data}
    if isinstance(value, bytes):
        return {"$data": value.hex()}
    return value


rewrite = sys.argv[1] == "--rewrite"
with open(sys.argv[-1], "rb") as f:
    value = plistlib.load(f)
if rewrite:
    print(json.dumps(plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False).hex()))
else:
    print(json.dumps(view(value)))
