"""Dask arrays through the conversions and formulas: lazily, block by block.

A call with a Dask array among its inputs builds a graph and returns Dask
arrays at once; nothing is computed until the caller asks. The inputs are
broadcast as NumPy broadcasts (Dask's rules), and each block goes through
the same NumPy path as an in-memory call, so a computed result equals the
local one bit for bit. Blocks carry the domain by pickling (its text and
record), so they run on any worker of a distributed cluster.

Dask is not imported unless an input already is a Dask array.
"""

import sys
from typing import Any, Callable, Sequence, Tuple

import numpy as np


def _is_dask(value: Any) -> bool:
    # Only look when dask is loaded: an object cannot be a Dask array
    # otherwise, and importing it costs time.
    mod = sys.modules.get("dask.array")
    return mod is not None and isinstance(value, mod.Array)


def is_lazy(*values: Any) -> bool:
    """True when any input is a Dask array."""
    return "dask.array" in sys.modules and any(_is_dask(v) for v in values)


def _dtype(values: Sequence[Any]) -> Any:
    """The result dtype by the package's rule: float32 when every input that
    has a dtype of its own is float32, float64 otherwise."""
    strong = [np.dtype(v.dtype) for v in values
              if hasattr(v, "dtype") and not isinstance(v, (int, float))]
    return np.float32 if strong and all(d == np.float32 for d in strong) else np.float64


def _block(func: Callable[..., Any], nout: int, dtype: Any, values: Sequence[Any],
           where: Sequence[int], *blocks: Any) -> np.ndarray:
    args = list(values)
    for i, b in zip(where, blocks):
        args[i] = b
    out = func(*args)
    outs = out if nout > 1 else (out,)
    return np.stack([np.asarray(o, dtype=dtype) for o in outs])


def lazy(func: Callable[..., Any], values: Sequence[Any], nout: int) -> Any:
    """`func` (NumPy arrays in, `nout` arrays out) over the inputs block by
    block; one Dask array, or a tuple of them for two outputs. Scalars go to
    every block as they are; arrays are broadcast and cut into the blocks of
    the Dask inputs. The outputs of a block are made together (stacked along
    a new first axis) so that each block is computed once."""
    import dask.array as da

    dtype = _dtype(values)
    where = [i for i, v in enumerate(values) if _is_dask(v) or np.ndim(v) > 0]
    arrays = da.broadcast_arrays(*[values[i] if _is_dask(values[i]) else da.asarray(np.asarray(values[i]))
                                   for i in where])
    _, arrays = da.core.unify_chunks(*sum(([a, tuple(range(a.ndim))] for a in arrays), []))
    consts = [None if i in where else v for i, v in enumerate(values)]
    ndim = arrays[0].ndim
    stacked = da.map_blocks(_block, func, nout, dtype, consts, where, *arrays, dtype=dtype, new_axis=0,
                            chunks=((nout,),) + arrays[0].chunks, meta=np.empty((0,) * (ndim + 1), dtype))
    outs = tuple(stacked[i] for i in range(nout))
    return outs if nout > 1 else outs[0]


def packed(run: Callable[..., Any], fixed: Any, *values: Any) -> Any:
    """`run(values=values, **fixed)`: a formula's NumPy path for one block."""
    return run(values=values, **fixed)


def _convert_block(domain: Any, name: str, a: np.ndarray, b: np.ndarray) -> Tuple[Any, Any]:
    return getattr(domain, name)(a, b)


def convert(domain: Any, name: str, a: Any, b: Any) -> Tuple[Any, Any]:
    """A domain conversion over Dask arrays."""
    import functools

    return lazy(functools.partial(_convert_block, domain, name), (a, b), 2)
