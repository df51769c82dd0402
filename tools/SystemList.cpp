// Writes the list of every system and group class that the libraries' headers define, as the compiler sees
// them: a class is listed when it derives from `Engine::System`, directly or through other classes, whatever
// its head looks like. The list is included twice: without ORVANE_SYSTEM defined it includes each header that
// defines such a class; with it, it is a line ORVANE_SYSTEM(Class, "header") for each class, in the order of
// the headers and then of the lines. A class template is listed in its form without arguments when every
// parameter is a pack or has a default, since no other form of it can be named here.
//
// The translation unit given includes the headers; every file that it includes is written to the depfile as a
// dependency of the stamp, so that a header that changes, or goes, makes the list anew. The list itself is
// rewritten only when its text changes, so that nothing that includes it is rebuilt for nothing.

#include <clang-c/Index.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

constexpr int Failure = 1;
constexpr const char* SystemBase = "Orvane::Engine::System";

std::string Text(CXString text)
{
    const char* const chars = clang_getCString(text);
    std::string result = chars ? chars : "";
    clang_disposeString(text);
    return result;
}

struct Place
{
    std::string file;
    unsigned line = 0;
};

Place PlaceOf(CXCursor cursor)
{
    CXFile file = nullptr;
    unsigned line = 0;
    clang_getExpansionLocation(clang_getCursorLocation(cursor), &file, &line, nullptr, nullptr);
    if (!file)
        return {};
    return {std::filesystem::path(Text(clang_getFileName(file))).lexically_normal().string(), line};
}

struct Found
{
    std::string header;
    unsigned line = 0;
    std::string name;
};

class Scanner
{
public:
    explicit Scanner(const std::vector<std::filesystem::path>& roots)
    {
        for (const std::filesystem::path& root : roots)
            m_Roots.push_back(std::filesystem::absolute(root).lexically_normal());
    }

    void Scan(CXCursor unit) { VisitChildren(unit); }

    /// In the order of the headers, then of the lines.
    std::vector<Found> Systems() const { return {m_Found.begin(), m_Found.end()}; }

private:
    /// The header's path under its root if it is one of the libraries', else empty.
    std::string LibraryHeader(const std::string& file) const
    {
        for (const std::filesystem::path& root : m_Roots)
        {
            std::string relative = std::filesystem::path(file).lexically_relative(root).generic_string();
            for (const char* library : {"engine/", "kernel/", "game/"})
            {
                if (relative.starts_with(library) && relative.ends_with(".h"))
                    return relative;
            }
        }
        return {};
    }

    void VisitChildren(CXCursor parent)
    {
        clang_visitChildren(
            parent,
            [](CXCursor cursor, CXCursor, CXClientData data) {
                static_cast<Scanner*>(data)->Visit(cursor);
                return CXChildVisit_Continue;
            },
            this);
    }

    void Visit(CXCursor cursor)
    {
        switch (clang_getCursorKind(cursor))
        {
        case CXCursor_Namespace:
        case CXCursor_LinkageSpec:
        case CXCursor_UnexposedDecl:
            if (!LibraryHeader(PlaceOf(cursor).file).empty())
                VisitChildren(cursor);
            break;
        case CXCursor_ClassDecl:
        case CXCursor_StructDecl:
        case CXCursor_ClassTemplate:
            if (clang_isCursorDefinition(cursor) && !LibraryHeader(PlaceOf(cursor).file).empty())
            {
                Consider(cursor);
                VisitChildren(cursor);
            }
            break;
        default:
            break;
        }
    }

    void Consider(CXCursor cursor)
    {
        const std::string name = QualifiedName(cursor);
        if (name.empty() || name == SystemBase || !DerivesFromSystem(cursor))
            return;
        std::string listed = name;
        if (clang_getCursorKind(cursor) == CXCursor_ClassTemplate)
        {
            if (!NeedsNoArguments(cursor))
                return;
            listed += "<>";
        }
        const Place place = PlaceOf(cursor);
        m_Found.insert({LibraryHeader(place.file), place.line, listed});
    }

    /// Empty for a class that cannot be named from outside, in an unnamed namespace or class.
    static std::string QualifiedName(CXCursor cursor)
    {
        std::vector<std::string> parts;
        for (CXCursor scope = cursor; !clang_isTranslationUnit(clang_getCursorKind(scope));
             scope = clang_getCursorSemanticParent(scope))
        {
            if (clang_Cursor_isNull(scope) || clang_isInvalid(clang_getCursorKind(scope)))
                return {};
            if (clang_getCursorKind(scope) == CXCursor_LinkageSpec)
                continue;
            std::string part = Text(clang_getCursorSpelling(scope));
            if (part.empty() || clang_Cursor_isAnonymous(scope))
                return {};
            parts.push_back(std::move(part));
        }
        std::string name;
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            name += (name.empty() ? "" : "::") + *part;
        return name;
    }

    /// Whether the class, or the template's pattern, has `Engine::System` among its bases at any depth.
    bool DerivesFromSystem(CXCursor cursor)
    {
        const std::string usr = Text(clang_getCursorUSR(cursor));
        if (const auto known = m_Derives.find(usr); known != m_Derives.end())
            return known->second;
        m_Derives[usr] = false; // A class cannot be its own base; this only ends a malformed walk.
        bool derives = false;
        for (CXCursor base : Bases(cursor))
            derives = derives || QualifiedName(base) == SystemBase || DerivesFromSystem(base);
        m_Derives[usr] = derives;
        return derives;
    }

    /// The definitions of the direct bases that do not depend on a template's parameters. A base that is a
    /// specialisation of a template stands for that template's pattern.
    static std::vector<CXCursor> Bases(CXCursor cursor)
    {
        std::vector<CXCursor> bases;
        clang_visitChildren(
            cursor,
            [](CXCursor child, CXCursor, CXClientData data) {
                if (clang_getCursorKind(child) == CXCursor_CXXBaseSpecifier)
                {
                    CXCursor base =
                        clang_getTypeDeclaration(clang_getCanonicalType(clang_getCursorType(child)));
                    if (clang_Cursor_isNull(base) || clang_getCursorKind(base) == CXCursor_NoDeclFound)
                        base = clang_getCursorReferenced(child);
                    const CXCursor pattern = clang_getSpecializedCursorTemplate(base);
                    if (!clang_Cursor_isNull(pattern))
                        base = pattern;
                    const CXCursor definition = clang_getCursorDefinition(base);
                    if (!clang_Cursor_isNull(definition))
                        static_cast<std::vector<CXCursor>*>(data)->push_back(definition);
                }
                return CXChildVisit_Continue;
            },
            &bases);
        return bases;
    }

    /// Whether each of the template's parameters is a pack or has a default, by the compiler's tokens.
    static bool NeedsNoArguments(CXCursor classTemplate)
    {
        bool all = true;
        clang_visitChildren(
            classTemplate,
            [](CXCursor child, CXCursor, CXClientData data) {
                const CXCursorKind kind = clang_getCursorKind(child);
                if (kind == CXCursor_TemplateTypeParameter || kind == CXCursor_NonTypeTemplateParameter ||
                    kind == CXCursor_TemplateTemplateParameter)
                {
                    if (!HasToken(child, "...") && !HasToken(child, "="))
                        *static_cast<bool*>(data) = false;
                }
                return CXChildVisit_Continue;
            },
            &all);
        return all;
    }

    static bool HasToken(CXCursor cursor, const std::string& spelling)
    {
        const CXTranslationUnit unit = clang_Cursor_getTranslationUnit(cursor);
        CXToken* tokens = nullptr;
        unsigned count = 0;
        clang_tokenize(unit, clang_getCursorExtent(cursor), &tokens, &count);
        bool found = false;
        for (unsigned index = 0; index < count && !found; ++index)
            found = Text(clang_getTokenSpelling(unit, tokens[index])) == spelling;
        clang_disposeTokens(unit, tokens, count);
        return found;
    }

    struct FoundOrder
    {
        bool operator()(const Found& a, const Found& b) const
        {
            return std::tie(a.header, a.line, a.name) < std::tie(b.header, b.line, b.name);
        }
    };

    std::vector<std::filesystem::path> m_Roots;
    std::set<Found, FoundOrder> m_Found;
    std::map<std::string, bool> m_Derives;
};

std::string ListText(const std::vector<Found>& systems)
{
    std::ostringstream text;
    text << "#ifndef ORVANE_SYSTEM\n";
    std::set<std::string> included;
    for (const Found& system : systems)
    {
        if (included.insert(system.header).second)
            text << "#include \"" << system.header << "\"\n";
    }
    text << "#else\n";
    for (const Found& system : systems)
        text << "ORVANE_SYSTEM(" << system.name << ", \"" << system.header << "\")\n";
    text << "#endif\n";
    return text.str();
}

/// Leaves the file as it is when its text would not change, so that nothing that includes it is rebuilt.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text)
{
    {
        std::ifstream existing(path, std::ios::binary);
        std::ostringstream old;
        old << existing.rdbuf();
        if (existing && old.str() == text)
            return true;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file.flush());
}

/// A rule of make's form: the output depends on the unit and on every file that it includes.
std::string DepfileText(CXTranslationUnit unit, const std::string& output)
{
    std::set<std::string> files;
    clang_getInclusions(
        unit,
        [](CXFile file, CXSourceLocation*, unsigned, CXClientData data) {
            // The compiler names some files through "..", which a build tool would fold by the text alone.
            const std::filesystem::path path = Text(clang_getFileName(file));
            std::error_code error;
            const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
            static_cast<std::set<std::string>*>(data)->insert(error ? path.string() : canonical.string());
        },
        &files);
    std::string text = output + ":";
    for (const std::string& file : files)
    {
        text += " \\\n  ";
        for (const char c : file)
            text += c == ' ' ? std::string("\\ ") : std::string(1, c);
    }
    return text + "\n";
}

int Run(int argc, char** argv)
{
    std::vector<std::filesystem::path> roots;
    std::filesystem::path output;
    std::filesystem::path depfile;
    std::filesystem::path stamp;
    std::filesystem::path source;
    std::vector<std::string> arguments;

    CLI::App program("Lists the system classes that the libraries' headers define.", "orvane-system-list");
    program.add_option("--root", roots, "A folder that holds headers under engine/, kernel/ or game/")
        ->required();
    program.add_option("--output", output, "The list to write")->required();
    program.add_option("--depfile", depfile, "Where to write the files that the stamp depends on")
        ->required();
    program.add_option("--stamp", stamp, "The file to touch once the list holds")->required();
    program.add_option("source", source, "The unit that includes the headers")->required();
    program.add_option("arguments", arguments, "The compiler's arguments, after --");
    CLI11_PARSE(program, argc, argv);

    std::vector<const char*> argumentPointers;
    argumentPointers.reserve(arguments.size());
    for (const std::string& argument : arguments)
        argumentPointers.push_back(argument.c_str());

    const CXIndex index = clang_createIndex(0, 0);
    CXTranslationUnit unit = nullptr;
    const CXErrorCode parsed = clang_parseTranslationUnit2(index, source.c_str(), argumentPointers.data(),
                                                           static_cast<int>(argumentPointers.size()), nullptr,
                                                           0, CXTranslationUnit_SkipFunctionBodies, &unit);
    if (parsed != CXError_Success || !unit)
    {
        std::cerr << "orvane-system-list: " << source.string() << " could not be parsed\n";
        clang_disposeIndex(index);
        return Failure;
    }

    // A header that does not compile could hide a class, so any error fails the list.
    int errors = 0;
    for (unsigned diagnostic = 0; diagnostic < clang_getNumDiagnostics(unit); ++diagnostic)
    {
        const CXDiagnostic found = clang_getDiagnostic(unit, diagnostic);
        if (clang_getDiagnosticSeverity(found) >= CXDiagnostic_Error)
        {
            ++errors;
            std::cerr << Text(clang_formatDiagnostic(found, clang_defaultDiagnosticDisplayOptions())) << "\n";
        }
        clang_disposeDiagnostic(found);
    }

    int result = Failure;
    if (errors == 0)
    {
        Scanner scanner(roots);
        scanner.Scan(clang_getTranslationUnitCursor(unit));
        const std::vector<Found> systems = scanner.Systems();
        if (systems.empty())
            std::cerr << "orvane-system-list: no system class was found\n";
        else if (!WriteIfChanged(output, ListText(systems)) ||
                 !(std::ofstream(depfile, std::ios::trunc) << DepfileText(unit, stamp.string())) ||
                 !(std::ofstream(stamp, std::ios::trunc) << "listed\n"))
            std::cerr << "orvane-system-list: " << output.string() << " could not be written\n";
        else
            result = 0;
    }
    clang_disposeTranslationUnit(unit);
    clang_disposeIndex(index);
    return result;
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
        std::cerr << "orvane-system-list: " << error.what() << "\n";
    }
    catch (...)
    {
        std::cerr << "orvane-system-list: an unknown failure\n";
    }
    return Failure;
}
