/*
 * Turns the live top-level windows into frames and flat item lists in screen cells. The walk goes
 * bottom first: each window's layout comes from a per-window cache or is computed anew, its frame
 * is sized and centred, and the nested places are shifted to the screen. Windows already placed
 * are searched for a message box's owner.
 */
#include "platform/term/scene.h"

#include <algorithm>

#include "platform/term/text.h"

namespace term {

namespace {

constexpr int kDropRowsMax = 8;

// Places are relative to their parent, so col and row carry the origins summed so far: a container
// at column 5 in a face at 10 puts its child at 2 on column 17.
void flatten(const std::vector<WindowItem>& items, const std::vector<ItemPlace>& places, int col,
             int row, std::vector<PlacedItem>& out) {
    for (std::size_t i = 0; i < items.size() && i < places.size(); ++i) {
        CellRect cells = places[i].cells;
        cells.col += col;
        cells.row += row;
        out.push_back({items[i].hwnd, items[i].kind, cells});
        if (items[i].kind == ItemKind::Container)
            flatten(items[i].children, places[i].children, cells.col, cells.row, out);
    }
}

const PlacedWindow* placed(const std::vector<PlacedWindow>& windows, HWND hwnd) {
    for (const auto& w : windows)
        if (w.hwnd == hwnd) return &w;
    return nullptr;
}

}  // namespace

// A combo on row 20 of 24 with 12 items takes 8 + 2 rows; from row 21 they would end at 31, so the
// list starts at row 10 instead. With room on neither side it stays below.
CellRect dropListRect(const CellRect& combo, int count, int screenRows) {
    const int rows = std::clamp(count, 1, kDropRowsMax) + 2;
    CellRect r{combo.col, combo.row + 1, combo.cols, rows};
    if (r.bottom() > screenRows && combo.row - rows >= 0) r.row = combo.row - rows;
    return r;
}

const Scene::Kept& Scene::layoutOf(HWND hwnd, int cols, int rows) {
    WindowShapes shapes = windowShapes(hwnd);
    auto it = layouts_.find(hwnd);
    if (it != layouts_.end() && it->second.cols == cols && it->second.rows == rows &&
        it->second.shapes.width == shapes.width && it->second.shapes.height == shapes.height &&
        sameShapes(it->second.shapes.shapes, shapes.shapes)) {
        // A kept layout still gets the fresh items, which the comparison above leaves out.
        it->second.shapes.items = std::move(shapes.items);
        return it->second;
    }
    Kept kept;
    kept.cols = cols;
    kept.rows = rows;
    // The face inside the border.
    kept.layout = layoutDialog(shapes.width, shapes.height, shapes.shapes, cols - 2, rows - 2);
    kept.shapes = std::move(shapes);
    return layouts_[hwnd] = std::move(kept);
}

std::vector<PlacedWindow> Scene::arrange(int cols, int rows) {
    std::vector<PlacedWindow> out;
    const CellRect screen{0, 0, cols, rows};
    for (HWND hwnd : ui::topLevelWindows()) {
        if (!IsWindowVisible(hwnd)) continue;
        const Kept& kept = layoutOf(hwnd, cols, rows);
        PlacedWindow w;
        w.hwnd = hwnd;
        w.fits = kept.layout.fits;
        w.sx = kept.layout.sx;
        const int captionCells = textCells(decodeText(GetWindowText(hwnd)));
        const int faceCols = std::max(kept.layout.cols, captionCells + 2);
        w.frame = {0, 0, std::min(faceCols + 2, cols), std::min(kept.layout.rows + 2, rows)};
        CellRect over = screen;
        if (ui::isMessageBox(hwnd))
            if (const PlacedWindow* owner = placed(out, GetWindow(hwnd, GW_OWNER)))
                over = owner->frame;
        // The frame was cut to the screen's size above, so the upper bound is not negative, as
        // std::clamp needs.
        w.frame.col = std::clamp(over.col + (over.cols - w.frame.cols) / 2, 0, cols - w.frame.cols);
        w.frame.row = std::clamp(over.row + (over.rows - w.frame.rows) / 2, 0, rows - w.frame.rows);
        flatten(kept.shapes.items, kept.layout.items, w.frame.col + 1, w.frame.row + 1, w.items);
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace term
