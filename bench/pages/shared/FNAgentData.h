#pragma once
// The agent page's item-level senders, reached by the FN operation page
// without including another area: the agent page registers its senders
// while it lives, the operation page calls them after adding an item.

#include <functional>

struct TFNAgentData
{
    // Each sends one block of the agent page's item data to the driver
    // (inside the caller's command bracket; a failure raises as usual).
    std::function<void()> SendAgentSignPosition;
    std::function<void()> SendAgentDataPosition;
    std::function<void()> SendSupplierINN;
    std::function<void()> SendSupplierDataPosition;

    // False when no agent page has registered.
    explicit operator bool() const
    {
        return SendAgentSignPosition && SendAgentDataPosition && SendSupplierINN && SendSupplierDataPosition;
    }
};

// Registers the agent page's senders (an empty TFNAgentData when the page
// goes away).
void SetFNAgentData(const TFNAgentData &Data);
// The registered senders; empty when there is no agent page.
TFNAgentData FNAgentData();
