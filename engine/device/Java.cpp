#include "engine/device/Java.h"

#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

struct JavaState
{
    std::shared_ptr<JavaSide> current;
};

} // namespace

JavaSide& JavaSide::Current()
{
    std::shared_ptr<JavaSide>& current = Immortal<JavaState>().current;
    if (!current)
        current = std::make_shared<JavaStandIn>();
    return *current;
}

void JavaSide::SetCurrent(std::shared_ptr<JavaSide> side)
{
    Immortal<JavaState>().current = std::move(side);
}

JavaHandle JavaStandIn::CurrentActivity()
{
    return {"Activity", mc_ActivityID};
}

JavaHandle JavaStandIn::Create(std::string_view className, JavaArguments arguments)
{
    JavaHandle created{std::string(className), ++m_LastID};
    Call(created, mc_Constructor, std::move(arguments));
    return created;
}

JavaValue JavaStandIn::Call(const JavaHandle& target, std::string_view method, JavaArguments arguments)
{
    // Both are copies, since a script may make calls and set scripts itself.
    const JavaCall call = m_Calls.emplace_back(JavaCall{target, std::string(method), std::move(arguments)});
    const auto scripted = m_Scripts.find(method);
    return scripted == m_Scripts.end() ? JavaValue() : Script(scripted->second)(call);
}

void JavaStandIn::SetScript(std::string_view method, Script script)
{
    m_Scripts[std::string(method)] = std::move(script);
}

} // namespace Orvane::Engine
