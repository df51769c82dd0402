# The key that game-logic modules are signed with. The public half is a setting of the build; the private half
# is never committed. Without ORVANE_MODULE_PUBLIC_KEY the build makes a key pair of its own, once, under the
# build folder, so that the sample module can be signed and loaded.

set(ORVANE_MODULE_PUBLIC_KEY "" CACHE STRING "Hex text of the Ed25519 public key that game-logic modules must verify against")
set(ORVANE_MODULE_PRIVATE_KEY "${PROJECT_BINARY_DIR}/keys/module-signing.pem" CACHE FILEPATH
    "Where the sample's build finds the private key that it signs the sample module with")

find_program(ORVANE_OPENSSL openssl REQUIRED)

if(ORVANE_MODULE_PUBLIC_KEY STREQUAL "")
    if(NOT EXISTS "${ORVANE_MODULE_PRIVATE_KEY}")
        get_filename_component(keyFolder "${ORVANE_MODULE_PRIVATE_KEY}" DIRECTORY)
        file(MAKE_DIRECTORY "${keyFolder}")
        execute_process(COMMAND ${ORVANE_OPENSSL} genpkey -algorithm ed25519 -out "${ORVANE_MODULE_PRIVATE_KEY}"
                        RESULT_VARIABLE keyResult)
        if(NOT keyResult EQUAL 0)
            message(FATAL_ERROR "Could not make the module signing key")
        endif()
        file(CHMOD "${ORVANE_MODULE_PRIVATE_KEY}" PERMISSIONS OWNER_READ OWNER_WRITE)
    endif()
    set(publicDer "${PROJECT_BINARY_DIR}/keys/module-signing.pub.der")
    execute_process(COMMAND ${ORVANE_OPENSSL} pkey -in "${ORVANE_MODULE_PRIVATE_KEY}" -pubout -outform DER
                            -out "${publicDer}" RESULT_VARIABLE keyResult)
    if(NOT keyResult EQUAL 0)
        message(FATAL_ERROR "Could not read the module signing key")
    endif()
    # The DER form of an Ed25519 public key is a 12-byte header and the 32 bytes of the key.
    file(READ "${publicDer}" publicHex HEX)
    string(SUBSTRING "${publicHex}" 24 64 ORVANE_MODULE_KEY_HEX)
else()
    set(ORVANE_MODULE_KEY_HEX "${ORVANE_MODULE_PUBLIC_KEY}")
endif()
