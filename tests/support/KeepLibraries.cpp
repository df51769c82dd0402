/// Keeps every library loaded in a test program. The graphics driver is otherwise unloaded with the last
/// window, and the leak check then takes what its globals held for lost.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}

/// The linker is told to look for this, which pulls the file in.
extern "C" void OrvaneKeepLibraries() {}
