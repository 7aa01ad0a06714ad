/* The library's binary boundary. The library is built with every symbol
 * hidden by default (-fvisibility=hidden); each public header puts its
 * declarations between QMX_BEGIN_API and QMX_END_API, which give them
 * default visibility, so that the shared library exports exactly the C
 * interface its headers document. (The linker's export map,
 * cmake/qmx_exports.map, keeps every other symbol local as well.) For a
 * caller the two markers change nothing. */
#ifndef QMX_QMX_EXPORT_H
#define QMX_QMX_EXPORT_H

#if defined(__GNUC__)
#define QMX_BEGIN_API _Pragma("GCC visibility push(default)")
#define QMX_END_API _Pragma("GCC visibility pop")
#else
#define QMX_BEGIN_API
#define QMX_END_API
#endif

#endif
