#pragma once

#include "engine/base/Console.h"

#include <string>
#include <vector>

namespace Orvane::Tests
{

/// Collects what the main thread writes to the console while it exists.
class ConsoleCapture final : public Engine::Mortal
{
public:
    ConsoleCapture();

    /// Every message, in order.
    const std::vector<std::string>& Lines() const { return m_Lines; }

    /// The errors and exceptions among them.
    const std::vector<std::string>& Errors() const { return m_Errors; }

    /// How many messages contain `text`.
    int Count(std::string_view text) const;

    void Clear();

private:
    void Receive(const std::string& message, const std::string& stack, Engine::LogType type);

    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Errors;
};

} // namespace Orvane::Tests
