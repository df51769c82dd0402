/*
 * Runs a chain of commands that each pass control on themselves, and puts story variables into
 * texts. Execute enters the first enabled command; its Continue leads through ContinueAfter to the
 * next, until Enter finds none left and raises Completed. A command that continues inside OnEnter
 * starts its successor within that same call, so such commands nest. Flowcharts and enabled tags
 * register in one shared Registry, which the static getters read.
 */
#include "engine/story/Flowchart.h"

#include "engine/base/Immortal.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Orvane::Engine
{
namespace
{

struct Registry
{
    std::vector<Ref<Flowchart>> flowcharts;
    std::vector<Ref<CustomTag>> tags;
};

Registry& State()
{
    return Immortal<Registry>();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    // The search resumes behind the inserted value, so a value that holds its own placeholder is
    // not expanded endlessly.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

Ref<Flowchart> Command::GetFlowchart() const
{
    return Owner().GetComponentInParent<Flowchart>();
}

void Command::Continue()
{
    if (!m_IsExecuting)
        return;
    // Cleared before the call, which may already run later commands or even enter this one again.
    m_IsExecuting = false;
    if (const Ref<Flowchart> flowchart = GetFlowchart())
        flowchart->ContinueAfter(*this);
}

const std::vector<Ref<Flowchart>>& Flowchart::All()
{
    std::erase_if(State().flowcharts, [](const Ref<Flowchart>& flowchart) { return !flowchart; });
    return State().flowcharts;
}

void Flowchart::OnCreate()
{
    State().flowcharts.push_back(this);
    // An unnumbered command takes one more than the highest number met so far: 3, 0, 0 become 3,
    // 4, 5.
    int itemId = 0;
    for (const Ref<Command>& command : Commands())
    {
        if (command->ItemId() == 0)
            command->SetItemId(++itemId);
        else
            itemId = std::max(itemId, command->ItemId());
    }
}

void Flowchart::OnDestroy()
{
    std::erase(State().flowcharts, Ref<Flowchart>(this));
}

std::vector<Ref<Command>> Flowchart::Commands() const
{
    return Owner().GetComponents<Command>();
}

void Flowchart::Execute()
{
    // The old command loses its flag without OnStopExecuting, and a late Continue from it then
    // does nothing.
    if (const Ref<Command> running = std::exchange(m_Running, nullptr))
        running->m_IsExecuting = false;
    Enter(0);
}

void Flowchart::Stop()
{
    const Ref<Command> running = std::exchange(m_Running, nullptr);
    if (!running)
        return;
    running->m_IsExecuting = false;
    running->OnStopExecuting();
}

void Flowchart::Reset()
{
    for (const Ref<Command>& command : Commands())
        command->OnReset();
}

void Flowchart::ContinueAfter(Command& command)
{
    if (m_Running.Get() != &command)
        return;
    const std::vector<Ref<Command>> commands = Commands();
    const auto at = std::find(commands.begin(), commands.end(), Ref<Command>(&command));
    // A command that is no longer on the object has no successor; the size as index makes Enter
    // finish the flowchart.
    Enter(at == commands.end() ? commands.size() : std::size_t(at - commands.begin()) + 1);
}

void Flowchart::Enter(std::size_t index)
{
    const std::vector<Ref<Command>> commands = Commands();
    for (; index < commands.size(); ++index)
    {
        if (commands[index]->IsEnabled())
            break;
    }
    if (index >= commands.size())
    {
        // Emptied before the event, so that a listener finds the flowchart idle and can execute it
        // again.
        m_Running = nullptr;
        m_Completed.Raise();
        return;
    }
    const Ref<Command> command = commands[index];
    // Both marks must stand before OnEnter, because a Continue from inside it is ignored without
    // them.
    m_Running = command;
    command->m_IsExecuting = true;
    command->OnEnter();
}

std::string Flowchart::SubstituteVariables(std::string_view text) const
{
    std::string result(text);
    for (const auto& [name, value] : m_Variables)
        ReplaceAll(result, "{$" + name + "}", value);
    return result;
}

const std::vector<Ref<CustomTag>>& CustomTag::ActiveCustomTags()
{
    std::erase_if(State().tags, [](const Ref<CustomTag>& tag) { return !tag; });
    return State().tags;
}

void CustomTag::OnEnable()
{
    State().tags.push_back(this);
}

void CustomTag::OnDisable()
{
    std::erase(State().tags, Ref<CustomTag>(this));
}

std::string StringSubstituter::SubstituteStrings(std::string_view text) const
{
    std::string result(text);
    // Values may name further variables. With a = "x" and b = "{$a}", the text "{$b}" becomes
    // "{$a}", then "x", and the third pass changes nothing and ends the loop. The depth bounds
    // variables that name themselves.
    for (int pass = 0; pass < m_RecursionDepth; ++pass)
    {
        std::string next = result;
        for (const Ref<Flowchart>& flowchart : Flowchart::All())
            next = flowchart->SubstituteVariables(next);
        if (next == result)
            break;
        result = std::move(next);
    }
    return result;
}

} // namespace Orvane::Engine
