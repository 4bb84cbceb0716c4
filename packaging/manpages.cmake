# Manual pages, made at build time by help2man from each program's --help and --version
# with the sections kept in man/PROGRAM.h2m (name, exit status, environment, files). The
# programs run without a display, as a packaging build has none: Datalogger and
# Fetchbench answer both options before they touch the window system.
find_program(QDL_HELP2MAN help2man)
if(NOT QDL_HELP2MAN)
    message(STATUS "help2man not found: no manual pages (Debian package help2man)")
    return()
endif()
set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
set(man_pages)
foreach(program Datalogger Fetchbench datalogger-cli loggersim)
    if(NOT TARGET ${program})
        continue()
    endif()
    set(includes --include=${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.h2m)
    set(depends ${program} ${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.h2m)
    set(extra_commands)
    if(program STREQUAL "datalogger-cli")
        # Every command's options, from the program.
        set(options_file ${man_dir}/datalogger-cli-commands.h2m)
        list(APPEND includes --include=${options_file})
        list(APPEND depends ${CMAKE_CURRENT_SOURCE_DIR}/man/commandoptions.sh)
        set(extra_commands COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/man/commandoptions.sh
                                   $<TARGET_FILE:${program}> ${options_file})
    endif()
    set(page ${man_dir}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
        ${extra_commands}
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM
                ${QDL_HELP2MAN} --no-info --section=1
                ${includes} --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${QDL_GZIP} -9nf ${page}
        DEPENDS ${depends}
        VERBATIM)
    list(APPEND man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT ${qdl_component_${program}})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
