#include "video/filter_chain.h"

namespace {

// Every filter reachable from `start` along the links, forwards
// (downstream) or backwards (upstream); `start` itself included.
std::vector<bool> Reachable(size_t filterCount, const std::vector<FilterLink>& links, size_t start, bool forwards)
{
    std::vector<bool> reached(filterCount, false);
    if (start >= filterCount)
        return reached;
    std::vector<size_t> pending{start};
    reached[start] = true;
    while (!pending.empty()) {
        const size_t from = pending.back();
        pending.pop_back();
        for (const FilterLink& link : links) {
            const size_t near = forwards ? link.upstream : link.downstream;
            const size_t far = forwards ? link.downstream : link.upstream;
            // Marked before they are followed, so a loop of links ends.
            if (near == from && far < filterCount && !reached[far]) {
                reached[far] = true;
                pending.push_back(far);
            }
        }
    }
    return reached;
}

}  // namespace

std::vector<size_t> FiltersLeavingWithTheRenderer(size_t filterCount, const std::vector<FilterLink>& links,
                                                  const FilterChainRoles& roles)
{
    // On a path from the source to the video filter: downstream of the one
    // and upstream of the other.
    const std::vector<bool> fromSource = Reachable(filterCount, links, roles.source, true);
    const std::vector<bool> toVideoFilter = Reachable(filterCount, links, roles.videoFilter, false);
    std::vector<size_t> leaving;
    for (size_t index = 0; index < filterCount; ++index) {
        const bool ours = index == roles.source || index == roles.videoFilter || index == roles.renderer;
        const bool captureSide = fromSource[index] && toVideoFilter[index];
        if (!ours && !captureSide)
            leaving.push_back(index);
    }
    return leaving;
}
