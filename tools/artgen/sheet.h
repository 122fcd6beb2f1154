// Review material: the contact sheet, the animated sequences and the walk
// strip for the README. Nothing here goes into the program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

// contact-sheet.png (every picture at 2x on teal, labelled with its id),
// icon.png (the program icon at 8x),
// walk.gif, spell.gif and trip.gif (each at its real timing) and a strip
// PNG per sequence, all in `dir`.
bool WriteSheet(const std::string& dir, const std::map<int, Canvas>& frames, const Canvas& mark);

// The twelve walk frames in showing order in one row on teal, at `scale`.
bool WriteWalkStrip(const std::string& path, const std::map<int, Canvas>& frames, int scale);

}  // namespace artgen

namespace artgen {

// Pictures `ids` side by side on teal at `scale`, for a close look.
bool WriteCloseUp(const std::string& path, const std::map<int, Canvas>& frames, const std::vector<int>& ids,
                  int scale);

}  // namespace artgen
