/*
 * Forwards a handle's calls to the operation it shares, and treats the empty handle as having
 * nothing to do.
 */
#include "engine/content/Handle.h"

#include "engine/base/Console.h"

namespace Orvane::Engine
{

DownloadStatus AnyHandle::GetDownloadStatus() const
{
    return m_Operation ? m_Operation->Downloaded() : DownloadStatus{};
}

void AnyHandle::Wait() const
{
    if (m_Operation)
        m_Operation->Wait();
}

void AnyHandle::Release() const
{
    if (IsValid())
        m_Operation->Release();
    else if (m_Operation)
        Console::Error("The handle of '" + DebugName() + "' is released once too often");
}

} // namespace Orvane::Engine
