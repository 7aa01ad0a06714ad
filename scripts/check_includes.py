#!/usr/bin/env python3
"""Fails when a library file includes a module it is not allowed to.

A module is a public header lib/<dir>/<name>.h with the sources and internal
headers named after it (<name>.cpp, <name>_<concern>.cpp, <name>_*.h);
FILE_MODULE names the module of the files that do not follow that rule. An
internal header of a module counts as that module.

Shared headers belong to no module: the text toolkit, the missing value, the
export markers, the version text, the data-file reader of the cores, and the
code-name headers. A file that includes a shared header includes the
modules that header brings (SHARED): a code-name header brings the public
header that holds its numbers.

Rules:
- ALLOWED lists, for every module, the modules it may include; anything
  else is an error, and so is a module ALLOWED does not know.
- The leaves (LEAVES) include no other module.
- A core (CORES) takes explicit inputs and returns results; it may include
  only other cores, the shared headers in CORE_SHARED and the type headers
  in CORE_TYPES, never a shell's module.
- No module includes another module's *_testing.h (test resets are for the
  tests alone).

The module graph of docs/architecture.md is drawn from ALLOWED; this script
checks that the page shows the current one (--write-graph rewrites it).

Run from anywhere: python3 scripts/check_includes.py [--write-graph]
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LIB = os.path.join(ROOT, "lib")
DOC = os.path.join(ROOT, "docs", "architecture.md")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Files whose module the naming rule does not give (path patterns under lib/).
FILE_MODULE = {
    "util/data_file.cpp": "files",  # the files module's reader of data files
    "domain/decode*": "decode",  # the domain decoding core
    "map/domain_object*": "domain_object",  # the reentrant domain interface
}

# Shared headers and the modules each brings with it.
SHARED = {
    "qmx_export.h": set(),
    "util/missing.h": set(),
    "util/missing_internal.h": set(),
    # The text toolkit counts as part of every module that uses it; the one
    # function of another module it calls is the string leaf's parse_string,
    # through its token wrapper.
    "util/text_internal.h": set(),
    "util/version_internal.h": set(),
    "util/data_file_internal.h": set(),
    # The stream line reader of the commands (header-only, no state).
    "util/point_line_internal.h": set(),
    # The split of large arrays across threads (header-only, no state).
    "util/parallel_internal.h": set(),
    # The library's own elementary functions (header-only, no state).
    "util/vecmath_internal.h": set(),
    "map/proj_codes_internal.h": {"region"},
    "console/mess_codes_internal.h": {"mess"},
    "resource/flag_codes_internal.h": {"flag"},
    "resource/option_codes_internal.h": {"resrc"},
}

LEAVES = {"calc", "flag", "string", "table", "tools"}

# The cores, and what they may include besides one another.
CORES = {"decode"}
CORE_SHARED = {
    "qmx_export.h",
    "util/missing.h",
    "util/missing_internal.h",
    "util/text_internal.h",
    "util/data_file_internal.h",
    "map/proj_codes_internal.h",
    "console/mess_codes_internal.h",
    "resource/flag_codes_internal.h",
    "resource/option_codes_internal.h",
}
# Public headers a core includes for their types and code names (the domain
# record); a core calls none of their functions.
CORE_TYPES = {"domain/region.h"}

# module: the modules it may include. Drawn from the includes of the day,
# then held there: a new edge is a decision, made here.
ALLOWED = {
    # Leaves.
    "calc": set(),
    "flag": set(),
    "string": set(),
    "table": set(),
    "tools": set(),
    # Utilities.
    "model": {"tools"},
    "date": {"files", "mess", "model", "resrc", "string", "tools"},
    "files": {"date", "flag", "mess", "resrc", "string", "system"},
    # Resources and console.
    "def_read": {"files", "mess", "resrc", "string"},
    "resrc": {"date", "def_read", "files", "flag", "mess", "region", "string", "tools"},
    "mess": {"date", "files", "flag", "string"},
    "system": {"files", "mess", "resrc", "string", "tools"},
    # Domains, projections, places, plots.
    "menu": {"mess", "string", "system"},
    # The Part's decoding functions are shells over the decode core.
    "region": {"cty_read", "decode", "files", "flag", "menu", "mess", "resrc", "string", "system",
               "tools"},
    "decode": set(),  # a core: see CORES
    "maptran": {"calc", "mess", "region", "tools"},
    "domain_object": {"decode", "maptran", "region", "string"},
    "cty_read": {"files", "mess", "resrc", "tools"},
    "cty_tool": {
        "calc", "cty_read", "maptran", "mess", "region", "resrc", "string", "table", "tools"},
    "plt_labl": {"date", "tools"},
    # The umbrella header of the whole interface.
    "qmx": {"*"},
}


def module_of(rel):
    """The module a file under lib/ belongs to; None for a shared header or
    a file of no module."""
    if rel in SHARED:
        return None
    for pattern, module in FILE_MODULE.items():
        if fnmatch.fnmatch(rel, pattern):
            return module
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


def included_modules(inc):
    """The modules an include of lib/<inc> brings."""
    if inc in SHARED:
        return SHARED[inc]
    other = module_of(inc)
    return {other} if other else set()


def check():
    errors = []
    for d, _, files in os.walk(LIB):
        for f in sorted(files):
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, LIB)
            own = module_of(rel)
            if own is None:
                if rel not in SHARED:
                    errors.append("lib/%s: belongs to no module (add it to FILE_MODULE "
                                  "or SHARED)" % rel)
                continue
            if own not in ALLOWED:
                errors.append("lib/%s: module %s is not in ALLOWED" % (rel, own))
                continue
            with open(path, encoding="utf-8") as fh:
                text = fh.read()
            for inc in INCLUDE.findall(text):
                if not os.path.isfile(os.path.join(LIB, inc)):
                    continue  # not a library header
                where = "lib/%s includes %s" % (rel, inc)
                other = module_of(inc)
                if inc.endswith("_testing.h") and other != own:
                    errors.append("%s: another module's test reset" % where)
                if own in CORES:
                    if inc not in CORE_SHARED and inc not in CORE_TYPES and other not in CORES:
                        errors.append("%s: the core %s includes only cores and the "
                                      "toolkit" % (where, own))
                    continue
                for m in sorted(included_modules(inc) - {own}):
                    if "*" in ALLOWED[own]:
                        continue
                    if own in LEAVES:
                        errors.append("%s: %s is a leaf module" % (where, own))
                    elif m not in ALLOWED[own]:
                        errors.append("%s: %s may not include %s (ALLOWED)" % (where, own, m))
    for leaf in LEAVES:
        if ALLOWED.get(leaf):
            errors.append("ALLOWED gives the leaf %s modules to include" % leaf)
    for core in CORES:
        if ALLOWED.get(core, set()) - CORES:
            errors.append("ALLOWED gives the core %s modules that are not cores" % core)
    return errors


def graph():
    """The module graph as a Mermaid flowchart (the umbrella header left out)."""
    lines = ["```mermaid", "flowchart LR"]
    for m in sorted(ALLOWED):
        if m == "qmx":
            continue
        shape = "%s([%s])" % (m, m) if m in CORES else "%s[%s]" % (m, m)
        lines.append("    " + shape)
    for m in sorted(ALLOWED):
        if m == "qmx":
            continue
        for other in sorted(ALLOWED[m]):
            lines.append("    %s --> %s" % (m, other))
    lines.append("```")
    return "\n".join(lines) + "\n"


BEGIN = "<!-- module-graph: generated by scripts/check_includes.py --write-graph -->\n"
END = "<!-- end module-graph -->\n"


def doc_graph_error(write):
    with open(DOC, encoding="utf-8") as fh:
        text = fh.read()
    if BEGIN not in text or END not in text:
        return "docs/architecture.md: no module-graph markers"
    head, rest = text.split(BEGIN, 1)
    body, tail = rest.split(END, 1)
    want = graph()
    if body == want:
        return None
    if write:
        with open(DOC, "w", encoding="utf-8") as fh:
            fh.write(head + BEGIN + want + END + tail)
        print("check_includes: wrote the module graph to docs/architecture.md")
        return None
    return ("docs/architecture.md: the module graph differs from ALLOWED "
            "(python3 scripts/check_includes.py --write-graph)")


def main():
    errors = check()
    e = doc_graph_error("--write-graph" in sys.argv[1:])
    if e:
        errors.append(e)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print("check_includes: %d forbidden include(s)" % len(errors), file=sys.stderr)
        return 1
    print("check_includes: module dependencies as allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
