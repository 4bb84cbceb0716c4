# The Datalogger program: its windows as a library the tests link, and the executable.
add_library(qdl_app STATIC
    archivedialog.cpp
    commandrules.cpp
    datadocument.cpp
    doctemplate.cpp
    images.cpp
    mainframe.cpp
    mainframedocs.cpp
    mainframehistory.cpp
    mainframeinstruments.cpp
    mainframereport.cpp
    progressdlg.cpp
    recentfiles.cpp
    segmentlist.cpp
    tablayout.cpp
    tabframe.cpp
    userprompts.cpp
)
target_include_directories(qdl_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qdl_app PUBLIC qdl_views qdl_control qdl_protocol qdl_discovery qdl_transport qdl_config
                      qdl_sim qdl_ids qdl_pictures Qt6::Widgets Qt6::PrintSupport)
# File > Export Workbook...
target_link_libraries(qdl_app PUBLIC qdl_workbook)
# The settings dialogs (and the message boxes the main window shares with them).
target_link_libraries(qdl_app PUBLIC qdl_settingsdialogs)

# File > Open from Archive...
target_link_libraries(qdl_app PUBLIC qdl_archive)

qdl_enable_moc(qdl_app)

add_executable(Datalogger main.cpp)
target_link_libraries(Datalogger PRIVATE qdl_app)
# --version prints the project's version.
target_compile_definitions(Datalogger PRIVATE QDL_VERSION="${PROJECT_VERSION}")
