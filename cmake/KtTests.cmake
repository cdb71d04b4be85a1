# kt_add_tests(<dir> LIBRARIES <libs...> [ENVIRONMENT <vars...>] [DEFINITIONS <defs...>]
#              [DEPENDS <targets...>])
# One test program per <dir>/*_test.cpp, named after the file, its cases registered with CTest.
# DEPENDS names the programs that the tests start (the daemons, ktctl), built before them.
function(kt_add_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;ENVIRONMENT;DEFINITIONS;DEPENDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  foreach(source IN LISTS tests)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock
                          GTest::gtest_main kt_build_options)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# kt_add_scaled_runs(<test program> [ENVIRONMENT <vars...>])
# Registers the program's cases again under each scaled screen the GUI programs must work on:
# QT_SCALE_FACTOR=1.5 and 2, and QT_FONT_DPI=144 (text 1.5 times its size), suffixed with it.
function(kt_add_scaled_runs name)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  foreach(scale IN ITEMS "QT_SCALE_FACTOR=1.5" "QT_SCALE_FACTOR=2" "QT_FONT_DPI=144")
    string(MAKE_C_IDENTIFIER "${scale}" suffix)
    gtest_discover_tests(${name} TEST_SUFFIX "/${suffix}" TEST_LIST "${name}_${suffix}"
                         DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 120
                                    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${scale};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()
