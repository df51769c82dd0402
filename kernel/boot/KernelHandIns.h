#pragma once

namespace Orvane
{

/// What the kernel's higher floors hand in to the lower ones, which call it without naming it, and what the
/// kernel hands in to the engine. `Install` runs once when the library is loaded, and `Uninstall` when it is
/// unloaded; docs/architecture.md lists every slot that they fill.
///
/// - `AssetLoads`: the loads by address of text assets, data assets and scene objects, and the text reads of
///   the resource manager and the asset cache (the asset managers, for the ground and the tables);
/// - `LanguageUtils`' table: the language table's rows (the tables, for the ground's texts);
/// - `SystemConfig`'s settings file: read and written as XML (the XML readers, for the settings);
/// - `ClientConfig`'s version listener and `SystemParameter`'s refresh listener: they raise
///   `SystemEvent::RefreshVersion` and `SystemEvent::RefreshSysParams` (the event bus, for the
///   configuration);
/// - `CameraMover`'s interface gate: a drag over the interface does not move the camera (the interface, for
///   the media);
/// - `CharacterHead`'s loads: an avatar's face material and layers load as the interface loads into
///   renderers (the interface, for the media);
/// - the engine's console recorder: `LogManager` writes the console's lines of every thread to its file.
class KernelHandIns
{
public:
    KernelHandIns() = delete;

    /// Fills every slot. A second install, while they are filled, is refused with `std::logic_error`, and
    /// changes nothing.
    static void Install();
    /// Empties every slot again; the lower floors then do without, as each of them tells.
    static void Uninstall();
    static bool IsInstalled();
};

} // namespace Orvane
