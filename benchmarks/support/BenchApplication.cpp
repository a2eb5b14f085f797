/*
 * The constructor puts settings and device memory under FDir.
 */
#include "BenchApplication.h"

TBenchApplication::TBenchApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    BenchUseTemporaryDevice(FDir);
}
