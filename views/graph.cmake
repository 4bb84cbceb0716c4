# The graph tab: its working state, geometry, painter and widget.
target_sources(qdl_views PRIVATE
    dataloggerview.cpp
    dataloggerview.h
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
)
