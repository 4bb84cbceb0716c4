# Discovery of the loggers in sysfs, opening them and following hot-plug (libudev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)

add_library(qdl_discovery STATIC
    ${CMAKE_CURRENT_LIST_DIR}/sysfsscan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instrumenttable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instrumentopener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instrumentdiscovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/devicewatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/comportadapter.cpp
)
target_include_directories(qdl_discovery PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qdl_discovery PUBLIC qdl_catalogue qdl_ids qdl_transport Qt6::Core PRIVATE PkgConfig::UDEV)
