#include "CompareVersions.h"

int CompareVersions(unsigned a1, unsigned a2, unsigned a3, unsigned a4, unsigned b1, unsigned b2, unsigned b3,
                    unsigned b4)
{
    const unsigned a[] = {a1, a2, a3, a4};
    const unsigned b[] = {b1, b2, b3, b4};
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}
