# kt_add_tests(<dir> LIBRARIES <libs...> [ENVIRONMENT <vars...>] [DEFINITIONS <defs...>]
#              [DEPENDS <targets...>])
# One test program per <dir>/*_test.cpp, named after the file, its cases registered with CTest.
# DEPENDS names the programs that the tests start (the daemons, ktctl), built before them.
# ENVIRONMENT's variables are set by the program itself before main
# (testing/environment_before_main.cpp): a discovered case's ENVIRONMENT property keeps only its
# first variable, and a program started by hand needs them too.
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
    if(ARG_ENVIRONMENT)
      list(JOIN ARG_ENVIRONMENT "," variables)
      target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/testing/environment_before_main.cpp")
      target_compile_definitions(${name} PRIVATE "KT_ENVIRONMENT_BEFORE_MAIN=\"${variables}\"")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# kt_add_scaled_runs(<dir> <name> LIBRARIES <libs...> [DEFINITIONS <defs...>] [DEPENDS <targets...>])
# The test program <dir>/<name>.cpp built again for each scaled screen the GUI programs must work
# on: QT_SCALE_FACTOR=1.5 and 2, QT_FONT_DPI=144 (everything 1.5 times its size) and QT_FONT_DPI=144
# without high-DPI scaling (only the text 1.5 times its size). Each build sets its variables before
# main (testing/environment_before_main.cpp), since Qt reads them once, when the application is
# made; its cases are registered suffixed with the screen.
function(kt_add_scaled_runs dir name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;DEFINITIONS;DEPENDS" ${ARGN})
  foreach(scale IN ITEMS "QT_SCALE_FACTOR=1.5" "QT_SCALE_FACTOR=2" "QT_FONT_DPI=144"
                         "QT_FONT_DPI=144,QT_ENABLE_HIGHDPI_SCALING=0")
    string(MAKE_C_IDENTIFIER "${scale}" suffix)
    set(program "${name}_${suffix}")
    add_executable(${program} "${dir}/${name}.cpp"
                              "${PROJECT_SOURCE_DIR}/testing/environment_before_main.cpp")
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${program} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock
                          GTest::gtest_main kt_build_options)
    target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS}
                               "KT_ENVIRONMENT_BEFORE_MAIN=\"${scale}\"")
    if(ARG_DEPENDS)
      add_dependencies(${program} ${ARG_DEPENDS})
    endif()
    gtest_discover_tests(${program} TEST_SUFFIX "/${suffix}" DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
