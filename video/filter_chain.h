// Which filters of the capture graph a renderer rebuild takes out.
//
// Intelligent connect puts filters of the system's between two of ours
// when their formats do not meet: a decoder or converter in front of the
// video filter when the camera delivers a format the filter does not
// take, a colour converter in front of a renderer that takes no YUV. The
// first kind belongs to the capture side and stays as long as the graph
// does; the second belongs to the renderer's connection and goes with it,
// so that the next renderer gets a converter of its own, or none.
//
// The graph is given as a list of filters (indices) and the connections
// between them, so the decision is plain computation; the capture graph
// reads the list from its filter graph and removes what this answers.
#pragma once

#include <cstddef>
#include <vector>

// One connection: an output pin of the filter `upstream` connected to an
// input pin of the filter `downstream`.
struct FilterLink {
    size_t upstream;
    size_t downstream;
};

// Marks a role no filter of the list has.
inline constexpr size_t kNoFilter = static_cast<size_t>(-1);

// The filters the capture graph put there itself.
struct FilterChainRoles {
    size_t source = kNoFilter;
    size_t videoFilter = kNoFilter;
    size_t renderer = kNoFilter;
};

// The filters, out of `filterCount`, that leave the graph with the
// renderer, in ascending order: all but the source, the video filter, the
// renderer and every filter on a path of links from the source to the
// video filter. Without the video filter in the stream (nothing links it
// to the source) that is everything besides the three.
std::vector<size_t> FiltersLeavingWithTheRenderer(size_t filterCount, const std::vector<FilterLink>& links,
                                                  const FilterChainRoles& roles);
