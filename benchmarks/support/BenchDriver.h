#pragma once
// The test bench's Driver() on the in-process virtual cash register, for the
// page benchmarks (header only: the wizard's benchmarks have a Driver() of
// their own).

#include "BenchSetup.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"

#include <cstdio>

// Makes Driver() create the virtual cash register and connects it; prints
// the reason on stderr and returns false when it cannot connect.
inline bool BenchConnectDriver()
{
    TarvoComponent::SetFactoryOverride(&NewBenchVirtualTarvo);
    if (Driver().Connect() == 0)
        return true;
    std::fprintf(stderr, "cannot connect to the virtual cash register: %s\n",
                 qPrintable(Driver().ResultCodeDescription()));
    return false;
}
