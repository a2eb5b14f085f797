/*
 * Holds the three moving tables and their model parameters; CorrectTableNumber calls ReadParam
 * only for those.
 */
#include "TableNumber.h"

namespace {

struct TMovingTable
{
    int Table;
    int Param;
};

const TMovingTable MovingTables[] = {
    {18, 72},
    {19, 73},
    {24, 75},
};

} // namespace

int TableNumberParam(int Table)
{
    for (const TMovingTable &entry : MovingTables)
        if (entry.Table == Table)
            return entry.Param;
    // Zero tells CorrectTableNumber to keep the number.
    return 0;
}

int CorrectTableNumber(int Table, const std::function<int(int ParamNumber)> &ReadParam)
{
    const int param = TableNumberParam(Table);
    return param == 0 ? Table : ReadParam(param);
}
