// The band wrapping of a dialog too wide for the terminal (see geometry.h): each row of two or
// more group boxes of one size at one height, from the lowest up, is wrapped into as many boxes
// per row as fit at the widest column scale, with whatever lies inside them; what lay below
// moves down.
#pragma once

#include <vector>

#include "platform/term/geometry.h"

namespace term {

// The items with their rows of equal group boxes wrapped; items keep their order. Returns the
// new width and height through the references. Nothing changes when the dialog fits.
std::vector<ItemShape> wrapGroupBands(const std::vector<ItemShape>& items, int& width, int& height,
                                      int maxCols);

}  // namespace term
