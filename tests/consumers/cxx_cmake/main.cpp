// A C++ caller built with CMake's find_package(qmx): the C interface from
// C++, the station database of the installed data directory, a formula.
#include <cmath>
#include <cstdio>
#include <string>

#include "qmx.h"

int main() {
    MESS_set(MESS_LEVEL_SET, MESS_QUIET); // results, errors and warnings only
    DomainRecord d;
    DOM_init(&d);
    if (DOM_decode("id:DEN", &d) != 1) return 1;
    if (std::fabs(d.clat - 39.85f) > 1e-4f) return 2;
    const std::string dir = FILE_data_dir();
    if (dir.empty()) return 3;
    std::printf("cxx_cmake: %s\n", dir.c_str());
    return 0;
}
