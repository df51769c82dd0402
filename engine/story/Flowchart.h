#pragma once

#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Orvane::Engine
{

class Flowchart;

/// One step of a flowchart, a component on the flowchart's object. The flowchart enters it when it is
/// reached; the command hands control on with `Continue`, at once or when what it waits for has happened.
class Command : public Component
{
public:
    /// Numbers the command within its flowchart; 0 until the flowchart has numbered it.
    int ItemId() const { return m_ItemId; }
    void SetItemId(int itemId) { m_ItemId = itemId; }

    /// The flowchart of this object or of one above it; null when there is none.
    Ref<Flowchart> GetFlowchart() const;
    bool IsExecuting() const { return m_IsExecuting; }

    /// Hands control to the next command. Nothing unless the command is running.
    void Continue();

    /// What an editor lists for the command, and the colour of its button.
    virtual std::string GetSummary() const { return {}; }
    virtual Color GetButtonColor() const { return Color(1.0f, 1.0f, 1.0f, 1.0f); }

protected:
    friend class Flowchart;

    /// Called when the flowchart reaches the command.
    virtual void OnEnter() { Continue(); }
    /// The flowchart was reset; counters start again.
    virtual void OnReset() {}
    /// The flowchart was stopped while this command ran.
    virtual void OnStopExecuting() {}

private:
    int m_ItemId = 0;
    bool m_IsExecuting = false;

    ORVANE_TYPE(Command, Component, m_ItemId)
};

/// Runs the commands on its object one after the other, in the order of the object's components: each
/// command ends when it continues, and the next begins in that call. Holds the story's variables, which
/// `SubstituteVariables` puts into texts as "{$name}".
class Flowchart final : public Component
{
public:
    /// Every flowchart of the loaded scenes, in the order they were created.
    static const std::vector<Ref<Flowchart>>& All();

    /// Starts from the first command; a flowchart that runs already starts again.
    void Execute();
    /// Ends the running command with its stop notification; the rest is not run.
    void Stop();
    /// Tells every command to start its counting again.
    void Reset();

    bool IsExecuting() const { return m_Running.Get() != nullptr; }
    Ref<Command> RunningCommand() const { return m_Running; }
    /// Raised when the last command has continued.
    Event<>& Completed() { return m_Completed; }

    const std::string& LocalizationId() const { return m_LocalizationId; }
    void SetLocalizationId(std::string id) { m_LocalizationId = std::move(id); }

    void SetVariable(const std::string& name, std::string value) { m_Variables[name] = std::move(value); }
    /// Replaces every "{$name}" of a variable that this flowchart holds; other braces stay.
    std::string SubstituteVariables(std::string_view text) const;

    std::vector<Ref<Command>> Commands() const;

private:
    friend class Command;

    void OnCreate() override;
    void OnDestroy() override;
    void ContinueAfter(Command& command);
    void Enter(std::size_t index);

    std::string m_LocalizationId;
    std::map<std::string, std::string> m_Variables;
    Ref<Command> m_Running;
    Event<> m_Completed;

    ORVANE_TYPE(Flowchart, Component, m_LocalizationId, m_Variables)
};

/// A markup tag of the story's texts that is shown as something else: each start symbol becomes its
/// replacement, and so does the end symbol when both it and its replacement are set.
class CustomTag final : public Component
{
public:
    std::string tagStartSymbol;
    std::string replaceTagStartWith;
    std::string tagEndSymbol;
    std::string replaceTagEndWith;

    /// The enabled tags, in the order they were enabled.
    static const std::vector<Ref<CustomTag>>& ActiveCustomTags();

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(CustomTag, Component, tagStartSymbol, replaceTagStartWith, tagEndSymbol, replaceTagEndWith)
};

/// Puts the variables of every flowchart into a text, "{$name}" by "{$name}", up to a number of passes.
class StringSubstituter
{
public:
    explicit StringSubstituter(int recursionDepth = 5) : m_RecursionDepth(recursionDepth) {}

    std::string SubstituteStrings(std::string_view text) const;

private:
    int m_RecursionDepth;
};

} // namespace Orvane::Engine
