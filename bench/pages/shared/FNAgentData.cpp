/*
 * Keeps one process-wide source function for the agent data and sends that data to the driver as
 * item-bound tags. The source lives in a function-local static and SetFNAgentDataSource replaces
 * it. FNAgentData calls the source, and raises when none is set. SendAgentPosition sends the sign
 * 1222, then the composite 1223 when it has sub-tags, then 1226 when flagged, then the composite
 * 1224.
 */
#include "FNAgentData.h"

#include "driver/TarvoError.h"
#include "driver/untDriver.h"

namespace {

TFNAgentDataSource &Source()
{
    // A function-local static is built on first call, so a registration made from any translation
    // unit's start-up code finds it ready.
    static TFNAgentDataSource source;
    return source;
}

constexpr int TagAgentSign = 1222;
constexpr int TagAgentData = 1223;
constexpr int TagSupplierData = 1224;
constexpr int TagSupplierINN = 1226;
constexpr int TagTypeByte = 0;

void AddStrTags(TDriver &Driver, const QList<TFNStrTag> &Tags)
{
    for (const TFNStrTag &tag : Tags)
        Driver.AddTagStr(tag.Tag, tag.Value);
}

} // namespace

// Move-assigns, so an empty function makes HasFNAgentData false again.
void SetFNAgentDataSource(TFNAgentDataSource Source_) { Source() = std::move(Source_); }

bool HasFNAgentData() { return bool(Source()); }

TFNAgentData FNAgentData()
{
    if (!Source())
        throw EDriverError(QStringLiteral("Cannot find Agent page"));
    // Calls the source on every request, so the data follow the page's current fields; an
    // exception from the source passes straight through.
    return Source()();
}

void SendAgentSignPosition(TDriver &Driver, const TFNAgentData &Data)
{
    // Number, type and value must all be set before FNSendTagOperation, which sends them as one
    // tag.
    Driver.setTagNumber(TagAgentSign);
    Driver.setTagType(TagTypeByte);
    Driver.setTagValueInt(Data.AgentSign);
    TDriver::Check(Driver.FNSendTagOperation());
}

void SendAgentDataPosition(TDriver &Driver, const TFNAgentData &Data)
{
    // An empty AgentData list sends no 1223 at all.
    if (Data.AgentData.isEmpty())
        return;
    Driver.BeginSTLVTag(TagAgentData);
    AddStrTags(Driver, Data.AgentData);
    Driver.SendSTLVTagOperation(TagAgentData);
}

void SendSupplierINN(TDriver &Driver, const TFNAgentData &Data)
{
    if (Data.UseSupplierINN)
        Driver.SendTagStrOperation(TagSupplierINN, Data.SupplierINN);
}

void SendSupplierDataPosition(TDriver &Driver, const TFNAgentData &Data)
{
    // Unlike 1223, this is sent even when SupplierData is empty, as a composite with no sub-tags.
    Driver.BeginSTLVTag(TagSupplierData);
    AddStrTags(Driver, Data.SupplierData);
    Driver.SendSTLVTagOperation(TagSupplierData);
}

void SendAgentPosition(TDriver &Driver, const TFNAgentData &Data)
{
    SendAgentSignPosition(Driver, Data);
    SendAgentDataPosition(Driver, Data);
    SendSupplierINN(Driver, Data);
    SendSupplierDataPosition(Driver, Data);
}
