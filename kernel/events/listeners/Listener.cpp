#include "kernel/events/listeners/Listener.h"

namespace Orvane
{

Listener::Listener(const Body* body) : m_Body(body) {}

} // namespace Orvane
