// The screen as cells, with the ranges that changed since the last flush.
//
// Drawing goes into the buffer only; the screen reads the damaged ranges once per paint and
// writes just those to the terminal. Writing a cell with the value it already has damages
// nothing, so drawing a whole dialog again costs the terminal only what really changed.
//
// Every write outside the buffer, or outside the clip rectangle, is dropped: callers may draw
// partly visible things without checking. A wide character takes its cell and the next one (the
// next holds U'\0', which the screen skips); one that does not fit before the clip edge is
// drawn as a blank.
#pragma once

#include <string_view>
#include <vector>

#include "platform/term/cell.h"

namespace term {

// A rectangle of cells.
struct CellRect {
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;

    int right() const { return col + cols; }   // one past the last column
    int bottom() const { return row + rows; }  // one past the last row
    bool contains(int c, int r) const {
        return c >= col && c < right() && r >= row && r < bottom();
    }
    bool empty() const { return cols <= 0 || rows <= 0; }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The part of both; empty when they do not meet.
CellRect intersect(const CellRect& a, const CellRect& b);
// True when they share at least one cell.
bool overlaps(const CellRect& a, const CellRect& b);

// A run of changed cells in one row: columns first..last inclusive.
struct Damage {
    int row = 0;
    int first = 0;
    int last = 0;
    friend bool operator==(const Damage&, const Damage&) = default;
};

class CellBuffer {
public:
    CellBuffer(int cols, int rows);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    // Resizes to cols x rows, clears every cell and damages all of them.
    void resize(int cols, int rows);

    // The cell at (col, row); a blank desktop cell outside the buffer.
    const Cell& at(int col, int row) const;

    // Writes one cell. A wide character also claims the cell to its right.
    void put(int col, int row, const Cell& cell);
    // Writes the characters from (col, row) to the right, in role/flags, stopping at the clip
    // edge; returns the column after the last cell written.
    int write(int col, int row, std::u32string_view text, Role role, std::uint8_t flags = 0);
    // Sets every cell of the rectangle to ch in role.
    void fill(const CellRect& rect, char32_t ch, Role role);

    // Writes are dropped outside clip (intersected with the buffer) until the clip is reset.
    void setClip(const CellRect& clip);
    void resetClip();
    const CellRect& clip() const { return clip_; }

    // The damaged runs, row by row from the top, and forgets them.
    std::vector<Damage> takeDamage();
    // Damages every cell (after the terminal was cleared behind our back).
    void damageAll();

private:
    struct RowDamage {
        int first;
        int last;  // first > last: clean
    };

    int cols_;
    int rows_;
    std::vector<Cell> cells_;
    std::vector<RowDamage> damage_;
    CellRect clip_;

    void set(int col, int row, const Cell& cell);    // clipped, keeps wide characters whole
    void store(int col, int row, const Cell& cell);  // unclipped, records the damage
};

}  // namespace term
