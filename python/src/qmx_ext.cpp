// The compiled core of the Python package: the library's domain objects,
// formulas and station look-up over NumPy arrays, through the NumPy C API.
//
// Every array call is one NumPy iterator over the inputs and the outputs the
// Python side has allocated with the broadcast shape: the iterator
// broadcasts, casts to the 32-bit floats of the C interface in chunks of a
// bounded buffer, and hands contiguous runs to the library's array forms.
// Operands that are already contiguous aligned float32 of the broadcast
// shape are not copied at all. A large call is split across threads as the
// library splits its own arrays. The GIL is released while it runs; a
// domain never changes after creation, so threads share domains without
// any lock of ours.
//
// Missing results are NaN here (the library's -9999.0 never reaches
// Python), and a NaN input is a point not converted.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"
#include "location/cty_read.h"
#include "location/cty_read_internal.h"
#include "map/domain_object.h"
#include "util/missing.h"
#include "resource/resrc.h"
#include "util/data_file_internal.h"
#include "util/parallel_internal.h"

namespace {

constexpr float kMissing = -9999.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Values per operand in the iterator's cast buffers: the memory an array
// call holds beyond its results is this times 4 bytes per operand and
// thread, freed when the call returns.
constexpr npy_intp kBufferSize = 8192;
constexpr int kMaxOperands = 8;
constexpr size_t kMessageSize = 512;
// The largest station file read (the shipped one is far smaller).
constexpr size_t kStationFileLimit = 64u << 20;

// ---- The iterator -----------------------------------------------------------

// A chunk: n contiguous 32-bit values per operand, inputs first.
using ChunkFn = void (*)(const void *ctx, size_t n, char **data);

// One part of an iteration, [begin, end) of the iteration index, on its own
// copy of the iterator; no Python call, so no GIL needed. An error message
// of NumPy's is left in *error.
void iterate_part(NpyIter *it, npy_intp begin, npy_intp end, ChunkFn fn, const void *ctx,
                  char **error) {
    // Many threads on a short call may leave the last parts empty.
    if (begin >= end) return;
    if (NpyIter_ResetToIterIndexRange(it, begin, end, error) != NPY_SUCCEED) return;
    NpyIter_IterNextFunc *next = NpyIter_GetIterNext(it, error);
    if (next == nullptr) return;
    char **data = NpyIter_GetDataPtrArray(it);
    const npy_intp *size = NpyIter_GetInnerLoopSizePtr(it);
    // The library gets runs of at most kBufferSize values, below its own
    // threshold for threads: the threads here are all the call has.
    do {
        for (npy_intp done = 0; done < *size; done += kBufferSize) {
            const npy_intp m = std::min(kBufferSize, *size - done);
            char *at[kMaxOperands];
            for (int k = 0; k < NpyIter_GetNOp(it); ++k)
                at[k] = data[k] + done * static_cast<npy_intp>(sizeof(float));
            fn(ctx, static_cast<size_t>(m), at);
        }
    } while (next(it));
}

// Runs fn over inputs and outputs (nin + nout arrays; the outputs already
// have the broadcast shape). Returns false with a Python exception set.
//
// A large call is split across threads by the library's rule (QMX_THREADS,
// the same threshold as its array forms), each part on a copy of the
// iterator with buffers of its own: NumPy's way of iterating in threads.
// The cast buffers stay small (kBufferSize values an operand, within the
// caches and reused from one chunk to the next) rather than one large
// buffer per call, whose fresh pages cost more to fault in than the cast.
// The split never changes a value: each point is computed alone.
bool iterate(PyObject *const *arrays, int nin, int nout, ChunkFn fn, const void *ctx) {
    const int nop = nin + nout;
    if (nop > kMaxOperands) {
        PyErr_SetString(PyExc_ValueError, "qmx: too many operands");
        return false;
    }
    PyArrayObject *ops[kMaxOperands] = {};
    PyArray_Descr *dtypes[kMaxOperands] = {};
    npy_uint32 op_flags[kMaxOperands] = {};
    PyArray_Descr *f32 = PyArray_DescrFromType(NPY_FLOAT32);
    for (int i = 0; i < nop; ++i) {
        if (!PyArray_Check(arrays[i])) {
            PyErr_SetString(PyExc_TypeError, "qmx: internal call without arrays");
            Py_DECREF(f32);
            return false;
        }
        ops[i] = reinterpret_cast<PyArrayObject *>(arrays[i]);
        dtypes[i] = f32;
        op_flags[i] = NPY_ITER_NBO | NPY_ITER_ALIGNED | NPY_ITER_CONTIG |
                      (i < nin ? NPY_ITER_READONLY : NPY_ITER_WRITEONLY | NPY_ITER_NO_BROADCAST);
    }
    NpyIter *it = NpyIter_AdvancedNew(
        nop, ops,
        NPY_ITER_EXTERNAL_LOOP | NPY_ITER_BUFFERED | NPY_ITER_GROWINNER | NPY_ITER_ZEROSIZE_OK |
            NPY_ITER_RANGED | NPY_ITER_DELAY_BUFALLOC,
        NPY_KEEPORDER, NPY_UNSAFE_CASTING, op_flags, dtypes, -1, nullptr, nullptr, kBufferSize);
    Py_DECREF(f32);
    if (it == nullptr) return false;
    const npy_intp total = NpyIter_GetIterSize(it);
    if (total == 0) return NpyIter_Deallocate(it) == NPY_SUCCEED;
    const bool needs_api = NpyIter_IterationNeedsAPI(it);
    const int parts = needs_api ? 1
                                : qmx::parallel::split_count(static_cast<size_t>(total),
                                                             qmx::parallel::kSplitThreshold);
    // The copies are made with the GIL held (they take references).
    std::vector<NpyIter *> iters{it};
    for (int p = 1; p < parts; ++p) {
        NpyIter *copy = NpyIter_Copy(it);
        if (copy == nullptr) break;
        iters.push_back(copy);
    }
    char *errors[qmx::parallel::kMaxThreads] = {};
    if (static_cast<int>(iters.size()) == parts) {
        PyThreadState *saved = needs_api ? nullptr : PyEval_SaveThread();
        qmx::parallel::run_parts(
            static_cast<size_t>(total), parts, static_cast<size_t>(kBufferSize),
            [&](size_t begin, size_t end, int part) {
                iterate_part(iters[static_cast<size_t>(part)], static_cast<npy_intp>(begin),
                             static_cast<npy_intp>(end), fn, ctx, &errors[part]);
                return size_t{0};
            });
        if (saved != nullptr) PyEval_RestoreThread(saved);
    }
    bool ok = static_cast<int>(iters.size()) == parts && !PyErr_Occurred();
    for (int p = 0; ok && p < parts; ++p) {
        if (errors[p] != nullptr) {
            PyErr_SetString(PyExc_ValueError, errors[p]);
            ok = false;
        }
    }
    for (NpyIter *i : iters)
        ok = NpyIter_Deallocate(i) == NPY_SUCCEED && ok;
    return ok;
}

bool unpack_arrays(PyObject *seq, int want, PyObject **out, const char *what) {
    if (!PyTuple_Check(seq) || PyTuple_GET_SIZE(seq) != want) {
        PyErr_Format(PyExc_TypeError, "qmx: %d %s expected", want, what);
        return false;
    }
    for (int i = 0; i < want; ++i)
        out[i] = PyTuple_GET_ITEM(seq, i);
    return true;
}

// ---- Formulas ---------------------------------------------------------------

// What an argument must be for the formula to be defined; outside it the
// result is NaN. The library tells a temperature from a vapour pressure or
// a mixing ratio by the value 100, so every temperature argument must lie
// above 100 K and every vapour pressure and mixing ratio at or below 100.
enum Arg : unsigned char {
    kAny,      // finite (the library's own guards apply)
    kTemp,     // temperature above 100 K
    kPres,     // pressure above 0
    kVapour,   // vapour pressure (hPa) or mixing ratio (g/kg) in 0..100
    kNonNeg,   // 0 or more (wind speed)
    kRelHum,   // relative humidity in 2..100 percent: the library's dew point clamps outside
    kPositive, // above 0
};

enum Rule : unsigned {
    kZeroMissing = 1,     // a 0.0 result is the library's out-of-range value
    kNegativeMissing = 2, // a negative result has no meaning (e >= p in a mixing ratio)
    kDewAboveTemp = 4,    // dew point (argument 1) above the temperature (argument 0)
};

using RunFn = void (*)(size_t n, const float *const *in, float *const *out);

struct Kernel {
    const char *name;
    int nin;
    int nout;
    RunFn run;
    Arg args[5];
    unsigned rules;
};

template <auto F> void run1(size_t n, const float *const *in, float *const *out) {
    F(n, in[0], out[0]);
}
template <auto F> void run2(size_t n, const float *const *in, float *const *out) {
    F(n, in[0], in[1], out[0]);
}
template <auto F> void run3(size_t n, const float *const *in, float *const *out) {
    F(n, in[0], in[1], in[2], out[0]);
}
template <auto F> void run4(size_t n, const float *const *in, float *const *out) {
    F(n, in[0], in[1], in[2], in[3], out[0]);
}
template <auto F> void run5(size_t n, const float *const *in, float *const *out) {
    F(n, in[0], in[1], in[2], in[3], in[4], out[0]);
}

// (T, Td, p) -> (p_lcl, T_lcl): the pressure of the condensation level and
// the dry adiabat's temperature there.
void run_lcl(size_t n, const float *const *in, float *const *out) {
    lcl_pres_array(n, in[0], in[1], in[2], out[0]);
    lcl_temp_array(n, in[0], in[2], out[0], out[1]);
    for (size_t i = 0; i < n; ++i)
        if (out[0][i] == kMissing) out[1][i] = kMissing;
}

// (T, RH) -> heat index: the dew point of the relative humidity, then the
// library's heat index of (T, Td). The fitted inverse of the vapour
// pressure puts a saturated dew point up to 0.04 K above T, which the heat
// index would refuse; saturated air's dew point is its temperature.
void run_heat_index_rh(size_t n, const float *const *in, float *const *out) {
    dew_temp_array(n, in[0], in[1], out[0]);
    for (size_t i = 0; i < n; ++i)
        if (out[0][i] > in[0][i]) out[0][i] = in[0][i];
    heat_index_array(n, in[0], out[0], out[0]);
}

// The entry of a table of named entries called `name`; null, with a
// ValueError naming the kind of entry, when there is none.
template <class T, size_t N>
const T *find_named(const T (&table)[N], const char *name, const char *kind) {
    for (const T &entry : table)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    PyErr_Format(PyExc_ValueError, "qmx: no %s %s", kind, name);
    return nullptr;
}

const Kernel kKernels[] = {
    {"pot_temp", 2, 1, run2<pot_temp_array>, {kTemp, kPres}, 0},
    {"temp_on_dryad", 2, 1, run2<temp_on_dryad_array>, {kTemp, kPres}, kZeroMissing},
    {"vapor_pr", 1, 1, run1<vapor_pr_array>, {kTemp}, 0},
    {"temp_vapor_pr", 1, 1, run1<temp_vapor_pr_array>, {kPositive}, kZeroMissing},
    {"dew_temp", 2, 1, run2<dew_temp_array>, {kTemp, kRelHum}, 0},
    {"rel_hum", 2, 1, run2<rel_hum_array>, {kTemp, kTemp}, kDewAboveTemp},
    {"mix_ratio_e", 2, 1, run2<mix_ratio_array>, {kVapour, kPres}, kNegativeMissing},
    {"mix_ratio_sat", 2, 1, run2<mix_ratio_array>, {kTemp, kPres}, kNegativeMissing},
    {"spec_hum", 2, 1, run2<spec_hum_array>, {kTemp, kPres}, kNegativeMissing},
    {"temp_on_mixrat", 2, 1, run2<temp_on_mixrat_array>, {kPositive, kPres}, kZeroMissing},
    {"virt_temp", 3, 1, run3<virt_temp_array>, {kTemp, kVapour, kPres}, 0},
    {"virt_pot_temp", 3, 1, run3<virt_pot_temp_array>, {kTemp, kVapour, kPres}, 0},
    {"thetae_on_satad", 2, 1, run2<thetae_on_satad_array>, {kTemp, kPres}, kZeroMissing},
    {"temp_on_satad", 2, 1, run2<temp_on_satad_array>, {kTemp, kPres}, 0},
    {"eq_pot_temp", 3, 1, run3<eq_pot_temp_array>, {kTemp, kTemp, kPres}, kDewAboveTemp},
    {"lcl", 3, 2, run_lcl, {kTemp, kTemp, kPres}, kZeroMissing | kDewAboveTemp},
    {"wet_bulb", 3, 1, run3<wet_bulb_array>, {kTemp, kTemp, kPres}, kZeroMissing | kDewAboveTemp},
    {"wet_bulb_pot_temp",
     3,
     1,
     run3<wet_bulb_pot_temp_array>,
     {kTemp, kTemp, kPres},
     kZeroMissing | kDewAboveTemp},
    {"conv_temp", 3, 1, run3<conv_temp_array>, {kPositive, kPres, kPres}, kZeroMissing},
    {"interp_temp", 5, 1, run5<interp_temp_array>, {kTemp, kTemp, kPres, kPres, kPres}, 0},
    {"wind_chill_temp", 2, 1, run2<wind_chill_temp_array>, {kTemp, kNonNeg}, 0},
    {"wind_chill_temp2", 2, 1, run2<wind_chill_temp2_array>, {kTemp, kNonNeg}, 0},
    {"wind_chill", 2, 1, run2<wind_chill_array>, {kTemp, kNonNeg}, 0},
    {"heat_index", 2, 1, run2<heat_index_array>, {kTemp, kTemp}, kDewAboveTemp},
    {"heat_index_rh", 2, 1, run_heat_index_rh, {kTemp, kRelHum}, 0},
    {"humiture", 2, 1, run2<humiture_array>, {kTemp, kTemp}, kDewAboveTemp},
    {"temp_hum_index", 2, 1, run2<temp_hum_index_array>, {kAny, kAny}, kDewAboveTemp},
    {"sfc_pr_alt", 2, 1, run2<sfc_pr_alt_array>, {kPositive, kAny}, 0},
    {"pres_alt", 1, 1, run1<pres_alt_array>, {kPositive}, 0},
    {"calc_earth_dist", 4, 1, run4<calc_earth_dist_array>, {kAny, kAny, kAny, kAny}, 0},
};

bool arg_ok(Arg kind, float v) {
    switch (kind) {
    case kAny:
        return std::isfinite(v);
    case kTemp:
        return v > 100.0f && std::isfinite(v);
    case kPres:
    case kPositive:
        return v > 0.0f && std::isfinite(v);
    case kVapour:
        return v >= 0.0f && v <= 100.0f;
    case kNonNeg:
        return v >= 0.0f && std::isfinite(v);
    case kRelHum:
        return v >= 2.0f && v <= 100.0f;
    }
    return false;
}

void formula_chunk(const void *ctx, size_t n, char **data) {
    const Kernel &k = *static_cast<const Kernel *>(ctx);
    const float *in[5] = {};
    float *out[2] = {};
    for (int j = 0; j < k.nin; ++j)
        in[j] = reinterpret_cast<const float *>(data[j]);
    for (int j = 0; j < k.nout; ++j)
        out[j] = reinterpret_cast<float *>(data[k.nin + j]);
    k.run(n, in, out);
    for (size_t i = 0; i < n; ++i) {
        bool bad = (k.rules & kDewAboveTemp) != 0 && in[1][i] > in[0][i];
        for (int j = 0; j < k.nin && !bad; ++j)
            bad = !arg_ok(k.args[j], in[j][i]);
        for (int j = 0; j < k.nout; ++j) {
            const float r = out[j][i];
            if (bad || r == kMissing || ((k.rules & kZeroMissing) != 0 && r == 0.0f) ||
                ((k.rules & kNegativeMissing) != 0 && r < 0.0f))
                bad = true;
        }
        if (bad)
            for (int j = 0; j < k.nout; ++j)
                out[j][i] = kNaN;
    }
}

// formula(name, inputs, outputs): the inputs in the library's order, the
// outputs allocated with the broadcast shape and the result type.
PyObject *py_formula(PyObject *, PyObject *args) {
    const char *name = nullptr;
    PyObject *ins = nullptr;
    PyObject *outs = nullptr;
    if (!PyArg_ParseTuple(args, "sOO", &name, &ins, &outs)) return nullptr;
    const Kernel *kernel = find_named(kKernels, name, "formula");
    if (kernel == nullptr) return nullptr;
    PyObject *arrays[kMaxOperands] = {};
    if (!unpack_arrays(ins, kernel->nin, arrays, "inputs") ||
        !unpack_arrays(outs, kernel->nout, arrays + kernel->nin, "outputs"))
        return nullptr;
    if (!iterate(arrays, kernel->nin, kernel->nout, formula_chunk, kernel)) return nullptr;
    Py_RETURN_NONE;
}

PyObject *py_formula_names(PyObject *, PyObject *) {
    PyObject *list = PyList_New(0);
    if (list == nullptr) return nullptr;
    for (const Kernel &k : kKernels) {
        PyObject *item = Py_BuildValue("(sii)", k.name, k.nin, k.nout);
        if (item == nullptr || PyList_Append(list, item) < 0) {
            Py_XDECREF(item);
            Py_DECREF(list);
            return nullptr;
        }
        Py_DECREF(item);
    }
    return list;
}

// ---- Domains ----------------------------------------------------------------

using PointFn = int (*)(const qmx_domain *, float, float, float *, float *);
using ArrayFn = size_t (*)(const qmx_domain *, size_t, const float *, const float *, float *,
                           float *);

struct Conversion {
    const char *name;
    PointFn one;
    ArrayFn many;
};

const Conversion kConversions[] = {
    {"earth_to_proj", qmx_domain_earth_to_proj, qmx_domain_earth_to_proj_array},
    {"proj_to_earth", qmx_domain_proj_to_earth, qmx_domain_proj_to_earth_array},
    {"grid_to_proj", qmx_domain_grid_to_proj, qmx_domain_grid_to_proj_array},
    {"proj_to_grid", qmx_domain_proj_to_grid, qmx_domain_proj_to_grid_array},
    {"earth_to_grid", qmx_domain_earth_to_grid, qmx_domain_earth_to_grid_array},
    {"grid_to_earth", qmx_domain_grid_to_earth, qmx_domain_grid_to_earth_array},
};

struct ConversionCall {
    const qmx_domain *domain;
    const Conversion *conversion;
};

void conversion_chunk(const void *ctx, size_t n, char **data) {
    const auto &call = *static_cast<const ConversionCall *>(ctx);
    const auto *a = reinterpret_cast<const float *>(data[0]);
    const auto *b = reinterpret_cast<const float *>(data[1]);
    auto *x = reinterpret_cast<float *>(data[2]);
    auto *y = reinterpret_cast<float *>(data[3]);
    bool any_nan = false;
    for (size_t i = 0; i < n; ++i)
        any_nan |= (a[i] != a[i]) | (b[i] != b[i]);
    if (!any_nan) {
        call.conversion->many(call.domain, n, a, b, x, y);
    } else {
        // A NaN input is a point not given: it is not converted. The runs
        // between such points go through the array form (the same bits as
        // the per-point form), so a few NaNs do not slow a large chunk.
        const auto given = [&](size_t i) { return !std::isnan(a[i]) && !std::isnan(b[i]); };
        for (size_t i = 0; i < n;) {
            size_t end = i;
            while (end < n && given(end))
                ++end;
            if (end > i) call.conversion->many(call.domain, end - i, a + i, b + i, x + i, y + i);
            for (i = end; i < n && !given(i); ++i)
                x[i] = y[i] = kNaN;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (x[i] == kMissing || y[i] == kMissing) x[i] = y[i] = kNaN;
}

struct DomainObject {
    PyObject ob_base;
    qmx_domain *domain;
};

const char *optional_text(PyObject *value, bool *ok) {
    *ok = true;
    if (value == nullptr || value == Py_None) return nullptr;
    const char *text = PyUnicode_AsUTF8(value);
    if (text == nullptr) *ok = false;
    return text;
}

int domain_init(PyObject *self, PyObject *args, PyObject *kwargs) {
    static const char *keywords[] = {"text",         "data_dir", "region_file",
                                     "station_file", "view",     nullptr};
    const char *text = nullptr;
    Py_ssize_t length = 0;
    PyObject *dir = nullptr;
    PyObject *regions = nullptr;
    PyObject *stations = nullptr;
    // The plot rectangle (left, right, bottom, top) of the skew-T and
    // tephigram frames, whose factors are derived from it.
    float view[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int has_view = 0;
    PyObject *view_arg = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s#|OOOO", const_cast<char **>(keywords), &text,
                                     &length, &dir, &regions, &stations, &view_arg))
        return -1;
    if (view_arg != nullptr && view_arg != Py_None) {
        if (!PyArg_ParseTuple(view_arg, "ffff", &view[0], &view[1], &view[2], &view[3])) return -1;
        has_view = 1;
    }
    if (std::strlen(text) != static_cast<size_t>(length)) {
        PyErr_SetString(PyExc_ValueError, "qmx.Domain: the domain text holds a NUL character");
        return -1;
    }
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    qmx_lookup lookup{optional_text(dir, &ok1), optional_text(regions, &ok2),
                      optional_text(stations, &ok3)};
    if (!ok1 || !ok2 || !ok3) return -1;
    char message[kMessageSize] = "";
    // Region and station files are read once per process, under the
    // library's own care; the first decode may read them.
    PyThreadState *saved = PyEval_SaveThread();
    qmx_domain *made = qmx_domain_create(text, &lookup, message, sizeof message);
    PyEval_RestoreThread(saved);
    if (made != nullptr && has_view) {
        DomainRecord record;
        qmx_domain_record(made, &record);
        qmx_domain_free(made);
        made = qmx_domain_from_record(&record, view, message, sizeof message);
    }
    if (made == nullptr) {
        PyErr_SetString(PyExc_ValueError, message[0] != '\0' ? message : "invalid domain text");
        return -1;
    }
    auto *obj = reinterpret_cast<DomainObject *>(self);
    qmx_domain_free(obj->domain);
    obj->domain = made;
    return 0;
}

void domain_dealloc(PyObject *self) {
    auto *obj = reinterpret_cast<DomainObject *>(self);
    qmx_domain_free(obj->domain);
    obj->domain = nullptr;
    Py_TYPE(self)->tp_free(self);
}

qmx_domain *domain_of(PyObject *self) {
    auto *obj = reinterpret_cast<DomainObject *>(self);
    if (obj->domain == nullptr) PyErr_SetString(PyExc_ValueError, "qmx: domain not initialised");
    return obj->domain;
}

// convert(name, (a, b), (x, y))
PyObject *domain_convert(PyObject *self, PyObject *args) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    const char *name = nullptr;
    PyObject *ins = nullptr;
    PyObject *outs = nullptr;
    if (!PyArg_ParseTuple(args, "sOO", &name, &ins, &outs)) return nullptr;
    const Conversion *conv = find_named(kConversions, name, "conversion");
    if (conv == nullptr) return nullptr;
    PyObject *arrays[4] = {};
    if (!unpack_arrays(ins, 2, arrays, "inputs") || !unpack_arrays(outs, 2, arrays + 2, "outputs"))
        return nullptr;
    const ConversionCall call{domain, conv};
    if (!iterate(arrays, 2, 2, conversion_chunk, &call)) return nullptr;
    Py_RETURN_NONE;
}

// The library's array form called directly on contiguous float32 arrays,
// without iterator or NaN handling: the benchmark's measure of the C side.
PyObject *domain_raw_convert(PyObject *self, PyObject *args) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    const char *name = nullptr;
    PyArrayObject *arr[4] = {};
    if (!PyArg_ParseTuple(args, "sO!O!O!O!", &name, &PyArray_Type, &arr[0], &PyArray_Type, &arr[1],
                          &PyArray_Type, &arr[2], &PyArray_Type, &arr[3]))
        return nullptr;
    const Conversion *conv = nullptr;
    for (const Conversion &c : kConversions)
        if (std::strcmp(c.name, name) == 0) conv = &c;
    const npy_intp n = PyArray_SIZE(arr[0]);
    for (auto *a : arr) {
        if (PyArray_TYPE(a) != NPY_FLOAT32 || !PyArray_IS_C_CONTIGUOUS(a) || PyArray_SIZE(a) != n ||
            conv == nullptr) {
            PyErr_SetString(PyExc_ValueError, "qmx: raw conversion needs equal float32 arrays");
            return nullptr;
        }
    }
    const auto *a = static_cast<const float *>(PyArray_DATA(arr[0]));
    const auto *b = static_cast<const float *>(PyArray_DATA(arr[1]));
    auto *x = static_cast<float *>(PyArray_DATA(arr[2]));
    auto *y = static_cast<float *>(PyArray_DATA(arr[3]));
    PyThreadState *saved = PyEval_SaveThread();
    const size_t done = conv->many(domain, static_cast<size_t>(n), a, b, x, y);
    PyEval_RestoreThread(saved);
    return PyLong_FromSize_t(done);
}

// convert_point(name, a, b) -> (x, y): the library's per-point form, with
// its missing value as NaN; the tests compare the array path with it.
PyObject *domain_convert_point(PyObject *self, PyObject *args) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    const char *name = nullptr;
    float a = 0.0f;
    float b = 0.0f;
    if (!PyArg_ParseTuple(args, "sff", &name, &a, &b)) return nullptr;
    const Conversion *conv = find_named(kConversions, name, "conversion");
    if (conv == nullptr) return nullptr;
    float x = kMissing;
    float y = kMissing;
    conv->one(domain, a, b, &x, &y);
    const bool missing = x == kMissing || y == kMissing;
    return Py_BuildValue("(dd)", missing ? double(kNaN) : double(x),
                         missing ? double(kNaN) : double(y));
}

PyObject *domain_record(PyObject *self, PyObject *) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    DomainRecord r{};
    qmx_domain_record(domain, &r);
    return Py_BuildValue("(ifffffffffffiii)", static_cast<int>(r.proj), double(r.plat),
                         double(r.plon), double(r.param1), double(r.param2), double(r.param3),
                         double(r.param4), double(r.param5), double(r.clat), double(r.clon),
                         double(r.dx), double(r.dy), static_cast<int>(r.nx), static_cast<int>(r.ny),
                         static_cast<int>(r.ellipsoid));
}

PyObject *domain_limits(PyObject *self, PyObject *) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    float out[4] = {};
    qmx_domain_limits(domain, out);
    return Py_BuildValue("(dddd)", double(out[0]), double(out[1]), double(out[2]), double(out[3]));
}

// corners(proj): ((a0, b0), ... four pairs), None where a corner is off the earth.
PyObject *domain_corners(PyObject *self, PyObject *args) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    int proj = 0;
    if (!PyArg_ParseTuple(args, "p", &proj)) return nullptr;
    float a[4] = {};
    float b[4] = {};
    if (qmx_domain_corners(domain, proj, a, b) < 0) Py_RETURN_NONE;
    PyObject *list = PyList_New(4);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < 4; ++i) {
        const bool off = a[i] == kMissing || b[i] == kMissing;
        PyObject *pair = Py_BuildValue("(dd)", off ? double(kNaN) : double(a[i]),
                                       off ? double(kNaN) : double(b[i]));
        if (pair == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i, pair);
    }
    return list;
}

// dir_adj(direction, x, y, inverse): scalar, NaN when missing.
PyObject *domain_dir_adj(PyObject *self, PyObject *args) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    float dir = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    int inverse = 0;
    if (!PyArg_ParseTuple(args, "fffp", &dir, &x, &y, &inverse)) return nullptr;
    if (std::isnan(dir) || std::isnan(x) || std::isnan(y)) return PyFloat_FromDouble(double(kNaN));
    const float r =
        inverse ? qmx_domain_undir_adj(domain, dir, x, y) : qmx_domain_dir_adj(domain, dir, x, y);
    return PyFloat_FromDouble(r == kMissing ? double(kNaN) : double(r));
}

PyObject *domain_decoded(PyObject *self, PyObject *) {
    const qmx_domain *domain = domain_of(self);
    if (domain == nullptr) return nullptr;
    return PyLong_FromLong(qmx_domain_decoded(domain));
}

PyMethodDef kDomainMethods[] = {
    {"convert", domain_convert, METH_VARARGS, "convert(name, (a, b), (x, y))"},
    {"raw_convert", domain_raw_convert, METH_VARARGS,
     "raw_convert(name, a, b, x, y): the C array form on float32 arrays"},
    {"convert_point", domain_convert_point, METH_VARARGS,
     "convert_point(name, a, b): the library's per-point form"},
    {"record", domain_record, METH_NOARGS, "the fifteen fields of the domain record"},
    {"limits", domain_limits, METH_NOARGS, "(xmin, xmax, ymin, ymax)"},
    {"corners", domain_corners, METH_VARARGS, "corners(proj): four pairs"},
    {"dir_adj", domain_dir_adj, METH_VARARGS, "dir_adj(direction, x, y, inverse)"},
    {"decoded", domain_decoded, METH_NOARGS, "1 a field form, 2 a region"},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject DomainType = {PyVarObject_HEAD_INIT(nullptr, 0)};

// ---- Stations and defaults -------------------------------------------------

// station(path, key): the first record of the location file whose
// identifier, name or five-digit WMO number equals key (letter case
// ignored), as a tuple, or None. The file is read whole by the cores'
// reader (a regular file only, nothing printed) and parsed by the
// location module's own record parser: no module state, GIL released.
PyObject *py_station(PyObject *, PyObject *args) {
    const char *path = nullptr;
    const char *key = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &key)) return nullptr;
    const std::string file = path;
    const std::string wanted = key;
    qmx::files::DataText data;
    CtyRecord rec{};
    bool found = false;
    PyThreadState *saved = PyEval_SaveThread();
    data = qmx::files::read_data_text(file, kStationFileLimit);
    if (data.ok()) {
        std::string_view rest = data.text;
        while (!found && !rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            CtyRecord r{};
            found = qmx::cty::parse_record(line, r) && qmx::cty::matches(wanted.c_str(), r);
            if (found) rec = r;
        }
    }
    PyEval_RestoreThread(saved);
    if (!data.ok()) {
        PyErr_Format(PyExc_OSError, "qmx: cannot read the station file %s: %s", path,
                     data.error.c_str());
        return nullptr;
    }
    if (!found) Py_RETURN_NONE;
    return Py_BuildValue("(yyyyidddi)", rec.id, rec.name, rec.state, rec.country,
                         static_cast<int>(rec.prior), double(rec.lat), double(rec.lon),
                         double(rec.elev), static_cast<int>(rec.wmo));
}

// read_defaults(argv): the library's start-up over the defaults files, the
// environment and the given words; returns the resources the package uses.
PyObject *py_read_defaults(PyObject *, PyObject *args) {
    PyObject *words = nullptr;
    if (!PyArg_ParseTuple(args, "O!", &PyList_Type, &words)) return nullptr;
    std::vector<std::string> texts;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(words); ++i) {
        const char *w = PyUnicode_AsUTF8(PyList_GET_ITEM(words, i));
        if (w == nullptr) return nullptr;
        texts.emplace_back(w);
    }
    std::vector<const char *> argv;
    for (const auto &t : texts)
        argv.push_back(t.c_str());
    argv.push_back(nullptr);
    // The message option, the data directory, the station file and the
    // station priority: the resources a library caller reads.
    static const int keys[] = {RES_OPT_MESSAGE, RES_OPT_FILE_PATH, RES_OPT_CITY_FILE,
                               RES_OPT_STAT_PRIOR, 0};
    RES_init(static_cast<int>(texts.size()), argv.data(), keys, nullptr);
    PyObject *out = PyDict_New();
    if (out == nullptr) return nullptr;
    for (const char *name : {"file_path", "city_file", "message", "stat_prior"}) {
        const char *value = RES_get(name);
        if (value == nullptr) continue;
        PyObject *v =
            PyUnicode_DecodeUTF8(value, static_cast<Py_ssize_t>(std::strlen(value)), "replace");
        if (v == nullptr || PyDict_SetItemString(out, name, v) < 0) {
            Py_XDECREF(v);
            Py_DECREF(out);
            return nullptr;
        }
        Py_DECREF(v);
    }
    return out;
}

PyMethodDef kMethods[] = {
    {"formula", py_formula, METH_VARARGS, "formula(name, inputs, outputs)"},
    {"formula_names", py_formula_names, METH_NOARGS, "[(name, nin, nout)]"},
    {"station", py_station, METH_VARARGS, "station(path, key)"},
    {"read_defaults", py_read_defaults, METH_VARARGS, "read_defaults(argv)"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "qmx._qmx",
                       "Compiled core of qmx (internal; use the qmx package).", -1, kMethods};

} // namespace

PyMODINIT_FUNC PyInit__qmx(void) {
    import_array();
    DomainType.tp_name = "qmx._qmx.Domain";
    DomainType.tp_basicsize = sizeof(DomainObject);
    DomainType.tp_flags = Py_TPFLAGS_DEFAULT;
    DomainType.tp_doc = "Domain(text, data_dir=None, region_file=None, station_file=None)";
    DomainType.tp_new = PyType_GenericNew;
    DomainType.tp_init = domain_init;
    DomainType.tp_dealloc = domain_dealloc;
    DomainType.tp_methods = kDomainMethods;
    if (PyType_Ready(&DomainType) < 0) return nullptr;
    PyObject *m = PyModule_Create(&kModule);
    if (m == nullptr) return nullptr;
    Py_INCREF(&DomainType);
    if (PyModule_AddObject(m, "Domain", reinterpret_cast<PyObject *>(&DomainType)) < 0) {
        Py_DECREF(&DomainType);
        Py_DECREF(m);
        return nullptr;
    }
    // The codes callers read, by the names of the C headers: the Python
    // side takes them from here, never from numbers of its own.
    const struct {
        const char *name;
        long value;
    } codes[] = {
        {"QMX_MISSING", QMX_MISSING},
        {"DOM_PROJ_NONE", DOM_PROJ_NONE},
        {"DOM_PROJ_PS", DOM_PROJ_PS},
        {"DOM_PROJ_LATLON", DOM_PROJ_LATLON},
        {"DOM_PROJ_MERCATOR", DOM_PROJ_MERCATOR},
        {"DOM_PROJ_LAMBERT", DOM_PROJ_LAMBERT},
        {"DOM_PROJ_ORTHOGRAPHIC", DOM_PROJ_ORTHOGRAPHIC},
        {"DOM_PROJ_GNOMONIC", DOM_PROJ_GNOMONIC},
        {"DOM_PROJ_MOLLWEIDE", DOM_PROJ_MOLLWEIDE},
        {"DOM_PROJ_LAMBERT_AZIMUTHAL", DOM_PROJ_LAMBERT_AZIMUTHAL},
        {"DOM_PROJ_SATELLITE", DOM_PROJ_SATELLITE},
        {"DOM_PROJ_FIRST_FRAME", DOM_PROJ_FIRST_FRAME},
        {"DOM_PROJ_SKEWT", DOM_PROJ_SKEWT},
        {"DOM_PROJ_STUVE", DOM_PROJ_STUVE},
        {"DOM_PROJ_EMAGRAM", DOM_PROJ_EMAGRAM},
        {"DOM_PROJ_TEPHIGRAM", DOM_PROJ_TEPHIGRAM},
    };
    for (const auto &c : codes) {
        if (PyModule_AddIntConstant(m, c.name, c.value) < 0) {
            Py_DECREF(m);
            return nullptr;
        }
    }
    return m;
}
