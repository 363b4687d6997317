# The JUCE modules, options and flags every target shares. Libraries take JUCE's headers and
# defines through tovrel_juce_headers; the JUCE sources compile once in tovrel_juce (tests, benches,
# tools) and once more inside the plug-in target that juce_add_plugin makes.

set(TOVREL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_devices juce_audio_utils)

# Mismatched options between targets are silent ODR faults, so they are set in this one place.
add_library(tovrel_juce_options INTERFACE)
target_compile_definitions(tovrel_juce_options INTERFACE
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_link_libraries(tovrel_juce_options INTERFACE z png jpeg)

# Our own code: JUCE's recommended warnings and config flags, with warnings as errors so that none
# settles in. Only our libraries, tests, benchmarks and tools link it: the framework's sources and
# the plug-in targets that compile them keep their own flags, and its headers come in as system
# headers (tovrel_juce_headers).
option(TOVREL_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" ON)
add_library(tovrel_warnings INTERFACE)
target_link_libraries(tovrel_warnings INTERFACE juce::juce_recommended_warning_flags)
if(TOVREL_WARNINGS_AS_ERRORS)
    target_compile_options(tovrel_warnings INTERFACE -Werror)
endif()

add_library(tovrel_flags INTERFACE)
target_link_libraries(tovrel_flags INTERFACE
    juce::juce_recommended_config_flags
    tovrel_warnings)

# JUCE's headers and per-module defines without its sources.
add_library(tovrel_juce_headers INTERFACE)
foreach(module IN LISTS TOVREL_JUCE_MODULES)
    target_compile_definitions(tovrel_juce_headers INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(tovrel_juce_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
target_link_libraries(tovrel_juce_headers INTERFACE tovrel_juce_options)

# The one compiled copy of JUCE for everything that is not the plug-in.
add_library(tovrel_juce STATIC)
foreach(module IN LISTS TOVREL_JUCE_MODULES)
    target_link_libraries(tovrel_juce PRIVATE juce::${module})
endforeach()
target_link_libraries(tovrel_juce
    PRIVATE juce::juce_recommended_config_flags
    PUBLIC tovrel_juce_headers)
set_target_properties(tovrel_juce PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# What our libraries need at link time: that compiled copy, unless the target being linked compiles
# its own (the plug-in's targets set TOVREL_OWN_JUCE). Every library links it, so it comes after
# them all on the link line.
add_library(tovrel_juce_link INTERFACE)
target_link_libraries(tovrel_juce_link INTERFACE "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:TOVREL_OWN_JUCE>>>:tovrel_juce>")
