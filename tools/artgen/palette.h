// Colour table of Lumo's pictures.
//
// Every frame carries one shared 256-entry table: the 20 static colours at
// 0-9 and 246-255 (so the teal fill, index 6, and the transparent key,
// index 8, mean the same in every picture), the figure's own colours in
// 16-66 and 224-230, and zero everywhere else. The ground mark carries the
// static colours only. Each material of the figure is a small ramp of
// shades: outline (dark), shadow, base, light.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

struct Rgb {
    uint8_t r, g, b;
};

using ColorTable = std::array<Rgb, 256>;

constexpr uint8_t kBlack = 0;
constexpr uint8_t kTeal = 6;
constexpr uint8_t kKey = 8;

// One material: four shades from dark to light.
struct Ramp {
    uint8_t outline, shadow, base, light;
};

// Figure colour indices, all inside 16-66 or 224-230.
namespace ink {
constexpr Ramp skin{16, 17, 18, 19};
constexpr uint8_t blush = 20;
constexpr Ramp hair{21, 22, 23, 24};
constexpr uint8_t hairShine = 25;
constexpr uint8_t hairDeep = 26;
constexpr Ramp dress{27, 28, 29, 30};
constexpr uint8_t dressDeep = 31;
constexpr Ramp white{32, 33, 34, 34};
constexpr Ramp boots{35, 36, 37, 38};
constexpr Ramp wood{39, 40, 41, 42};
constexpr uint8_t eyeDark = 43;
constexpr uint8_t eyeIris = 44;
constexpr uint8_t eyeLow = 45;
constexpr uint8_t eyeWhite = 46;
constexpr Ramp gold{47, 48, 49, 50};
constexpr Ramp orb{51, 52, 53, 54};
constexpr uint8_t mouth = 55;
constexpr uint8_t tongue = 56;
constexpr Ramp hat{57, 58, 59, 60};
constexpr Ramp ribbon{61, 62, 63, 64};
constexpr uint8_t stocking = 65;
constexpr uint8_t stockingShade = 66;
constexpr uint8_t sparkWhite = 224;
constexpr uint8_t sparkGold = 225;
constexpr uint8_t sparkBlue = 226;
constexpr uint8_t sparkViolet = 227;
constexpr uint8_t rayBright = 228;
constexpr uint8_t rayGold = 229;
constexpr uint8_t rayBlue = 230;
}  // namespace ink

// The 20 static colours at their indices, everything else zero.
ColorTable StaticColorTable();

// The shared table of the 38 figure frames.
ColorTable FigureColorTable();

// True for the indices the figure may use.
bool IsFigureIndex(int index);

// Ramp that owns a figure index, or nullptr for indices outside any ramp.
const Ramp* RampOf(uint8_t index);

}  // namespace artgen
