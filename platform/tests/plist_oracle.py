#!/usr/bin/env python3
"""Reads a binary property list with Python's plistlib, an outside reader of
the format, and prints it as JSON for the archive tests: data as
{"$data": hex}, UIDs as {"$uid": n}."""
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


with open(sys.argv[1], "rb") as f:
    print(json.dumps(view(plistlib.load(f))))
