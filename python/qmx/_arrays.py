"""Conversion of scalars and sequences to and from the 32-bit float buffers
of the C interface (NumPy arrays take their own path in ``domain``).

A result has the kind of its input: a float for a scalar, a list for a
sequence. Missing values (-9999 in the library) become NaN; a NaN input is
passed on as the missing value and its result is NaN.
"""

import ctypes
import math

try:
    import numpy as np
except ImportError:  # NumPy is optional
    np = None

from ._lib import MISSING

_PF = ctypes.POINTER(ctypes.c_float)


class Batch:
    """Input values in a C float buffer, with what is needed to give the
    results back in the caller's kind."""

    def __init__(self, values):
        self.kind = "scalar"
        self.nan = None  # where the input was NaN: the result is NaN there
        if isinstance(values, (int, float)):
            seq = [values]
        else:
            self.kind = "list"
            try:
                if isinstance(values, (str, bytes)):
                    raise TypeError("text")
                seq = [float(v) for v in values]
            except (TypeError, ValueError) as err:
                raise TypeError("qmx: coordinates must be numbers, sequences of numbers or arrays") from err
        self.n = len(seq)
        buf = (ctypes.c_float * max(self.n, 1))()
        for i, v in enumerate(seq):
            buf[i] = MISSING if math.isnan(v) else v
        if any(math.isnan(v) for v in seq):
            self.nan = [math.isnan(v) for v in seq]
        self.array = buf
        self.ptr = ctypes.cast(buf, _PF)

    def empty(self):
        """An output buffer of the same length, filled with the missing value
        (a frame without a transform writes nothing): (buffer, pointer)."""
        out = (ctypes.c_float * max(self.n, 1))(*([MISSING] * max(self.n, 1)))
        return out, ctypes.cast(out, _PF)

    def result(self, out, mask=None):
        """The values of an output buffer in the input's kind, missing as NaN;
        points where `mask` is true, or where an input was NaN, are NaN too."""
        vals = [math.nan if out[i] == MISSING else float(out[i]) for i in range(self.n)]
        for m in (mask, self.nan):
            if m is not None:
                vals = [math.nan if bad else v for v, bad in zip(vals, m)]
        return vals[0] if self.kind == "scalar" else vals

    def missing(self, out):
        """Where an output buffer holds the missing value."""
        return [out[i] == MISSING for i in range(self.n)]


def pair(a, b):
    """Two coordinate inputs of equal length as Batches."""
    ba, bb = Batch(a), Batch(b)
    if ba.n != bb.n:
        raise ValueError(f"qmx: coordinate inputs differ in length ({ba.n} and {bb.n})")
    if ba.kind != bb.kind:
        # A scalar with a sequence gives a list back.
        ba.kind = bb.kind = "list"
    if bb.nan is not None:
        ba.nan = bb.nan if ba.nan is None else [x or y for x, y in zip(ba.nan, bb.nan)]
    return ba, bb
