# Writes OUTPUT: a source file that includes those headers of ROOT/FOLDER that describe a class.

set(text "#define ORVANE_TYPE_LIST\n")
file(GLOB headers RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*.h)
foreach(header IN LISTS headers)
    # Anywhere on a line: a header that only names the macro in a comment is taken too, which costs nothing.
    file(STRINGS ${ROOT}/${header} declarations REGEX "ORVANE_TYPE\\(")
    if(declarations)
        string(APPEND text "#include \"${header}\"\n")
    endif()
endforeach()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${text}")
