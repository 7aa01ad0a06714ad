/* A C caller of the library: the umbrella header compiles as strict C and
 * the functions link with C linkage. Installs a polar stereographic domain
 * (true at 60 N, oriented at 100 W) and converts its centre, which lies at
 * x = 0, y = -R (1 + sin 60) cos 40 / (1 + sin 40) = -55.43866 (R = 63.7122). */
#include "qmx.h"

#include <math.h>
#include <stdio.h>

/* The multi-key table takes its key texts as variable arguments: entered
 * and found again from C. */
static int table_from_c(void) {
    TabTable t;
    int item = 42;
    int ok;
    if (TAB_create(&t, 3, (int)sizeof item, 2) != 0) return 1;
    if (TAB_enter(&t, &item, "DEN", "72565") != 0) return 2;
    ok = TAB_search(&t, 2, "72565") != NULL && *(int *)TAB_search(&t, 1, "DEN") == 42;
    TAB_clear(&t);
    return ok ? 0 : 3;
}

int main(void) {
    DomainRecord d;
    float x = 0.0f, y = 0.0f, lat = 0.0f, lon = 0.0f;
    DOM_init(&d);
    d.proj = DOM_PROJ_PS;
    d.clat = 40.0f;
    d.clon = -100.0f;
    d.nx = 25;
    d.ny = 17;
    d.dx = 1.2f;
    d.dy = 1.2f;
    if (MAP_domain(&d) != 0) return 1;
    if (MAP_tran(40.0f, -100.0f, &x, &y) != 1) return 2;
    if (fabsf(x) > 1e-5f || fabsf(y + 55.43866f) > 1e-4f) return 3;
    if (MAP_untran(x, y, &lat, &lon) != 1) return 4;
    if (fabsf(lat - 40.0f) > 1e-4f || fabsf(lon + 100.0f) > 1e-4f) return 5;
    {
        /* The array form from C: same result as the per-point call. */
        const float lat_in[2] = {40.0f, 50.0f};
        const float lon_in[2] = {-100.0f, -90.0f};
        float xa[2];
        float ya[2];
        if (MAP_tran_array(2, lat_in, lon_in, xa, ya) != 2 || xa[0] != x || ya[0] != y) return 6;
    }
    if (table_from_c() != 0) return 7;
    printf("%f,%f\n", (double)x, (double)y);
    return 0;
}
