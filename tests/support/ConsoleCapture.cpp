/*
 * Gathers console messages into one list of everything and one of failures, for tests to search or
 * clear.
 */
#include "tests/support/ConsoleCapture.h"

#include <algorithm>

namespace Orvane::Tests
{

ConsoleCapture::ConsoleCapture()
{
    Engine::Console::MessageReceived().Add({this, &ConsoleCapture::Receive});
}

int ConsoleCapture::Count(std::string_view text) const
{
    // A message that holds the text twice still counts once.
    const auto contains = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(m_Lines, contains));
}

void ConsoleCapture::Clear()
{
    m_Lines.clear();
    m_Errors.clear();
}

void ConsoleCapture::Receive(const std::string& message, const std::string&, Engine::LogType type)
{
    m_Lines.push_back(message);
    // Errors go into both lists, so Count finds them too.
    if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
        m_Errors.push_back(message);
}

} // namespace Orvane::Tests
