// The graph's working state of one document: what the graph view keeps between paints
// (span, zoom, scroll positions, plot rectangle, tool state). It is not part of the
// dataset record; each document's graph views share one.
#pragma once

#include <array>
#include <cstdint>

namespace qdl {

class CDataloggerDoc;

struct ScrollInfo {
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

struct GraphState {
    // The segment the document's views show (0-based).
    std::uint32_t m_segment = 0;
    // The time window fills the plot width and the axes span m_axisMin..m_axisMax;
    // false: zoomed.
    bool m_fullRange = true;
    double m_pixelsPerSample = 0;
    // The horizontal pixel of every sample is an affine map of its global index, because
    // layout, zoom and resize only ever move it linearly. Kept as the pixels of the time
    // window's first two samples (global m_firstSample - 1 and m_firstSample), exactly
    // the two numbers every reader of the positions takes.
    double m_plotX0 = 0;
    double m_plotX1 = 0;
    // Value of grid row i (0 bottom, 10 top) of each axis, as of the last layout.
    double m_tickValue[2][11] = {};
    std::array<double, 2> m_zoomTick0{};
    std::array<double, 2> m_zoomTick1{};
    int m_scrollShift = 0;
    int m_scrollRef = 0;
    std::array<int, 2> m_vScrollShift{};
    std::array<int, 2> m_vScrollRange{};
    std::array<int, 2> m_vScrollRef{};
    ScrollInfo m_hScrollInfo;
    std::array<ScrollInfo, 2> m_vScrollInfo;
    int m_firstSample = 0; // 1-based global numbers of the graph's time window
    int m_lastSample = 0;
    std::array<double, 2> m_axisMin{};
    std::array<double, 2> m_axisMax{};
    bool m_cursorMode = false; // the read-out tool is chosen, not the zoom tool
    int m_toolsInitialised = 0;
    Rect m_layoutRect; // plot area the positions were last laid out for
    Rect m_plotRect;   // plot area of the last layout

    // Horizontal pixel distance between two samples.
    double SampleDistance() const { return m_plotX1 - m_plotX0; }

    // Back to full range, pans cleared.
    void ResetZoom();
    // The time window becomes the whole of segment m_segment of doc.
    void SpanCurrentSegment(const CDataloggerDoc& doc);
    // The automatic axis ends of segment m_segment become the graph's.
    void ComputeAxisRanges(const CDataloggerDoc& doc);
    // What a segment change gives the graph: the whole segment, automatic axis ends, full
    // range.
    void ResetForSegment(const CDataloggerDoc& doc);
    // What a new dataset or a reload gives it: the same for its first segment.
    void ResetForDataset(const CDataloggerDoc& doc);
    // Whether the time window lies inside doc's samples; a state left from another
    // dataset does not.
    bool SpanFits(const CDataloggerDoc& doc) const;
};

} // namespace qdl
