#include "tools/Packer.h"

#include <CLI/CLI.hpp>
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
    program.add_option("sources", sources, "The folders to pack, laid over one another")
        ->required()
        ->check(CLI::ExistingDirectory);
    program.add_option("-o,--output", output, "The folder to write to")->required();
    program.add_flag("-a,--application", application, "The sources hold resources/, streaming/ and bundles/");
    // Unknown arguments are collected rather than refused at once, so that they are named even where a
    // required one is missing too.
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
        if (!program.remaining().empty())
            throw CLI::ExtrasError(program.remaining());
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
