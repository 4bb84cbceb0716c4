# The data list and summary tabs, their pages and their printing.
target_sources(qdl_views PRIVATE
    fontfit.cpp
    listcells.cpp
    listpage.cpp
    loglistmodel.cpp
    loglistview.cpp
    reportpage.cpp
    screensize.cpp
    summarypage.cpp
    summaryview.cpp
    tablegeometry.cpp
    tableprinting.cpp
)
