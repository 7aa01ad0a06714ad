"""Conversion of scalars, sequences and NumPy arrays to and from the
32-bit float buffers of the C interface.

A result has the kind of its input: a float for a scalar, a list for a
sequence, a float64 NumPy array of the input's shape for an array. Missing
values (-9999 in the library) become NaN; a NaN input is passed on as the
missing value, so it comes back as NaN.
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
    """Input values in C float buffers, with what is needed to give the
    results back in the caller's kind."""

    def __init__(self, values):
        self.kind = "scalar"
        self.shape = None
        self.nan = None  # where the input was NaN: the result is NaN there
        if np is not None and isinstance(values, np.ndarray):
            self.kind = "numpy"
            self.shape = values.shape
            arr = np.ascontiguousarray(values, dtype=np.float32).reshape(-1)
            nan = np.isnan(arr)
            if nan.any():
                self.nan = nan
                arr = np.where(nan, np.float32(MISSING), arr)
            self.array = arr
            self.n = arr.size
            self.ptr = arr.ctypes.data_as(_PF)
            return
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
        if self.kind == "numpy":
            out = np.full(self.n, MISSING, dtype=np.float32)
            return out, out.ctypes.data_as(_PF)
        out = (ctypes.c_float * max(self.n, 1))(*([MISSING] * max(self.n, 1)))
        return out, ctypes.cast(out, _PF)

    def result(self, out, mask=None):
        """The values of an output buffer in the input's kind, missing as NaN;
        points where `mask` (a list or boolean array) is true, or where an
        input was NaN, are NaN too."""
        mask = _union(mask, self.nan)
        if self.kind == "numpy":
            res = out.astype(np.float64)
            res[out == np.float32(MISSING)] = np.nan
            if mask is not None:
                res[mask] = np.nan
            return res.reshape(self.shape)
        vals = [math.nan if out[i] == MISSING else float(out[i]) for i in range(self.n)]
        if mask is not None:
            vals = [math.nan if m else v for v, m in zip(vals, mask)]
        return vals[0] if self.kind == "scalar" else vals

    def missing(self, out):
        """Where an output buffer holds the missing value."""
        if self.kind == "numpy":
            return out == np.float32(MISSING)
        return [out[i] == MISSING for i in range(self.n)]


def _union(m1, m2):
    if m1 is None:
        return m2
    if m2 is None:
        return m1
    if np is not None and (isinstance(m1, np.ndarray) or isinstance(m2, np.ndarray)):
        return np.logical_or(m1, m2)
    return [x or y for x, y in zip(m1, m2)]


def pair(a, b):
    """Two coordinate inputs of equal length as Batches."""
    ba, bb = Batch(a), Batch(b)
    if ba.n != bb.n:
        raise ValueError(f"qmx: coordinate inputs differ in length ({ba.n} and {bb.n})")
    if ba.kind != bb.kind:
        # Mixed kinds (a scalar with a list, say) give the richer kind back.
        order = {"scalar": 0, "list": 1, "numpy": 2}
        ba.kind = bb.kind = max(ba.kind, bb.kind, key=order.get)
        ba.shape = bb.shape = ba.shape or bb.shape
    ba.nan = _union(ba.nan, bb.nan)
    return ba, bb
