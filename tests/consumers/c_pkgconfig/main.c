/* A C caller of the installed library, built with
 *   cc main.c $(pkg-config --cflags --libs qmx)
 * It never calls RES_init: the region "us" and the station "id:DEN" must
 * still decode from the installed data directory.
 *   consumer_pc REGION LAT LON
 * decodes only REGION and checks its centre: run with qmxfile naming a
 * directory of the caller's own, the region is looked up there. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "qmx.h"

int main(int argc, char **argv) {
    DomainRecord d;
    float x = 0.0f, y = 0.0f;
    /* Only results, errors and warnings: the library's progress messages
     * would otherwise reach standard output. */
    MESS_set(MESS_LEVEL_SET, MESS_QUIET);

    if (argc == 4) {
        DOM_init(&d);
        if (DOM_decode(argv[1], &d) != 2) return 11;
        if (fabs(d.clat - atof(argv[2])) > 1e-6 || fabs(d.clon - atof(argv[3])) > 1e-6) return 12;
        printf("c_pkgconfig: %s found\n", argv[1]);
        return 0;
    }

    DOM_init(&d);
    if (DOM_decode("us", &d) != 2) return 1; /* a region of the database */
    if (d.proj != DOM_PROJ_PS || fabsf(d.clat - 39.0f) > 1e-6f || fabsf(d.clon + 97.0f) > 1e-6f)
        return 2;

    DOM_init(&d);
    if (DOM_decode("ps,id:DEN,25,17,1,1", &d) != 1) return 3; /* a station */
    if (fabsf(d.clat - 39.85f) > 1e-4f || fabsf(d.clon + 104.66f) > 1e-4f) return 4;
    if (MAP_domain(&d) != 0) return 5;
    /* The centre of the domain is the centre of its grid. */
    if (MAP_tran(d.clat, d.clon, &x, &y) != 1) return 6;
    if (MAP_grid_untran(x, y, &x, &y) != 0) return 7;
    if (fabsf(x - 12.0f) > 1e-3f || fabsf(y - 8.0f) > 1e-3f) return 8;
    printf("c_pkgconfig: %s\n", FILE_data_dir());
    return 0;
}
