// PNG output through libpng (see png_writer.h).
#include "png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace artgen {

// Turns indexed pictures into true-colour pixels and saves the result as a PNG. Pictures are first
// composed onto an image through a colour table, where their key pixels leave the background
// alone; the finished image is then written row by row, with success reported as a bool.
void DrawIndexed(RgbImage& target, const Canvas& picture, const ColorTable& table, int left, int top,
                 int scale) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            uint8_t index = picture.Get(x, y);
            if (index == kKey) continue;
            // With left 10 and scale 3, picture column 2 fills target columns 16 to 18. Set drops
            // whatever falls outside the target.
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    target.Set(left + x * scale + sx, top + y * scale + sy, table[index]);
        }
}

bool WritePng(const std::string& path, const RgbImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: setjmp needs a valid png struct. When a later libpng call fails, it jumps
    // back here with a nonzero value and takes this same cleanup path.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
    return std::fclose(file) == 0;
}

}  // namespace artgen
