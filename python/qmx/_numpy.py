"""NumPy semantics shared by the conversions and the formulas.

Every call goes the same way: the inputs are checked (real numbers only),
broadcast against each other as NumPy broadcasts, and handed with freshly
allocated outputs of the broadcast shape to one call of the compiled core,
which casts them to 32-bit floats in chunks of a bounded buffer.

Rules (the tests hold them as a table):

- inputs: Python and NumPy scalars, 0-d and n-d arrays, sequences; masked
  arrays; bool, complex, datetime64, timedelta64, object, bytes and str
  inputs raise ``TypeError``;
- the result has the broadcast shape; it is float32 when every input that
  has a dtype of its own (arrays, NumPy scalars, sequences) is float32,
  float64 otherwise (Python scalars adapt, as in NumPy);
- all-scalar inputs give a NumPy scalar (``np.float64`` is a Python float);
  sequences without any array give lists, as pyproj does; anything else an
  ndarray;
- a masked input gives a masked result with the inputs' masks combined;
  masked points are not converted (their data is NaN);
- a missing result (out of the formula's domain, a point the projection
  cannot show, a NaN input) is NaN.
"""

from typing import Any, List, Sequence, Tuple

import numpy as np

# dtype kinds that are real numbers: signed, unsigned, float.
_REAL_KINDS = "iuf"


class Prepared:
    """The inputs of one call, checked and ready for the compiled core."""

    __slots__ = ("arrays", "shape", "dtype", "mask", "kind")

    def __init__(self, arrays, shape, dtype, mask, kind):
        self.arrays = arrays
        self.shape = shape
        self.dtype = dtype
        self.mask = mask
        self.kind = kind

    def outputs(self, count: int) -> Tuple[np.ndarray, ...]:
        # The core iterates over at least one dimension: a 0-d call runs
        # as a call of one value.
        shape = self.shape or (1,)
        return tuple(np.empty(shape, dtype=self.dtype) for _ in range(count))

    def result(self, out: np.ndarray) -> Any:
        if not self.shape:
            out = out.reshape(())
        if self.mask is not None:
            res = np.ma.MaskedArray(out, mask=self.mask)
            return res[()] if self.kind == "scalar" else res
        if self.kind == "scalar":
            return out[()]
        if self.kind == "list":
            return out.tolist()
        return out


def _reject(func: str, name: str, dtype: Any) -> TypeError:
    return TypeError(f"{func}: {name} must be real numbers, not {dtype}")


def prepare(func: str, names: Sequence[str], values: Sequence[Any]) -> Prepared:
    """Checks and broadcasts the inputs of `func` (argument names for the
    messages)."""
    arrays: List[np.ndarray] = []
    masks = []
    strong = []  # dtypes of the inputs that have one of their own
    any_array = False
    any_sequence = False
    masked = False
    for name, value in zip(names, values):
        if isinstance(value, (bool, np.bool_)):
            raise _reject(func, name, "bool")
        if isinstance(value, (int, float)) and not isinstance(value, np.generic):
            data = np.asarray(float(value), dtype=np.float64)
        else:
            if isinstance(value, np.ma.MaskedArray):
                masked = True
                mask = np.ma.getmask(value)
                if mask is not np.ma.nomask and mask.any():
                    masks.append(mask)
                data = np.ma.getdata(value)
                any_array = True
            elif isinstance(value, np.ndarray):
                data = value
                any_array = data.ndim > 0 or any_array
            elif isinstance(value, np.generic):
                data = np.asarray(value)
            elif isinstance(value, (str, bytes)):
                raise _reject(func, name, type(value).__name__)
            else:
                data = np.asarray(value)
                if data.ndim > 0:
                    any_sequence = True
            if data.dtype.kind not in _REAL_KINDS:
                raise _reject(func, name, data.dtype)
            strong.append(data.dtype)
        arrays.append(data)
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays))
    except ValueError as err:
        shapes = ", ".join(str(a.shape) for a in arrays)
        raise ValueError(f"{func}: the inputs do not broadcast together ({shapes})") from err
    dtype = np.float32 if strong and all(d == np.float32 for d in strong) else np.float64
    mask = None
    if masked:
        mask = np.zeros(shape, dtype=bool)
        for m in masks:
            mask |= m
        # Masked points are not converted: their inputs become NaN.
        for i, a in enumerate(arrays if masks else ()):
            filled = np.array(np.broadcast_to(a, shape), dtype=np.float32 if a.dtype == np.float32 else np.float64)
            filled[mask] = np.nan
            arrays[i] = filled
    if any_array or mask is not None:
        kind = "array" if shape != () else "scalar"
    elif any_sequence:
        kind = "list"
    else:
        kind = "scalar"
    # 0-d operands go to the core as one value each: NumPy's buffered
    # iterator (1.24) hands out a null pointer for a 0-d operand broadcast
    # against arrays.
    arrays = [a.reshape(1) if a.ndim == 0 else a for a in arrays]
    return Prepared(arrays, shape, dtype, mask, kind)
