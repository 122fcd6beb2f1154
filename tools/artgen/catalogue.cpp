// The finished pictures: every frame by bitmap id, the ground mark and the
// icon face.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "poses.h"
#include "raster.h"
#include "sequences.h"
#include "icon_art.h"

namespace artgen {

Pose FitFeetToRow(Pose pose, int target) {
    Pose probe = pose;
    probe.staff.hold = StaffHold::None;
    probe.sparkles.clear();
    probe.rays.clear();
    // Try the smallest corrections first, so a pose that already fits stays as designed.
    for (int step = 0; step <= 12; ++step) {
        int delta = (step % 2 == 0) ? step / 2 : -(step + 1) / 2;
        Pose moved = probe;
        moved.frontAnkle.y += delta;
        moved.backAnkle.y += delta;
        if (DrawFigure(moved).LowestFigureRow() == target) {
            pose.frontAnkle.y += delta;
            pose.backAnkle.y += delta;
            return pose;
        }
    }
    return pose;
}

std::map<int, Canvas> DrawAllFrames() {
    std::map<int, Canvas> frames;
    for (size_t i = 0; i < kWalkSequence.size(); ++i)
        frames.emplace(kWalkSequence[i].bitmap, DrawFigure(WalkPose(static_cast<int>(i))));
    for (size_t i = 0; i < kSpellSequence.size(); ++i)
        frames.emplace(kSpellSequence[i].bitmap, DrawFigure(SpellPose(static_cast<int>(i))));
    for (size_t i = 0; i < kTripSequence.size(); ++i)
        frames.emplace(kTripSequence[i].bitmap, DrawFigure(TripPose(static_cast<int>(i))));
    return frames;
}

Canvas DrawGroundMark() {
    // The outline is flattened into 43 straight segments, starting an eighth
    // of a segment past the right tip, around the ellipse centred on pixel
    // (50, 29) with half-axes 45.1 and 29.05, and filled with the same
    // half-open pixel-centre rule as every other shape. That gives columns
    // 5-95, rows 0-58 and exactly 4094 pixels; any mirror-symmetric
    // rasterisation of those extents would cover an odd number of pixels.
    constexpr int kSegments = 43;
    Polygon outline;
    for (int i = 0; i < kSegments; ++i) {
        double t = 2 * 3.14159265358979323846 * (i + 0.125) / kSegments;
        outline.push_back({50.5 + 45.1 * std::cos(t), 29.5 + 29.05 * std::sin(t)});
    }
    Canvas mark(170, 59);
    Mask ellipse = mark.Blank();
    FillPolygon(ellipse, outline);
    mark.PaintFlat(ellipse, kBlack);
    return mark;
}

namespace {

// Figure colours the icon keeps, by icon palette index. Index 0 is written
// under transparent pixels and index 8 stays unused, since the drawing
// marks transparent pixels with the key index 8.
constexpr uint8_t kIconInks[16] = {
    0,               ink::skin.outline, ink::skin.shadow, ink::skin.base, ink::skin.light, ink::blush,
    ink::hair.outline, ink::hair.shadow, 0,                ink::hair.base, ink::hair.light, ink::eyeDark,
    ink::eyeIris,    ink::eyeWhite,     ink::ribbon.base, ink::mouth,
};

int Distance(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

std::array<Rgb, 16> IconColors() {
    ColorTable table = FigureColorTable();
    std::array<Rgb, 16> colors{};
    for (int i = 0; i < 16; ++i) colors[i] = table[kIconInks[i]];
    return colors;
}

Canvas DrawIconFace() {
    Canvas face = DrawIconArt();
    // Map every figure colour to the nearest icon colour.
    ColorTable table = FigureColorTable();
    std::array<Rgb, 16> colors = IconColors();
    Canvas icon(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t v = face.Get(x, y);
            if (v == kKey) continue;
            int best = 1;
            for (int i = 2; i < 16; ++i) {
                if (i == 8) continue;
                if (Distance(table[v], colors[i]) < Distance(table[v], colors[best])) best = i;
            }
            icon.Set(x, y, static_cast<uint8_t>(best));
        }
    return icon;
}

}  // namespace artgen
