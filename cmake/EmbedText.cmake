# Writes OUTPUT, a source file that defines the function NAME (qualified by its namespace) returning the text
# of INPUT as a std::string_view, so that a program carries a content file that it was built with.

# A script run with -P starts with no policies set; the text must be inserted as it stands.
cmake_minimum_required(VERSION 3.25)

file(READ ${INPUT} text)
string(REGEX REPLACE "::[^:]*$" "" namespace "${NAME}")
string(REGEX REPLACE "^.*::" "" function "${NAME}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#include <string_view>

namespace @namespace@
{

std::string_view @function@()
{
    return R\"embedded(@text@)embedded\";
}

} // namespace @namespace@
" @ONLY)
