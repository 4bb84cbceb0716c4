# The graph tab: its working state, geometry, painter and widget.
target_sources(qdl_views PRIVATE
    graphstate.cpp
)
