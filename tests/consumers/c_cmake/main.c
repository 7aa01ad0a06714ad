/* A C caller built with CMake's find_package(qmx): the target qmx::qmx
 * brings the include directory and every library a C program needs. It
 * resolves its own resources with RES_init, then converts a point on the
 * region "ne" of the installed database. */
#include <math.h>
#include <stdio.h>

#include "qmx.h"

int main(int argc, char **argv) {
    static const int keys[] = {RES_OPT_MESSAGE, RES_OPT_FILE_PATH, RES_OPT_PLOT_DOMAIN, 0};
    static const int none[] = {0};
    DomainRecord d;
    float gx = 0.0f, gy = 0.0f, lat = 0.0f, lon = 0.0f;
    (void)argc;
    RES_init(argc, (const char *const *)argv, keys, none);
    MESS_set(MESS_LEVEL_SET_DEFAULT,
             MESS_QUIET); /* results, errors and warnings unless -me says otherwise */
    DOM_init(&d);
    if (DOM_decode("ne", &d) != 2) return 1;
    if (MAP_domain(&d) != 0) return 2;
    /* The grid centre (12, 8) of a 25 by 17 domain is its centre 42 N 76 W. */
    if (MAP_grid_tran(12.0f, 8.0f, &gx, &gy) != 0) return 3;
    if (MAP_untran(gx, gy, &lat, &lon) != 1) return 4;
    if (fabsf(lat - 42.0f) > 1e-3f || fabsf(lon + 76.0f) > 1e-3f) return 5;
    printf("c_cmake: %f,%f\n", (double)lat, (double)lon);
    return 0;
}
