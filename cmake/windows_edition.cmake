# The Windows edition, cross-built with mingw-w64 (make windows): the
# program and the catalogue tool as static .exe files beside the sample
# catalogue, and the zip that carries them with a README and the licence.

# The Win32 console device: VT through the delta writer, cells otherwise.
add_layer(windows console vt windows)
target_link_libraries(windows PUBLIC vt)

add_executable(pundarvell ${CMAKE_SOURCE_DIR}/editions/windows_main.cpp)
target_include_directories(pundarvell PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(pundarvell PRIVATE driver windows)

file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/catalogue/*.cpp)
add_executable(pundarvell-catalogue ${tool_sources})
target_include_directories(pundarvell-catalogue PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(pundarvell-catalogue PRIVATE driver)

# The tests under wine run the program through this, which reports the
# console's state before and after the run in the same console; not shipped.
add_executable(console-probe ${CMAKE_SOURCE_DIR}/tests/windows/probe/console_probe.cpp)
target_link_libraries(console-probe PRIVATE windows)

# The same edition with its output on the VT path under wine too, for the
# tests of that path (Windows 10 and later take it); not shipped.
add_executable(pundarvell-vt ${CMAKE_SOURCE_DIR}/editions/windows_main.cpp)
target_include_directories(pundarvell-vt PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(pundarvell-vt PRIVATE driver windows)
target_compile_definitions(pundarvell-vt PRIVATE PUNDARVELL_VT_OUTPUT)

set_target_properties(pundarvell pundarvell-vt pundarvell-catalogue console-probe
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The catalogue's records are the same bytes on every system, so the host's
# own catalogue tool builds the sample (the .exe cannot run here).
set(PUNDARVELL_HOST_CATALOGUE_TOOL "" CACHE FILEPATH
  "pundarvell-catalogue of a native build, which builds the sample catalogue")
if(NOT EXISTS "${PUNDARVELL_HOST_CATALOGUE_TOOL}")
  message(FATAL_ERROR "PUNDARVELL_HOST_CATALOGUE_TOOL must name a native pundarvell-catalogue")
endif()
set(sample_catalogue ${CMAKE_SOURCE_DIR}/data/geek_in.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/geek_in.dat
  COMMAND ${PUNDARVELL_HOST_CATALOGUE_TOOL} build ${sample_catalogue} ${CMAKE_BINARY_DIR}/geek_in.dat
  DEPENDS ${PUNDARVELL_HOST_CATALOGUE_TOOL} ${sample_catalogue}
  COMMENT "Building the sample catalogue geek_in.dat")
add_custom_target(sample_catalogue ALL DEPENDS ${CMAKE_BINARY_DIR}/geek_in.dat)

# The zip unpacks into one folder that holds everything the program needs:
# it reads geek_in.dat from the folder it is started in.
set(package_name pundarvell-${PROJECT_VERSION}-win64)
set(staging ${CMAKE_BINARY_DIR}/zip/${package_name})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/zip)
# README.txt.in begins with a byte order mark, which Notepad before
# Windows 10 needs to read UTF-8 as such; configure_file keeps it.
configure_file(${CMAKE_SOURCE_DIR}/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt NEWLINE_STYLE CRLF)
set(zip_files
  $<TARGET_FILE:pundarvell> $<TARGET_FILE:pundarvell-catalogue>
  ${CMAKE_BINARY_DIR}/geek_in.dat ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/${package_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_files} ${staging}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${package_name}.zip --format=zip ${package_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
  DEPENDS pundarvell pundarvell-catalogue sample_catalogue ${zip_files}
  COMMENT "Packing ${package_name}.zip")
add_custom_target(windows_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${package_name}.zip)
