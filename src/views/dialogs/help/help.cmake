# The help windows. The browser engine behind the user guide is heavy (it maps well over
# 100 MB of libraries and starts its own processes), so its view is a module of its own that
# the help window loads when it is first opened; the program itself never links the engine.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets)

# Where the module lies: the program's private plug-in folder, at the same place relative to
# the executables in the build tree and once installed. One level below lib/nurvelo, so that
# packaging does not take it for a shared library that needs ldconfig.
set(NURVELO_HELP_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/nurvelo/plugins")
file(RELATIVE_PATH _help_module_reldir "/${CMAKE_INSTALL_BINDIR}" "/${NURVELO_HELP_MODULE_DIR}")

target_sources(nurvelo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help_view.h
  ${CMAKE_CURRENT_LIST_DIR}/help_view_loader.h
  ${CMAKE_CURRENT_LIST_DIR}/help_view_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_help_view.h
  ${CMAKE_CURRENT_LIST_DIR}/text_help_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/help_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../user_data_commands_help.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/help_view_loader.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
  NURVELO_HELP_MODULE_RELDIR="${_help_module_reldir}"
  NURVELO_HELP_MODULE_BUILD_DIR="${NURVELO_TREE_ROOT}/${NURVELO_HELP_MODULE_DIR}")

add_library(nurvelo_help_web MODULE
  ${CMAKE_CURRENT_LIST_DIR}/help_view.h
  ${CMAKE_CURRENT_LIST_DIR}/web/custom_web_engine_page.h
  ${CMAKE_CURRENT_LIST_DIR}/web/custom_web_engine_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/web_help_view.h
  ${CMAKE_CURRENT_LIST_DIR}/web/web_help_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/help_web_plugin.h
  ${CMAKE_CURRENT_LIST_DIR}/web/help_web_plugin.cpp)
target_link_libraries(nurvelo_help_web PRIVATE nurvelo_options Qt5::WebEngineWidgets)
set_target_properties(nurvelo_help_web PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${NURVELO_TREE_ROOT}/${NURVELO_HELP_MODULE_DIR}")
# Whatever can open the help window finds the module built beside it.
add_dependencies(nurvelo_ui nurvelo_help_web)

# The guide itself, in the development layout of the build tree and installed beside the text.
set(_help_page "${CMAKE_SOURCE_DIR}/resources/help/help_ar.html")
configure_file("${_help_page}" "${NURVELO_TREE_ROOT}/resources/help/help_ar.html" COPYONLY)

install(TARGETS nurvelo_help_web LIBRARY DESTINATION "${NURVELO_HELP_MODULE_DIR}")
install(FILES "${_help_page}" DESTINATION "${NURVELO_INSTALL_DATADIR}/resources/help")
