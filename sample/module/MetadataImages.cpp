// Writes the metadata images of the libraries that the module is built against, one file for each, so that
// start-up can check them against the libraries it runs with.

#include "engine/content/ModuleLoader.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

namespace
{
constexpr int UsageError = 2;
constexpr std::string_view Usage =
    "usage: orvane-module-metadata FOLDER\n"
    "Writes the metadata images of the libraries that this build's module is built "
    "against into FOLDER.\n";

/// The first option, else the first argument after the folder; empty when there is neither.
std::string_view BadArgument(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index)
        if (std::string_view(argv[index]).starts_with('-'))
            return argv[index];
    return argc > 2 ? argv[2] : "";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))
    {
        std::cout << Usage;
        return 0;
    }
    if (argc != 2 || std::string_view(argv[1]).starts_with('-'))
    {
        if (const std::string_view bad = BadArgument(argc, argv); !bad.empty())
            std::cerr << "orvane-module-metadata: "
                      << (bad.starts_with('-') ? "unknown option " : "unexpected argument ") << bad << '\n';
        std::cerr << Usage;
        return UsageError;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const std::string_view library : Orvane::Engine::ModuleLoader::MetadataLibraries())
    {
        std::ofstream file(folder / (std::string(library) + ".bytes"), std::ios::binary | std::ios::trunc);
        file << Orvane::Engine::ModuleLoader::MetadataImage(library);
        if (!file)
        {
            std::cerr << "could not write the image of " << library << '\n';
            return 1;
        }
    }
    return 0;
}
