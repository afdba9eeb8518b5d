/*
 * Maps a dialog given in dialog units onto terminal rows and columns. Columns come from one scale,
 * sx, fixed from the width; rows come from sorting the items' line keys and trying ever larger sy
 * until the height fits. For each level, shapeOf says how an item takes rows, placeRows turns keys
 * into row numbers, and containers are laid out again inside the rows they got. A dialog that does
 * not fit still gets places, with fits false.
 */
#include "platform/term/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/term/group_bands.h"
#include "platform/term/text.h"

namespace term {

namespace {

// Keys are in half units, so that centres stay whole numbers.
constexpr int kSameLine = 6;  // keys closer than 3 units are one line
constexpr int kHalfLine = 8;  // half of a text line (8 units), in half units
constexpr int kListRowsMin = 4;
constexpr double kMinSx = 3.0;
constexpr double kMaxSx = kMaxUnitsPerColumn;
constexpr double kSyStep = 0.25;

// Callers round both edges of an item, not its width, so neighbours meet: at sx 4, x 5 with width
// 5 runs from column 1 to 3, and an item at 10 starts at 3.
int toCol(int du, double sx) { return static_cast<int>(std::lround(du / sx)); }

// How an item takes rows.
struct VerticalShape {
    bool soft = false;  // an icon: joins a neighbour's line
    bool span = false;  // two keys: first and last line
    int top = 0;        // the key (single) or the first line's key (span)
    int bottom = 0;
    int minRows = 1;
};

VerticalShape shapeOf(const ItemShape& item, int cols, double sx) {
    const int y2 = 2 * item.du.y;
    const int h2 = 2 * item.du.cy;
    VerticalShape v;
    v.top = v.bottom = y2 + item.du.cy;  // the centre
    // The keys are the centres of the first and last text line: y 10 and height 40 give 28 and 92.
    // An 8 unit high item at y 10 also has key 28, so it shares the first line.
    auto spanOf = [&](int minRows) {
        v.span = true;
        v.top = y2 + kHalfLine;
        v.bottom = std::max(v.top, y2 + h2 - kHalfLine);
        v.minRows = minRows;
    };
    switch (item.kind) {
        case ItemKind::Icon:
            v.soft = true;
            break;
        case ItemKind::Combo:
            // Only the top 12 units count, so a tall combo box stays on the line of its upper
            // edge: y 10 and height 60 give key 32, not 80.
            v.top = v.bottom = y2 + std::min(item.du.cy, 12);
            break;
        case ItemKind::TabStrip:
            v.top = v.bottom = y2 + kHalfLine;
            break;
        case ItemKind::Text: {
            const auto lines = textLines(item, cols);
            if (lines.size() > 1) spanOf(static_cast<int>(lines.size()));
            break;
        }
        case ItemKind::GroupBox:
            spanOf(2);
            break;
        case ItemKind::ListBox:
            spanOf(std::clamp(item.du.cy / 8, 1, kListRowsMin));
            break;
        case ItemKind::Picture:
            spanOf(3);
            break;
        case ItemKind::Container:
            spanOf(compactRows(item.du.cy, item.children, sx));
            // Replaces the keys set by spanOf, so it must come after: a container reaches almost
            // to its edges, not half a line inside them.
            v.top = y2 + 1;
            v.bottom = std::max(v.top, y2 + h2 - 1);
            break;
        default:
            break;
    }
    return v;
}

// The rows of one level of items at a given sy (infinity: tightest packing).
struct LevelRows {
    int height = 0;
    std::vector<int> firstRow;
    std::vector<int> rowCount;
};

LevelRows placeRows(const std::vector<ItemShape>& items, const std::vector<VerticalShape>& shapes,
                    int height, double sy) {
    // Line keys: those of the firm items, then icons that find no neighbour within their height.
    std::vector<int> keys;
    for (const auto& v : shapes) {
        if (v.soft) continue;
        keys.push_back(v.top);
        if (v.span) keys.push_back(v.bottom);
    }
    std::vector<int> iconKey(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!shapes[i].soft) continue;
        // An icon takes the nearest key within its height: at y 10 and height 20 its centre is 40,
        // and of keys 28 and 44 it takes 44. Icon keys join the list only afterwards, so icons do
        // not attract each other.
        const int lo = 2 * items[i].du.y;
        const int hi = lo + 2 * items[i].du.cy;
        int best = shapes[i].top;
        int bestDistance = std::numeric_limits<int>::max();
        for (int k : keys) {
            if (k < lo || k > hi) continue;
            if (std::abs(k - shapes[i].top) < bestDistance) {
                bestDistance = std::abs(k - shapes[i].top);
                best = k;
            }
        }
        iconKey[i] = best;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (shapes[i].soft) keys.push_back(iconKey[i]);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    // Lines: runs of keys within kSameLine of the run's first key.
    std::map<int, int> lineOf;
    std::vector<int> lineKey;
    for (int k : keys) {
        // Measured from the line's first key, so that a chain of close keys cannot drift: 28 and
        // 33 share a line, 34 starts the next.
        if (lineKey.empty() || k - lineKey.back() >= kSameLine) lineKey.push_back(k);
        lineOf[k] = static_cast<int>(lineKey.size()) - 1;
    }

    // Spans that end on each line: (first line, rows needed).
    std::vector<std::vector<std::pair<int, int>>> endsAt(lineKey.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& v = shapes[i];
        if (!v.span) continue;
        const int a = lineOf[v.top];
        const int b = lineOf[v.bottom];
        if (b > a) endsAt[static_cast<std::size_t>(b)].push_back({a, v.minRows});
    }

    std::vector<int> row(lineKey.size(), 0);
    for (std::size_t j = 0; j < lineKey.size(); ++j) {
        // Keys are half units, hence 2 * sy: key 92 at sy 8 is row 5. With sy infinite each line
        // starts from 0 and only the rules below push it down.
        int r = std::isinf(sy) ? 0 : static_cast<int>(std::floor(lineKey[j] / (2 * sy)));
        if (j > 0) r = std::max(r, row[j - 1] + 1);
        // The span's first line lies above, so its row is final: starting on row 2 and needing 4
        // rows pushes this line to row 5 or below.
        for (auto [a, need] : endsAt[j])
            r = std::max(r, row[static_cast<std::size_t>(a)] + need - 1);
        row[j] = r;
    }

    LevelRows out;
    out.firstRow.resize(items.size());
    out.rowCount.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& v = shapes[i];
        const int a = lineOf[v.soft ? iconKey[i] : v.top];
        const int b = v.span ? lineOf[v.bottom] : a;
        out.firstRow[i] = row[static_cast<std::size_t>(a)];
        out.rowCount[i] = row[static_cast<std::size_t>(b)] - row[static_cast<std::size_t>(a)] + 1;
    }
    const int below = row.empty() ? 0 : row.back() + 1;
    const int natural = std::isinf(sy) ? 0 : static_cast<int>(std::floor(height / sy));
    out.height = std::max(below, natural);
    return out;
}

struct Level {
    bool fits = false;
    int rows = 0;
    double sy = 0;
    std::vector<ItemPlace> places;
};

Level layoutLevel(int height, const std::vector<ItemShape>& items, double sx, int maxRows) {
    std::vector<CellRect> cols(items.size());
    std::vector<VerticalShape> shapes;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& du = items[i].du;
        const int c = toCol(du.x, sx);
        cols[i] = {c, 0, std::max(1, toCol(du.x + du.cx, sx) - c), 1};
        shapes.push_back(shapeOf(items[i], cols[i].cols, sx));
    }

    Level level;
    const double inf = std::numeric_limits<double>::infinity();
    LevelRows rows;
    // Starts at 8 units a row and packs tighter by a quarter unit, so the first fit is the
    // roomiest one tried. The infinite step ends the loop even when nothing fits, and sy then
    // stays infinite in the result.
    for (double sy = 8.0;; sy += kSyStep) {
        if (sy > 2.0 * height + 8) sy = inf;  // past every key: the tightest packing
        rows = placeRows(items, shapes, height, sy);
        level.sy = sy;
        if (rows.height <= maxRows || std::isinf(sy)) break;
    }
    level.rows = rows.height;
    level.fits = rows.height <= maxRows;

    for (std::size_t i = 0; i < items.size(); ++i) {
        ItemPlace place;
        place.cells = cols[i];
        place.cells.row = rows.firstRow[i];
        place.cells.rows = rows.rowCount[i];
        if (items[i].kind == ItemKind::Container) {
            // The container's rows are the limit for its children, which get an sy of their own
            // and count rows from 0 at its top.
            const Level inner =
                layoutLevel(items[i].du.cy, items[i].children, sx, place.cells.rows);
            level.fits = level.fits && inner.fits;
            place.children = inner.places;
        }
        level.places.push_back(std::move(place));
    }
    return level;
}

}  // namespace

std::vector<std::u32string> textLines(const ItemShape& item, int cols) {
    return wrapText(item.text, cols);
}

CellRect buttonFace(const CellRect& place, int labelCells) {
    const int cols = std::min(place.cols, labelCells + 4);
    return {place.col + (place.cols - cols) / 2, place.row, cols, 1};
}

int buttonLabelCol(const CellRect& place, int labelCells) {
    const CellRect face = buttonFace(place, labelCells);
    // A face cut short keeps one cell at each side instead of two: a label of 2 in a place 5 wide
    // starts one column in.
    const int edge = face.cols >= labelCells + 4 ? 2 : 1;
    return face.col + edge + std::max(0, (face.cols - 2 * edge - labelCells) / 2);
}

// shapeOf and this function call each other, so nested containers are measured from the inside
// out. The infinite sy makes height drop out of the result.
int compactRows(int height, const std::vector<ItemShape>& items, double sx) {
    std::vector<VerticalShape> shapes;
    for (const auto& item : items) {
        const int c = toCol(item.du.x, sx);
        shapes.push_back(shapeOf(item, std::max(1, toCol(item.du.x + item.du.cx, sx) - c), sx));
    }
    return placeRows(items, shapes, height, std::numeric_limits<double>::infinity()).height;
}

Layout layoutDialog(int width, int height, const std::vector<ItemShape>& items, int maxCols,
                    int maxRows) {
    const std::vector<ItemShape> wrapped = wrapGroupBands(items, width, height, maxCols);
    // A dialog 160 wide on 80 columns would have 2 units a column; the lower limit makes it 3,
    // which gives 53 columns. At the upper limit a wide dialog can exceed maxCols and not fit.
    const double sx = std::clamp(static_cast<double>(width) / std::max(maxCols, 1), kMinSx, kMaxSx);
    const Level level = layoutLevel(height, wrapped, sx, maxRows);
    Layout layout;
    layout.sx = sx;
    layout.sy = level.sy;
    layout.cols = toCol(width, sx);
    layout.rows = level.rows;
    layout.items = level.places;
    for (const auto& p : layout.items) layout.cols = std::max(layout.cols, p.cells.right());
    layout.fits = level.fits && layout.cols <= maxCols;
    return layout;
}

}  // namespace term
