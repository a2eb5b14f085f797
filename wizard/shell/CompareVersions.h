#pragma once
// Comparison of two four-part versions (major, minor, release, build).

// -1 when a is lower than b, 0 when equal, 1 when higher; the parts are
// compared in order, each as an unsigned number.
int CompareVersions(unsigned a1, unsigned a2, unsigned a3, unsigned a4, unsigned b1, unsigned b2, unsigned b3,
                    unsigned b4);
