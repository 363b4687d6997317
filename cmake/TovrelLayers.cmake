# One library per folder of src/, linked only downwards. tovrel_add_layer makes a folder's library
# and gives it an include root of its own that holds nothing but that folder (a link to it under
# the build tree), so code sees exactly its own folder and the folders its library links: an
# include of a higher or unlinked folder fails to build. Includes stay rooted at src/
# ("model/GestureData.h", "ui/style/Theme.h"); a header of the same folder is included by its name.
#
#   tovrel_add_layer(<target> <folder below src/>
#       LINKS <lower tovrel_* libraries, public>
#       PRIVATE_LINKS <what only its sources use, e.g. binary data>
#       SOURCES <the folder's .cpp files>)
#
# A folder with no sources yet makes an INTERFACE library; its first .cpp makes it STATIC.
function(tovrel_add_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "LINKS;PRIVATE_LINKS;SOURCES")

    set(root "${CMAKE_BINARY_DIR}/layers/${target}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(REMOVE "${root}/${folder}")
    file(CREATE_LINK "${TOVREL_SOURCE_ROOT}/${folder}" "${root}/${folder}" SYMBOLIC)

    if(layer_SOURCES)
        add_library(${target} STATIC ${layer_SOURCES})
        target_include_directories(${target} PUBLIC "${root}")
        target_link_libraries(${target}
            PUBLIC tovrel_juce_headers tovrel_juce_link ${layer_LINKS}
            PRIVATE tovrel_flags ${layer_PRIVATE_LINKS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${root}")
        target_link_libraries(${target} INTERFACE tovrel_juce_headers tovrel_juce_link ${layer_LINKS})
    endif()
endfunction()
