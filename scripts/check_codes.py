#!/usr/bin/env python3
"""Fails when a code that callers pass or read is written as a bare number.

The code families (projection codes, message classes and masks and the codes
of MESS_set, program-flag indices and plot switches, option and data-type
codes, the missing value) have their numbers in the public C headers, one
name per code:

    domain/region.h     DOM_PROJ_*            projection codes
    console/mess.h      MESS_*                classes, masks, MESS_set codes
    resource/flag.h     FLAG_*                flag indices, plot switches
    resource/resrc.h    RES_* and RES_OPT_*   data types, option codes
    util/missing.h      QMX_MISSING(_F)       the missing value

Three checks:
1. The internal C++ names (lib/*/*_codes_internal.h, util/missing_internal.h)
   alias the public ones: no number of their own.
2. The Python package takes the names from its compiled extension
   (python/src/qmx_ext.cpp exports them from the headers): it has no
   numbers of its own for them.
3. Where a number stands as a code (the arguments of MESS_set, MESS_print,
   MESS_check, MESS_hold and DOM_print; the index of FLAG_get and friends;
   a domain record's proj compared or assigned, and the projection of the
   tests' domain builders; the data type of RES_getval, RES_conv_data,
   RES_new and RES_append; the option-code lists handed to RES_init and
   RES_help_print; the missing value and masks in the Python package), it is
   written by name. ALLOWED lists the places where the number itself is
   what is meant.

Run from anywhere: python3 scripts/check_codes.py
"""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

PUBLIC = [
    "lib/domain/region.h",
    "lib/console/mess.h",
    "lib/resource/flag.h",
    "lib/resource/resrc.h",
    "lib/util/missing.h",
]
ALIASES = [
    "lib/map/proj_codes_internal.h",
    "lib/console/mess_codes_internal.h",
    "lib/resource/flag_codes_internal.h",
    "lib/resource/option_codes_internal.h",
    "lib/util/missing_internal.h",
]

# (file, regular expression on the line or None for the whole file, why).
ALLOWED = [
    ("tests/console/mess_test.cpp", None,
     "the message module's own test: the masks and codes are the numbers under test"),
    ("tests/resource/flag_test.cpp", None,
     "the flag module's own test: indices and switches as table positions"),
    ("tests/resource/resrc_help_test.cpp", r"\{RES_OPT_HELP, 7, 0\}",
     "7 is outside the catalogue on purpose"),
    ("tests/map/domain_object_test.cpp", r"\.proj\(77\)",
     "77 is no projection code on purpose"),
    ("tests/resource/resrc_decode_test.cpp", r"RES_enter\(&row, 1\)",
     "1 is outside the catalogue on purpose"),
]

NUM = r"-?(?:0[xX][0-9A-Fa-f]+|\d+)[uUlL]*"
CONTEXTS = [
    ("message code or class",
     re.compile(r"\b(?:MESS_(?:print|check|hold)|DOM_print)\s*\(\s*" + NUM + r"\s*[,)]")),
    ("MESS_set code", re.compile(r"\bMESS_set\s*\(\s*" + NUM + r"\s*,")),
    ("MESS_set mask", re.compile(r"\bMESS_set\s*\([^,()]+,\s*" + NUM + r"\s*\)")),
    ("flag index",
     re.compile(r"\bFLAG_(?:get|getl|set|setl|getplot|setplot)\s*\(\s*" + NUM + r"\s*[,)]")),
    ("projection code",
     re.compile(r"(?:\.|->)proj\s*(?:==|!=|<=|>=|<|>|=(?!=))\s*" + NUM + r"\b")),
    ("projection code", re.compile(r"\b" + NUM + r"\s*(?:==|!=|<=|>=|<|>)\s*[\w.>-]*(?:\.|->)proj\b")),
    ("projection code", re.compile(r"\bmake_domain\s*\(\s*" + NUM + r"\s*[,)]")),
    ("projection code", re.compile(r"\.proj\s*\(\s*" + NUM + r"\s*\)")),
    ("projection code", re.compile(r"\.proj\s+(?:not\s+)?in\s*\([^)]*\b\d")),
    ("data type",
     re.compile(r"\bRES_(?:getval|conv_data)\s*\((?:[^;()]|\(\))*,\s*" + NUM + r"\s*\)")),
    ("data type",
     re.compile(r"\bRES_(?:new|append)\s*\([^,]+,[^,]+,[^,]+,\s*" + NUM + r"\s*\)")),
    ("option code", re.compile(r"\bRES_enter\s*\([^,()]*,\s*[1-9]\d*\s*\)")),
    ("option code", re.compile(r"\bRES_help_item\s*\(\s*[1-9]\d*\s*\)")),
    ("option code list",
     re.compile(r"\bint\s+\w*(?:[kK]ey|[pP]os)\w*\s*\[\]\s*=\s*\{[^}]*?\b[1-9]\d*\b")),
]
# The Python package: the missing value and hexadecimal masks by name.
PY_CONTEXTS = [
    ("missing value", re.compile(r"(?<![\w.])-9999\b")),
    ("projection codes", re.compile(r"=\s*range\(1,\s*10\)")),
    ("mask", re.compile(r"\b0[xX][0-9A-Fa-f]+\b")),
]
C_NAME = re.compile(r"^(QMX_MISSING|DOM_PROJ_\w+|MESS_\w+|FLAG_\w+|RES_\w+)\s*=\s*(" + NUM + r")\s*(#.*)?$")


def read(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as fh:
        return fh.read()


def header_values():
    """Every public code name with its value, from the headers."""
    values = {}
    pending = []
    for rel in PUBLIC:
        text = re.sub(r"/\*.*?\*/", " ", read(rel), flags=re.S)
        for name, expr in re.findall(r"^[ \t]*#define[ \t]+([A-Z]\w*)[ \t]+(.+?)[ \t]*$", text, re.M):
            pending.append((name, expr))
        for body in re.findall(r"enum\s*\{(.*?)\}", text, re.S):
            for name, expr in re.findall(r"([A-Z]\w*)\s*=\s*([^,]+)", body):
                pending.append((name, expr.strip()))
    for _ in range(3):  # names defined by other names
        for name, expr in pending:
            py = re.sub(r"\b(0[xX][0-9A-Fa-f]+|\d+)[uU]\b", r"\1", expr)
            py = re.sub(r"(\d+\.\d*)f\b", r"\1", py)
            try:
                values[name] = eval(py, {"__builtins__": {}}, dict(values))  # noqa: S307
            except Exception:  # an include guard or a not yet known name
                pass
    return values


def check_aliases(errors):
    for rel in ALIASES:
        for n, line in enumerate(read(rel).splitlines(), 1):
            m = re.match(r"\s*inline constexpr [\w ]+? (k\w+) = (.+);", line)
            if m and re.fullmatch(NUM + r"|-?\d+\.\d*f?", m.group(2).strip()):
                errors.append("%s:%d: %s has a number of its own; alias the public name"
                              % (rel, n, m.group(1)))


def allowed(rel, line):
    for path, pattern, _ in ALLOWED:
        if rel == path and (pattern is None or re.search(pattern, line)):
            return True
    return False


def code_lines(rel, text):
    """Lines of code: comments of C, C++ and Python skipped, as far as a line
    shows them."""
    in_block = False
    for n, line in enumerate(text.splitlines(), 1):
        s = line.strip()
        if rel.endswith(".py"):
            if s.startswith("#"):
                continue
            yield n, line.split(" #")[0]
            continue
        if rel.endswith(".md"):
            yield n, line
            continue
        if in_block:
            if "*/" in s:
                in_block = False
            continue
        if s.startswith("/*") and "*/" not in s:
            in_block = True
            continue
        if s.startswith(("//", "/*", "*")):
            continue
        yield n, line.split("//")[0]


def scan(errors):
    files = subprocess.run(
        ["git", "ls-files", "*.cpp", "*.h", "*.c", "*.py", "*.md"],
        cwd=ROOT, check=True, capture_output=True, text=True).stdout.split()
    for rel in files:
        if rel in PUBLIC or rel in ALIASES or rel == "scripts/check_codes.py":
            continue
        if not os.path.isfile(os.path.join(ROOT, rel)):
            continue
        text = read(rel)
        contexts = list(CONTEXTS)
        if rel.startswith("python/qmx/"):
            contexts += PY_CONTEXTS
        for n, line in code_lines(rel, text):
            for what, pattern in contexts:
                if pattern.search(line) and not allowed(rel, line):
                    errors.append("%s:%d: bare %s: %s" % (rel, n, what, line.strip()))
                    break


def main():
    errors = []
    values = header_values()
    check_aliases(errors)
    scan(errors)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print("check_codes: %d code(s) written as bare numbers (name them from the public "
              "headers, or add the place to ALLOWED with the reason)" % len(errors),
              file=sys.stderr)
        return 1
    print("check_codes: every code by name (%d public names)" % len(values))
    return 0


if __name__ == "__main__":
    sys.exit(main())
