#include "video/filter_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The filters of every case: 0 the source, 1 our video filter, 2 the
// renderer, 3 and on filters that intelligent connect added.
constexpr size_t kSource = 0, kFilter = 1, kRenderer = 2, kA = 3, kB = 4, kC = 5;
constexpr FilterChainRoles kAllThree{kSource, kFilter, kRenderer};

TEST(FiltersLeavingWithTheRenderer, OnlyWhatTheRendererSideInsertedGoes)
{
    struct Case {
        const char* name;
        size_t filterCount;
        std::vector<FilterLink> links;
        FilterChainRoles roles;
        std::vector<size_t> leaving;
    };
    const Case cases[] = {
        {"source, filter and renderer connected directly",
         3,
         {{kSource, kFilter}, {kFilter, kRenderer}},
         kAllThree,
         {}},
        {"a converter in front of the filter stays",
         4,
         {{kSource, kA}, {kA, kFilter}, {kFilter, kRenderer}},
         kAllThree,
         {}},
        {"a decoder and a converter in front of the filter stay",
         5,
         {{kSource, kA}, {kA, kB}, {kB, kFilter}, {kFilter, kRenderer}},
         kAllThree,
         {}},
        {"a colour converter in front of the renderer goes",
         4,
         {{kSource, kFilter}, {kFilter, kA}, {kA, kRenderer}},
         kAllThree,
         {kA}},
        {"in front of the filter stays, in front of the renderer goes",
         6,
         {{kSource, kA}, {kA, kB}, {kB, kFilter}, {kFilter, kC}, {kC, kRenderer}},
         kAllThree,
         {kC}},
        // The rebuilds disconnect the renderer's side first: what was in
        // front of the renderer is linked to nothing by then.
        {"the renderer's converter after the output was disconnected",
         5,
         {{kSource, kA}, {kA, kFilter}, {kB, kRenderer}},
         kAllThree,
         {kB}},
        // "NoVideoFilter": the source feeds the renderer, the filter
        // stands unconnected; every converter is the renderer's.
        {"without the video filter in the stream", 5, {{kSource, kA}, {kA, kB}, {kB, kRenderer}}, kAllThree, {kA, kB}},
        {"a branch off the source that does not lead to the filter goes",
         5,
         {{kSource, kA}, {kA, kFilter}, {kSource, kB}, {kFilter, kRenderer}},
         kAllThree,
         {kB}},
        {"a filter that only feeds the filter, not from the source, goes",
         5,
         {{kSource, kA}, {kA, kFilter}, {kB, kA}, {kFilter, kRenderer}},
         kAllThree,
         {kB}},
        {"links that loop end the walk", 5, {{kSource, kA}, {kA, kB}, {kB, kA}, {kA, kFilter}}, kAllThree, {}},
        {"links to filters outside the list are ignored", 4, {{kSource, 9}, {9, kFilter}, {kA, 7}}, kAllThree, {kA}},
        {"no source in the graph", 4, {{kA, kFilter}}, {kNoFilter, kFilter, kRenderer}, {kSource, kA}},
        {"an empty graph", 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FiltersLeavingWithTheRenderer(c.filterCount, c.links, c.roles), c.leaving);
    }
}

}  // namespace
