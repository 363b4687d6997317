# The plug-in itself: VST3 and Standalone of one processor. It links our libraries and compiles
# its own copy of the same JUCE modules with the same options as tovrel_juce.
juce_add_plugin(TovreLFO
    PRODUCT_NAME "tovreLFO"
    COMPANY_NAME "zarovaDSP"
    BUNDLE_ID "com.zarovadsp.tovrelfo"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE Zrva
    PLUGIN_CODE Tvlf
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT TRUE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx Tools
    COPY_PLUGIN_AFTER_BUILD FALSE)

foreach(module IN LISTS TOVREL_JUCE_MODULES)
    target_link_libraries(TovreLFO PRIVATE juce::${module})
endforeach()

target_link_libraries(TovreLFO
    PRIVATE
        tovrel_plugin
        tovrel_juce_options
        juce::juce_recommended_config_flags)

# The plug-in's targets compile JUCE themselves, so our libraries do not bring tovrel_juce in.
set_target_properties(TovreLFO TovreLFO_VST3 TovreLFO_Standalone PROPERTIES TOVREL_OWN_JUCE ON)

# The Standalone app is our own (src/plugin/StandaloneApp.cpp), not the framework's, so that its
# settings file is read as safely as the plug-in's own. It sees the state folder's headers; the
# code comes with the plug-in's libraries.
get_property(tovrel_standalone_app GLOBAL PROPERTY TOVREL_STANDALONE_APP_SOURCE)
target_sources(TovreLFO_Standalone PRIVATE "${tovrel_standalone_app}")
target_compile_definitions(TovreLFO_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_include_directories(TovreLFO_Standalone PRIVATE "$<TARGET_PROPERTY:tovrel_state,INTERFACE_INCLUDE_DIRECTORIES>")
