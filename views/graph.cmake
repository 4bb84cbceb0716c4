# The graph tab: its working state, geometry, painter and widget.
target_sources(qdl_views PRIVATE
    cursortextdlg.cpp
    cursortextdlg.h
    dataloggerview.cpp
    dataloggerview.h
    dataloggerviewtools.cpp
    graphalarmlimit.h
    graphctrldlg.cpp
    graphctrldlg.h
    graphgeometry.cpp
    graphgeometry.h
    graphlines.cpp
    graphlines.h
    graphpainter.cpp
    graphpainter.h
    graphreadout.cpp
    graphreadout.h
    graphstate.cpp
    graphzoom.cpp
    graphzoom.h
    scaleformat.cpp
    scaleformat.h
    scaleformatdlg.cpp
    scaleformatdlg.h
)
