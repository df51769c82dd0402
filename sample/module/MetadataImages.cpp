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
