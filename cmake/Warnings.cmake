# Every target of the project builds with warnings as errors; under the sanitizers every program
# also carries their options.
function(appshell_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  get_target_property(type ${target} TYPE)
  if(TARGET appshell_sanitizer_options AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:appshell_sanitizer_options>)
  endif()
endfunction()

# A layer is a static library with the shared precompiled Qt headers.
function(appshell_layer name)
  cmake_parse_arguments(L "WIDGETS" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  appshell_target(${name})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  if(L_WIDGETS)
    target_precompile_headers(${name} PRIVATE <QtCore> <QtGui> <QtWidgets>)
  else()
    target_precompile_headers(${name} PRIVATE <QtCore> <QtGui>)
  endif()
endfunction()
