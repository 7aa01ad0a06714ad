#!/usr/bin/env python3
"""Compare two dumps of the projection pin test output by output.

    scripts/pin_ulp_diff.py OLD NEW [--list N]

OLD and NEW are written by tests/map/maptran_pin_test with QMX_PIN_DUMP set,
one line per output pair:

    case conversion a_bits b_bits a b status x_bits y_bits

Lines are matched by case, conversion and input bits. Printed: the number
of outputs compared, how many changed, a histogram of the changes in float
ulps, the status changes, the changes per case and conversion, and every
change beyond one ulp and every status change (the first N of each, 200 by
default).

The distance in ulps between two floats is the difference of their ordered
integers: the bits as an integer for a positive float, minus the bits
without the sign for a negative one, so that +0 and -0 are 0 apart and the
smallest positive and negative floats 2 apart, across zero. A NaN is infinitely far from anything but its own bits.

Exit status 1 when an output moved by more than one ulp, a status changed,
or a line is in one dump only; else 0.
"""

import argparse
import math
import struct
import sys
from collections import Counter, defaultdict


def ordered(bits: int) -> int:
    return -(bits & 0x7FFFFFFF) if bits & 0x80000000 else bits


def is_nan(bits: int) -> bool:
    return (bits & 0x7F800000) == 0x7F800000 and (bits & 0x007FFFFF) != 0


def ulps(old: int, new: int) -> float:
    if old == new:
        return 0
    if is_nan(old) or is_nan(new):
        return math.inf
    return abs(ordered(old) - ordered(new))


def as_float(bits: int) -> str:
    return f"{struct.unpack('<f', struct.pack('<I', bits))[0]:.9g}"


def read_dump(path: str):
    """{(case, conversion, a_bits, b_bits, repeat): (a, b, status, x, y)};
    repeat numbers the lines with the same input within one conversion."""
    out = {}
    seen = Counter()
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            fields = line.split()
            if len(fields) != 9:
                sys.exit(f"{path}:{number}: not a dump line: {line.rstrip()!r}")
            case, conv, a_bits, b_bits, a, b, status, x, y = fields
            key = (case, conv, a_bits, b_bits)
            seen[key] += 1
            out[key + (seen[key],)] = (a, b, int(status), int(x, 16), int(y, 16))
    return out


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--list", type=int, default=200, metavar="N",
                        help="list at most N of the changes beyond one ulp and of the status changes (default 200)")
    args = parser.parse_args()
    old = read_dump(args.old)
    new = read_dump(args.new)

    compared = 0
    histogram = Counter()  # "0" (sign of a zero), "1", "2", ">2"
    per_conversion = defaultdict(Counter)
    status_changes = []
    beyond = []
    for key, (a, b, status, x, y) in old.items():
        other = new.get(key)
        if other is None:
            continue
        compared += 2
        if other[2] != status:
            status_changes.append((key, status, other[2]))
            continue
        for axis, was, now in (("x", x, other[3]), ("y", y, other[4])):
            if was == now:
                continue
            d = ulps(was, now)
            bucket = "0" if d == 0 else "1" if d == 1 else "2" if d == 2 else ">2"
            histogram[bucket] += 1
            per_conversion[key[:2]][bucket] += 1
            if d > 1:
                beyond.append((key, a, b, axis, was, now, d))
    only_old = [k for k in old if k not in new]
    only_new = [k for k in new if k not in old]

    changed = sum(histogram.values())
    print(f"outputs compared: {compared}")
    print(f"outputs changed:  {changed}")
    print(f"  by 0 ulps (sign of a zero): {histogram['0']}")
    print(f"  by 1 ulp:   {histogram['1']}")
    print(f"  by 2 ulps:  {histogram['2']}")
    print(f"  by >2 ulps: {histogram['>2']}")
    print(f"status changes:   {len(status_changes)}")
    if only_old or only_new:
        print(f"lines in {args.old} only: {len(only_old)}; in {args.new} only: {len(only_new)}")
    if per_conversion:
        print("\nchanges per case and conversion (0 / 1 / 2 / >2 ulps):")
        for (case, conv), c in sorted(per_conversion.items()):
            print(f"  {case} {conv}: {c['0']} / {c['1']} / {c['2']} / {c['>2']}")
    if status_changes:
        print("\nstatus changes (case conversion input: old -> new):")
        for key, was, now in status_changes[: args.list]:
            a, b = old[key][:2]
            print(f"  {key[0]} {key[1]} ({a}, {b}) [{key[2]} {key[3]}]: {was} -> {now}")
        if len(status_changes) > args.list:
            print(f"  ... and {len(status_changes) - args.list} more")
    if beyond:
        print("\nchanged by more than one ulp (case conversion input output old new ulps):")
        for key, a, b, axis, was, now, d in beyond[: args.list]:
            print(f"  {key[0]} {key[1]} ({a}, {b}) [{key[2]} {key[3]}] {axis} "
                  f"{as_float(was)} [{was:08x}] -> {as_float(now)} [{now:08x}] {d}")
        if len(beyond) > args.list:
            print(f"  ... and {len(beyond) - args.list} more")
    failed = bool(beyond or status_changes or only_old or only_new)
    print("\nFAIL" if failed else "\nOK: every change within one ulp, no status changed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
