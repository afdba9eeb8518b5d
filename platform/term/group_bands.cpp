/*
 * Narrows a dialog that is too wide even at the widest column scale, by breaking rows of equal
 * group boxes into several rows. All work is done on a copy of the items in dialog units, while
 * width and height are updated in place for the caller. Each band finds how many boxes fit side by
 * side, moves the others with their contents, and shifts what lay below.
 */
#include "platform/term/group_bands.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace term {

std::vector<ItemShape> wrapGroupBands(const std::vector<ItemShape>& items, int& width, int& height,
                                      int maxCols) {
    std::vector<ItemShape> out = items;
    if (width / kMaxUnitsPerColumn <= maxCols) return out;

    // Bands: group boxes of one size at one height, two or more, from the lowest band up.
    std::map<std::tuple<int, int, int>, std::vector<std::size_t>> bands;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i].kind == ItemKind::GroupBox)
            bands[{-out[i].du.y, out[i].du.cx, out[i].du.cy}].push_back(i);

    // The key holds the negated y, so the lowest band comes first, and the shift it causes does
    // not move the boxes of bands still to come.
    for (auto& [key, boxes] : bands) {
        if (boxes.size() < 2) continue;
        std::sort(boxes.begin(), boxes.end(),
                  [&](std::size_t a, std::size_t b) { return out[a].du.x < out[b].du.x; });
        const DuRect first = out[boxes.front()].du;
        const DuRect last = out[boxes.back()].du;
        const int rightMargin = std::max(0, width - (last.x + last.cx));
        std::size_t perRow = 1;
        // At least one box stays in a row, even when that one is too wide.
        while (perRow < boxes.size() &&
               (out[boxes[perRow]].du.x + first.cx + rightMargin) / kMaxUnitsPerColumn <= maxCols)
            ++perRow;
        if (perRow >= boxes.size()) continue;
        const int gapX = out[boxes[1]].du.x - (first.x + first.cx);
        const int pitchY = first.cy + std::max(gapX, 4);
        // Rounded up: 5 boxes at 2 per row take 3 rows, which adds 2 pitches of height.
        const std::size_t bandRows = (boxes.size() + perRow - 1) / perRow;
        const int extra = static_cast<int>(bandRows - 1) * pitchY;

        auto inside = [](const DuRect& box, const DuRect& r) {
            return r.x >= box.x && r.y >= box.y && r.x + r.cx <= box.x + box.cx &&
                   r.y + r.cy <= box.y + box.cy;
        };
        // Boxes move while the loop runs, so membership and offsets are taken from their old
        // places.
        std::vector<DuRect> oldBoxes;
        for (std::size_t b : boxes) oldBoxes.push_back(out[b].du);
        std::vector<bool> moved(out.size(), false);
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            // At 2 per row, box 3 takes the x of box 1 and goes down one pitch. The box lies
            // inside itself, so it moves along with its contents.
            const int dx = oldBoxes[n % perRow].x - oldBoxes[n].x;
            const int dy = static_cast<int>(n / perRow) * pitchY;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (moved[i] || !inside(oldBoxes[n], out[i].du)) continue;
                out[i].du.x += dx;
                out[i].du.y += dy;
                moved[i] = true;
            }
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!moved[i] && out[i].du.y >= first.y + first.cy) out[i].du.y += extra;
        width = oldBoxes[perRow - 1].x + first.cx + rightMargin;
        height += extra;
    }
    return out;
}

}  // namespace term
