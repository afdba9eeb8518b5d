/*
 * Keeps a grid of cells and, for each row, one range of changed columns. Text and fills go through
 * put, which splits a wide character into two cells; set then applies the clip and mends wide
 * characters the write cuts; store compares, writes and widens the row's range. takeDamage hands
 * the ranges over once and forgets them, so its caller has to act on what it gets.
 */
#include "platform/term/cell_buffer.h"

#include <algorithm>

#include "platform/term/text.h"

namespace term {

CellRect intersect(const CellRect& a, const CellRect& b) {
    const int l = std::max(a.col, b.col);
    const int t = std::max(a.row, b.row);
    const int r = std::min(a.right(), b.right());
    const int bo = std::min(a.bottom(), b.bottom());
    if (r <= l || bo <= t) return {l, t, 0, 0};
    return {l, t, r - l, bo - t};
}

bool overlaps(const CellRect& a, const CellRect& b) { return !intersect(a, b).empty(); }

CellBuffer::CellBuffer(int cols, int rows) : cols_(0), rows_(0) { resize(cols, rows); }

// Negative sizes become 0. The new size is set first because resetClip and damageAll work from it,
// and damage_ needs its new length before damageAll walks it.
void CellBuffer::resize(int cols, int rows) {
    cols_ = std::max(cols, 0);
    rows_ = std::max(rows, 0);
    cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), Cell{});
    damage_.assign(static_cast<std::size_t>(rows_), RowDamage{1, 0});
    resetClip();
    damageAll();
}

const Cell& CellBuffer::at(int col, int row) const {
    static const Cell outside{};
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return outside;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
}

void CellBuffer::store(int col, int row, const Cell& cell) {
    Cell& slot = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                        static_cast<std::size_t>(col)];
    if (slot == cell) return;
    slot = cell;
    RowDamage& d = damage_[static_cast<std::size_t>(row)];
    // A clean row is {1, 0}, so it is first collapsed to this column: otherwise column 5 would
    // give 1..5 instead of 5..5. Later writes widen the one range, so columns 3 and 70 give 3..70.
    if (d.first > d.last) d = {col, col};
    d.first = std::min(d.first, col);
    d.last = std::max(d.last, col);
}

void CellBuffer::set(int col, int row, const Cell& cell) {
    if (!clip_.contains(col, row)) return;
    const Cell old = at(col, row);
    // A wide character cut in half by this write leaves its other half as a blank.
    if (old.ch == U'\0' && cell.ch != U'\0' && col > 0) {
        Cell left = at(col - 1, row);
        left.ch = U' ';
        store(col - 1, row, left);
    }
    // A wide replacement is left out because put writes the right half next. Both repairs use
    // store, so they may reach one column past the clip.
    if (old.ch != U'\0' && charCells(old.ch) == 2 && charCells(cell.ch) != 2 && col + 1 < cols_) {
        Cell right = at(col + 1, row);
        right.ch = U' ';
        store(col + 1, row, right);
    }
    store(col, row, cell);
}

void CellBuffer::put(int col, int row, const Cell& cell) {
    if (charCells(cell.ch) == 2) {
        // Both halves must fit: with the clip ending at column 10, a wide character at 9 becomes a
        // space in the same role.
        if (!clip_.contains(col + 1, row)) {
            Cell blank = cell;
            blank.ch = U' ';
            set(col, row, blank);
            return;
        }
        set(col, row, cell);
        Cell rest = cell;
        rest.ch = U'\0';
        set(col + 1, row, rest);
        return;
    }
    set(col, row, cell);
}

int CellBuffer::write(int col, int row, std::u32string_view text, Role role, std::uint8_t flags) {
    for (char32_t c : text) {
        const int w = charCells(c);
        if (w == 0) continue;  // combining marks are not drawn on their own
        // Only the right edge ends the loop; characters left of the clip are dropped by set but
        // still advance col, so later ones land in place.
        if (col >= clip_.right()) break;
        Cell cell;
        // A control, C0, DEL or C1, would act on the terminal: a window's text shows it blank.
        cell.ch = c < U' ' || (c >= 0x7F && c < 0xA0) ? U' ' : c;
        cell.role = role;
        cell.flags = flags;
        put(col, row, cell);
        col += w;
    }
    return col;
}

void CellBuffer::fill(const CellRect& rect, char32_t ch, Role role) {
    const CellRect r = intersect(rect, clip_);
    Cell cell;
    cell.ch = ch;
    cell.role = role;
    for (int y = r.row; y < r.bottom(); ++y)
        for (int x = r.col; x < r.right(); ++x) put(x, y, cell);
}

void CellBuffer::setClip(const CellRect& clip) { clip_ = intersect(clip, {0, 0, cols_, rows_}); }

void CellBuffer::resetClip() { clip_ = {0, 0, cols_, rows_}; }

std::vector<Damage> CellBuffer::takeDamage() {
    std::vector<Damage> out;
    for (int row = 0; row < rows_; ++row) {
        RowDamage& d = damage_[static_cast<std::size_t>(row)];
        if (d.first > d.last) continue;
        // A run never starts on the right half of a wide character.
        int first = d.first;
        if (first > 0 && at(first, row).ch == U'\0') --first;
        out.push_back({row, first, d.last});
        d = {1, 0};
    }
    return out;
}

void CellBuffer::damageAll() {
    for (auto& d : damage_) d = {0, cols_ - 1};
    if (cols_ == 0)
        for (auto& d : damage_) d = {1, 0};
}

}  // namespace term
