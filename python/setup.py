"""Builds the qmx package: the library's C++ sources and the NumPy glue of
src/qmx_ext.cpp into one compiled extension, qmx._qmx, with the region and
station databases as package data.

The library's sources are found relative to this file: ../lib and ../data
in the source tree, or vendor/lib and vendor/data in an sdist (which this
file's sdist command fills). Nothing is read from an installed libqmx.

    pip install --no-build-isolation ./python      (from the repository)
"""

import os
import shutil
from concurrent.futures import ThreadPoolExecutor

import numpy
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist

HERE = os.path.dirname(os.path.abspath(__file__))
DATA_FILES = ("qmx.reg", "sao.cty")


def _source_root():
    """The directory holding lib/ and data/: the repository, or the sdist's
    vendor copy."""
    for root in (os.path.join(HERE, ".."), os.path.join(HERE, "vendor")):
        if os.path.isfile(os.path.join(root, "lib", "qmx.h")) and all(
            os.path.isfile(os.path.join(root, "data", f)) for f in DATA_FILES
        ):
            return os.path.normpath(root)
    raise SystemExit(
        "qmx: the library sources were not found: expected ../lib and ../data next to "
        f"{HERE} (the repository) or vendor/lib and vendor/data (an sdist)"
    )


ROOT = _source_root()
LIB = os.path.join(ROOT, "lib")


def _lib_sources():
    found = []
    for dirpath, _, names in os.walk(LIB):
        found += [os.path.join(dirpath, n) for n in names if n.endswith(".cpp")]
    # Absolute paths: the objects then go under the build directory (a
    # relative ../lib would put them beside the built package).
    return sorted(found)


def _stage_data(package_dir):
    """Copies the region and station databases into <package>/data."""
    dest = os.path.join(package_dir, "data")
    os.makedirs(dest, exist_ok=True)
    for name in DATA_FILES:
        shutil.copyfile(os.path.join(ROOT, "data", name), os.path.join(dest, name))


class BuildPy(build_py):
    def run(self):
        super().run()
        _stage_data(os.path.join(self.build_lib, "qmx"))


class BuildExt(build_ext):
    """Compiles the sources in parallel (one extension of some forty files)."""

    def build_extensions(self):
        compiler = self.compiler
        jobs = max(1, min(os.cpu_count() or 1, 8))

        def compile_parallel(sources, output_dir=None, macros=None, include_dirs=None, debug=0,
                             extra_preargs=None, extra_postargs=None, depends=None):
            macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
                output_dir, macros, include_dirs, sources, depends, extra_postargs)
            cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)

            def one(obj):
                src, ext = build[obj]
                compiler._compile(obj, src, ext, cc_args, extra_postargs, pp_opts)

            with ThreadPoolExecutor(jobs) as pool:
                list(pool.map(one, objects))
            return objects

        compiler.compile = compile_parallel
        super().build_extensions()

    def run(self):
        super().run()
        if self.inplace:
            # A build in place is used from the source tree: its data too.
            _stage_data(os.path.join(HERE, "qmx"))


class Sdist(sdist):
    """Carries the library's sources and data in vendor/, so that the sdist
    builds without the repository around it."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        if os.path.normpath(ROOT) == os.path.normpath(os.path.join(HERE, "vendor")):
            return
        shutil.copytree(LIB, os.path.join(base_dir, "vendor", "lib"))
        os.makedirs(os.path.join(base_dir, "vendor", "data"))
        for name in DATA_FILES:
            shutil.copyfile(os.path.join(ROOT, "data", name),
                            os.path.join(base_dir, "vendor", "data", name))


# The flags that decide the bits: C++20, no fused multiply-add, no
# fast-math, -O2 (as the library's CMake build). Only PyInit__qmx is
# exported. The CMake build gives the projections' block kernels three more
# flags so that the vectoriser takes their loops (math functions without
# errno, no floating-point traps, the full cost model); setuptools has one
# set of flags for every source, and none of the three changes a value, so
# they go to all of them.
CXXFLAGS = ["-std=c++20", "-O2", "-g0", "-ffp-contract=off", "-fno-fast-math",
            "-fno-math-errno", "-fno-trapping-math", "-fvect-cost-model=dynamic",
            "-fvisibility=hidden", "-fvisibility-inlines-hidden"]

extension = Extension(
    "qmx._qmx",
    sources=sorted(os.path.join("src", n) for n in os.listdir(os.path.join(HERE, "src")) if n.endswith(".cpp"))
    + _lib_sources(),
    include_dirs=[os.path.relpath(LIB, HERE), numpy.get_include()],
    define_macros=[
        # The library's own data directory is the package's data/, found
        # next to the extension (the package also passes it explicitly).
        ("QMX_SHARED_LIBRARY", "1"),
        ("QMX_DATA_FROM_MODULE", '"data"'),
        ("QMX_DATA_DIR", '"/nonexistent/qmx-data"'),
        ("NPY_NO_DEPRECATED_API", "NPY_1_7_API_VERSION"),
    ],
    extra_compile_args=CXXFLAGS,
    libraries=["m", "dl"],
    language="c++",
)

setup(
    ext_modules=[extension],
    cmdclass={"build_py": BuildPy, "build_ext": BuildExt, "sdist": Sdist},
)
