#include "FNAgentData.h"

namespace {
TFNAgentData &Registered()
{
    static TFNAgentData data;
    return data;
}
} // namespace

void SetFNAgentData(const TFNAgentData &Data)
{
    Registered() = Data;
}

TFNAgentData FNAgentData()
{
    return Registered();
}
