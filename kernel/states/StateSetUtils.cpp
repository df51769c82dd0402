#include "kernel/states/StateSetUtils.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

void StateSetUtils::ReportInvalid(std::string_view kind, const Type& type)
{
    LogManager::FormatError("StateSetUtils register {0} state is invalid: {1}", kind, type.name);
}

} // namespace Orvane
