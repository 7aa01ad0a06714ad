#!/usr/bin/env python3
"""Fails when a library module includes a module it must not.

A module is a public header lib/<dir>/<name>.h with the sources and internal
headers named after it (<name>.cpp, <name>_<concern>.cpp, <name>_*.h). Headers
that belong to no module are shared: the text toolkit, the missing value, the
version text and the code-name headers; they carry no dependency of their own.
An internal header of a module counts as that module.

Rules:
- calc, string, tools and flag are leaves: they include no other module.
- No module includes another module's *_testing.h (test resets are for the
  tests alone).
- The resource module prints the version text without the console's system
  module (util/version_internal.h holds it).

Run from anywhere: python3 scripts/check_includes.py
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LIB = os.path.join(ROOT, "lib")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

LEAVES = {"calc", "string", "tools", "flag"}
FORBIDDEN = {
    # module: modules it must not include (besides the leaf rule)
    "resrc": {"system"},
    "def_read": {"system"},
}


def module_of(rel):
    """The module a file under lib/ belongs to (None: shared header)."""
    d, base = os.path.split(rel)
    stem = os.path.splitext(base)[0]
    parts = stem.split("_")
    for n in range(len(parts), 0, -1):
        name = "_".join(parts[:n])
        if name.endswith(("_testing", "_internal")):
            continue
        if os.path.isfile(os.path.join(LIB, d, name + ".h")):
            return name
    return None


def main():
    errors = []
    for d, _, files in os.walk(LIB):
        for f in sorted(files):
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, LIB)
            own = module_of(rel)
            if own is None:
                continue
            with open(path, encoding="utf-8") as fh:
                text = fh.read()
            for inc in INCLUDE.findall(text):
                if not os.path.isfile(os.path.join(LIB, inc)):
                    continue  # not a library header
                other = module_of(inc)
                # The public missing value (util/missing.h) and the export
                # markers (qmx_export.h) are shared too.
                if other is None or other == own or other in ("missing", "qmx_export"):
                    continue
                where = "lib/%s includes %s" % (rel, inc)
                if inc.endswith("_testing.h"):
                    errors.append("%s: another module's test reset" % where)
                if own in LEAVES:
                    errors.append("%s: %s is a leaf module" % (where, own))
                if other in FORBIDDEN.get(own, ()):
                    errors.append("%s: %s must not depend on %s" % (where, own, other))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print("check_includes: %d forbidden include(s)" % len(errors), file=sys.stderr)
        return 1
    print("check_includes: module dependencies as allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
