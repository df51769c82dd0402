# Writes OUTPUT, to be included twice: without ORVANE_SYSTEM defined, it includes each header of ROOT's
# libraries that defines a class deriving from a system or a group; with it, it is a line
# ORVANE_SYSTEM(Class, "header") for each such class.

set(text "")
set(entries "")
foreach(library engine kernel game)
    file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/${library}/*.h)
    list(SORT headers)
    foreach(header IN LISTS headers)
        file(STRINGS ${ROOT}/${header} declarations
             REGEX "^(class|struct) [A-Za-z0-9_]+( final)? : public (Engine::)?[A-Za-z]*(System|SystemGroup|SystemGroupBase|SystemBase)$")
        if(declarations)
            string(APPEND text "#include \"${header}\"\n")
            file(READ ${ROOT}/${header} content)
            foreach(declaration IN LISTS declarations)
                string(REGEX REPLACE "^(class|struct) ([A-Za-z0-9_]+).*" "\\2" name "${declaration}")
                # A class template over a pack is checked in its form without arguments.
                string(REGEX MATCH "template <class\\.\\.\\. [A-Za-z0-9_]+>\n(class|struct) ${name} " variadic
                       "${content}")
                if(variadic)
                    string(APPEND name "<>")
                endif()
                string(APPEND entries "ORVANE_SYSTEM(${name}, \"${header}\")\n")
            endforeach()
        endif()
    endforeach()
endforeach()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#ifndef ORVANE_SYSTEM\n${text}#else\n${entries}#endif\n" @ONLY)
