#pragma once
// What every fuzz target shares: the input as Qt types, and a check that
// stops the run (libFuzzer keeps the input that broke it) when a property
// of the code under test does not hold.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The input bytes, not copied.
inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input split at its first `parts - 1` line feeds: several strings from
// one input (missing parts are empty).
inline QList<QByteArray> FuzzParts(const uint8_t *data, size_t size, int parts)
{
    QList<QByteArray> out;
    QByteArray rest = FuzzBytes(data, size);
    for (int i = 1; i < parts; ++i) {
        const qsizetype cut = rest.indexOf('\n');
        out << (cut < 0 ? rest : rest.left(cut));
        rest = cut < 0 ? QByteArray() : rest.mid(cut + 1);
    }
    out << rest;
    return out;
}

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
