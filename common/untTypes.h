#pragma once
// Small generic helpers shared by the pages.

#include <QtGlobal>

// The smaller of two integers.
inline qint64 Min(qint64 A, qint64 B) { return A < B ? A : B; }
