/*
 * Edits cairo's SVG text in two passes. RenumberSurfaces numbers the surface ids consecutively in
 * order of first appearance. FinishCairoSvg then puts the head right after the root start tag and
 * the tail before the last end tag.
 */
#include "drawing/SvgPostProcess.h"

#include <map>

std::string RenumberSurfaces(std::string_view svg) {
    static constexpr std::string_view kName = "surface";
    std::string out;
    out.reserve(svg.size());
    std::map<std::string_view, int> numbers;
    std::size_t from = 0;
    for (std::size_t at = svg.find(kName); at != std::string_view::npos; at = svg.find(kName, at)) {
        std::size_t end = at + kName.size();
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9')
            ++end;
        // Only a name followed by digits and preceded by a quote or '#' is rewritten. Anything
        // else is copied unchanged, and the search resumes after it.
        const bool reference = at > 0 && (svg[at - 1] == '"' || svg[at - 1] == '#');
        if (end == at + kName.size() || !reference) {
            at = end;
            continue;
        }
        const std::string_view old = svg.substr(at + kName.size(), end - at - kName.size());
        // An id seen before keeps its number, and a new one gets the next: surface7, surface12,
        // surface7 become surface1, surface2, surface1.
        const int number = numbers.emplace(old, static_cast<int>(numbers.size()) + 1).first->second;
        out.append(svg, from, at - from);
        out += kName;
        out += std::to_string(number);
        from = at = end;
    }
    out.append(svg, from, std::string_view::npos);
    return out;
}

bool FinishCairoSvg(std::string_view cairoSvg, std::string_view head, std::string_view tail,
                    std::string& svg, std::string& error) {
    std::string out = RenumberSurfaces(cairoSvg);
    const std::size_t open = out.find("<svg");
    const std::size_t headAt = open == std::string::npos ? open : out.find('>', open);
    const std::size_t close = out.rfind("</svg>");
    if (headAt == std::string::npos || close == std::string::npos || close < headAt) {
        error = "cairo wrote no SVG document";
        return false;
    }
    // The tail is inserted first because it lies after the head's position, so headAt still points
    // at the right place.
    out.insert(close, tail);
    out.insert(headAt + 1, head);
    svg = std::move(out);
    return true;
}
