#pragma once
// The agent data of the receipt item being formed, as the agent page holds
// it, and the item-bound tags that carry it. The agent page registers itself
// as the source; other pages (the receipt item with agent) read the data
// through FNAgentData() and send it with SendAgentPosition().

#include <QList>
#include <QString>

#include <functional>

class TDriver;

// One string tag: its number and value.
struct TFNStrTag
{
    int Tag = 0;
    QString Value;
};

struct TFNAgentData
{
    int AgentSign = 0;             // 1222: the agent sign mask
    QList<TFNStrTag> AgentData;    // sub-tags of 1223, in the order sent
    QList<TFNStrTag> SupplierData; // sub-tags of 1224, in the order sent
    bool UseSupplierINN = false;   // 1226 is sent
    QString SupplierINN;           // 1226
};

// The source is a function that collects the data (it raises EDriverError
// for a value it refuses). An empty function unregisters.
using TFNAgentDataSource = std::function<TFNAgentData()>;
void SetFNAgentDataSource(TFNAgentDataSource Source);
bool HasFNAgentData();
// The data of the registered source; EDriverError "Cannot find Agent page"
// when none is registered.
TFNAgentData FNAgentData();

// The item-bound agent tags, each call checked (the first failure ends the
// command, later tags are not sent).
void SendAgentSignPosition(TDriver &Driver, const TFNAgentData &Data);
// Nothing when there is no agent data; else the composite 1223.
void SendAgentDataPosition(TDriver &Driver, const TFNAgentData &Data);
// 1226 when it is used.
void SendSupplierINN(TDriver &Driver, const TFNAgentData &Data);
// The composite 1224, empty when there is no supplier data.
void SendSupplierDataPosition(TDriver &Driver, const TFNAgentData &Data);
// All four above, in that order.
void SendAgentPosition(TDriver &Driver, const TFNAgentData &Data);
