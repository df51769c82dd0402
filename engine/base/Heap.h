#pragma once

namespace Orvane::Engine
{

/// Keeps the heap's free top from frame to frame. A graphics driver, the software renderer above all, takes
/// large blocks for a frame's draws and frees them within the frame; by default the heap gives its free top
/// back to the system as soon as it passes 128 KiB, so each frame faults the same pages in afresh (a third of
/// the main thread's time at 2,000 units on the software renderer). After this call the heap keeps up to
/// 64 MiB at its top and serves blocks of up to 32 MiB itself. A program calls it once, before its window.
void KeepFrameHeap();

} // namespace Orvane::Engine
