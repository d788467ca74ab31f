# zarvic_engine_library(<name> [DEPS <targets>...])
# One library per engine folder, built from every .cpp in the calling folder (and its
# subfolders). New files are picked up without editing any CMakeLists.txt.
function(zarvic_engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zarvic_test_suite(<folder> DEPS <targets>... [WRAPPER <command>...])
# One GoogleTest program per tests/<folder>, built from every .cpp there.
function(zarvic_test_suite folder)
  cmake_parse_arguments(ARG "" "" "DEPS;WRAPPER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} zarvic_opencv_codecs GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZARVIC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZARVIC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_WRAPPER)
    add_test(NAME ${target} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${target}>
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  else()
    include(GoogleTest)
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
