#include "kernel/events/listeners/Listener.h"

namespace Orvane
{

Listener::Listener(const Body* body, Call call)
    : m_Body(body), m_Call(body ? call : nullptr), m_Arity(body ? body->parameters.size() : 0)
{
}

} // namespace Orvane
