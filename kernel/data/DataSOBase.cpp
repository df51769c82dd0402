/*
 * Fills a table row from JSON by walking the members its type declares, so a JSON key that matches
 * none of them is passed over.
 */
#include "kernel/data/DataSOBase.h"

#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

constexpr char mc_Mask[] = "******";

} // namespace

void DataSOBase::LoadData(const Engine::Json& token)
{
    const TypedPointer row = TypedPointer::To(*this);
    for (const Member& member : row.type->members)
    {
        // A field whose key is absent keeps the value it already held.
        const Json* value = JsonNodes::Find(token, member.name);
        if (!value)
            continue;

        member.Set(row, StringConverter::ParseValue(JsonNodes::Text(*value), member.type()));
        // Logs the value read back after conversion, not the source text.
        LogManager::FormatDebug("DataSOBase load data( {0} <-> {1} )", member.name,
                                IsSecret(member.name) ? mc_Mask : member.Get(row).ToString());
    }
}

} // namespace Orvane::inline Data
