// Contact sheet, sequence GIFs and walk strip (see sheet.h).
#include "sheet.h"

#include <vector>

#include "font.h"
#include "gif_writer.h"
#include "palette.h"
#include "png_writer.h"
#include "poses.h"
#include "sequences.h"

namespace artgen {

namespace {

constexpr Rgb kTealRgb{0, 128, 128};
constexpr Rgb kLabel{255, 255, 255};
constexpr int kScale = 2;
constexpr int kLabelHeight = 16;
constexpr int kGap = 8;

// Keeps the playing order, so a row of tiles reads as the animation runs.
template <size_t N>
std::vector<int> Ids(const std::array<SequenceStep, N>& steps) {
    std::vector<int> ids;
    for (const SequenceStep& s : steps) ids.push_back(s.bitmap);
    return ids;
}

// Every bitmap in the steps must be in the map, since at() throws for a missing one. The result
// tells whether the file was written.
template <size_t N>
bool WriteSequenceGif(const std::string& path, const std::array<SequenceStep, N>& steps,
                      const std::map<int, Canvas>& frames) {
    std::vector<int> millis;
    // A byte of 1 gives 64 ms and 20 gives 1280 ms. GIF delays count hundredths of a second, and
    // 64 ms is not a whole number of them, hence the conversion below.
    for (const SequenceStep& s : steps) millis.push_back(2 * s.durationByte * kTickMillis);
    std::vector<int> delays = CentisecondDelays(millis);
    const int w = 170 * kScale, h = 219 * kScale;
    std::vector<GifFrame> gif;
    for (size_t i = 0; i < N; ++i) {
        const Canvas& frame = frames.at(steps[i].bitmap);
        GifFrame out;
        // Starting from teal lets the loop skip key pixels, so the background shows through them
        // and each frame is a full opaque picture.
        out.indices.assign(static_cast<size_t>(w) * h, kTeal);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Integer division repeats each source pixel: at scale 2, columns 338 and 339 both
                // read column 169.
                uint8_t v = frame.Get(x / kScale, y / kScale);
                if (v != kKey) out.indices[static_cast<size_t>(y) * w + x] = v;
            }
        out.delayCentiseconds = delays[i];
        gif.push_back(std::move(out));
    }
    return WriteFile(path, EncodeGif(w, h, FigureColorTable(), gif));
}

// One row of labelled tiles at (0, top) of `sheet`.
void DrawRow(RgbImage& sheet, int top, const std::vector<int>& ids, const std::map<int, Canvas>& frames,
             const Canvas* mark) {
    ColorTable table = FigureColorTable();
    int left = kGap;
    for (int id : ids) {
        // Bitmap 144 comes from the mark when one is given, and it is the one tile coloured with
        // the static table. With a null mark it would be looked up in the map like the rest.
        const Canvas& picture = (id == 144 && mark) ? *mark : frames.at(id);
        DrawDigits(sheet, std::to_string(id), left, top, 3, kLabel);
        DrawIndexed(sheet, picture, id == 144 ? StaticColorTable() : table, left, top + kLabelHeight, kScale);
        left += 170 * kScale + kGap;
    }
}

}  // namespace

// Each write is called before ok is tested, so one failure does not stop the later files, yet the
// result is still false.
bool WriteSheet(const std::string& dir, const std::map<int, Canvas>& frames, const Canvas& mark) {
    std::vector<std::vector<int>> rows = {Ids(kWalkSequence), Ids(kSpellSequence), Ids(kTripSequence)};
    rows[2].push_back(144);
    const int tileW = 170 * kScale + kGap, tileH = 219 * kScale + kLabelHeight + kGap;
    // The 15 columns match the spell sequence, the longest row; a longer sequence needs a larger
    // number here. At scale 2 a tile takes 348 by 462 pixels, so the sheet is 5228 by 1394.
    RgbImage sheet(kGap + 15 * tileW, kGap + 3 * tileH, kTealRgb);
    for (size_t r = 0; r < rows.size(); ++r)
        DrawRow(sheet, kGap + static_cast<int>(r) * tileH, rows[r], frames, &mark);
    bool ok = WritePng(dir + "/contact-sheet.png", sheet);

    const char* names[3] = {"walk", "spell", "trip"};
    for (size_t r = 0; r < 3; ++r) {
        std::vector<int> ids = rows[r];
        // Takes 144 off the copy again, because the strips are drawn without a mark.
        if (r == 2) ids.pop_back();
        RgbImage strip(kGap + static_cast<int>(ids.size()) * tileW, tileH + kGap, kTealRgb);
        DrawRow(strip, kGap, ids, frames, nullptr);
        ok = WritePng(dir + "/" + names[r] + ".png", strip) && ok;
    }
    // The program icon, enlarged 8x.
    Canvas icon = DrawIconFace();
    std::array<Rgb, 16> iconColors = IconColors();
    ColorTable iconTable{};
    // Only the first 16 entries are filled and the rest stay zero, so the icon may use indices 0
    // to 15.
    for (int i = 0; i < 16; ++i) iconTable[i] = iconColors[i];
    RgbImage iconImage(32 * 8, 32 * 8, kTealRgb);
    DrawIndexed(iconImage, icon, iconTable, 0, 0, 8);
    ok = WritePng(dir + "/icon.png", iconImage) && ok;

    ok = WriteSequenceGif(dir + "/walk.gif", kWalkSequence, frames) && ok;
    ok = WriteSequenceGif(dir + "/spell.gif", kSpellSequence, frames) && ok;
    ok = WriteSequenceGif(dir + "/trip.gif", kTripSequence, frames) && ok;
    return ok;
}

// Frames stand edge to edge without labels or gaps. The 12 in the width has to match the length of
// kWalkSequence.
bool WriteWalkStrip(const std::string& path, const std::map<int, Canvas>& frames, int scale) {
    RgbImage strip(12 * 170 * scale, 219 * scale, kTealRgb);
    ColorTable table = FigureColorTable();
    for (size_t i = 0; i < kWalkSequence.size(); ++i)
        DrawIndexed(strip, frames.at(kWalkSequence[i].bitmap), table, static_cast<int>(i) * 170 * scale, 0,
                    scale);
    return WritePng(path, strip);
}

}  // namespace artgen

namespace artgen {

// Unlike the other writers, this one accepts ids that are not in the map: their places stay teal
// and the following pictures keep their columns. A repeated id is drawn again.
bool WriteCloseUp(const std::string& path, const std::map<int, Canvas>& frames, const std::vector<int>& ids,
                  int scale) {
    RgbImage image(static_cast<int>(ids.size()) * 170 * scale, 219 * scale, kTealRgb);
    ColorTable table = FigureColorTable();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto found = frames.find(ids[i]);
        if (found != frames.end()) DrawIndexed(image, found->second, table, static_cast<int>(i) * 170 * scale, 0, scale);
    }
    return WritePng(path, image);
}

}  // namespace artgen
