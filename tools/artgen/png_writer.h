// PNG output through libpng: 8-bit RGB, no interlacing.
#pragma once

#include <string>

#include "rgb_image.h"

namespace artgen {

bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace artgen
