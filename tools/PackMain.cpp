#include "tools/Packer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

namespace
{
constexpr int UsageError = 2;

int Run(int argc, char** argv)
{
    using namespace Orvane::Tools;

    std::vector<std::filesystem::path> sources;
    std::filesystem::path output;
    bool application = false;

    CLI::App program("Packs content into bundles and a catalog.", "orvane-pack");
    program.add_option("sources", sources, "The folders to pack, laid over one another")->required();
    program.add_option("-o,--output", output, "The folder to write to")->required();
    program.add_flag("-a,--application", application, "The sources hold resources/, streaming/ and bundles/");
    // Unknown arguments are collected rather than refused at once, so that they are named even where a
    // required one is missing too, and before the folders are checked, since the value that follows an
    // unknown option is taken for one.
    program.allow_extras();
    try
    {
        try
        {
            program.parse(argc, argv);
        }
        catch (const CLI::RequiredError&)
        {
            if (program.remaining().empty())
                throw;
        }
        if (std::vector<std::string> extras = program.remaining(); !extras.empty())
        {
            // The error lists what it is given from the last one.
            std::ranges::reverse(extras);
            throw CLI::ExtrasError(extras);
        }
        for (const std::filesystem::path& source : sources)
            if (const std::string missing = CLI::ExistingDirectory(source.string()); !missing.empty())
                throw CLI::ValidationError("sources", missing);
    }
    catch (const CLI::Success& help)
    {
        return program.exit(help);
    }
    catch (const CLI::ParseError& error)
    {
        std::cerr << "orvane-pack: " << error.what() << '\n';
        return UsageError;
    }

    try
    {
        const FileSet source = ReadFolders(sources);
        if (application)
            WriteApplication(PackApplication(source), output);
        else
            WriteFiles(PackBundles(source), output);
        return EXIT_SUCCESS;
    }
    catch (const std::exception& error)
    {
        std::cerr << "orvane-pack: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << "orvane-pack: " << error.what() << '\n';
    }
    catch (...)
    {
        std::cerr << "orvane-pack: stopped by an unknown error\n";
    }
    return EXIT_FAILURE;
}
