// Colour table of Lumo's pictures: the static colours and the figure's
// shades (see palette.h for the layout).
#include "palette.h"

namespace artgen {

namespace {

// Builds the 256-entry colour tables that turn palette indices into RGB, and answers which indices
// belong to the figure and which material ramp an index is part of. The data sits in constant
// lists of index and colour pairs. The static table starts zeroed and takes the first list; the
// figure table starts as a copy of that and takes the second on top. The index queries do not read
// the tables, so the lists, the ramp array and the numeric ranges have to be kept in step by hand.
struct Entry {
    uint8_t index;
    Rgb rgb;
};

// Index 8 has a colour here although it serves as the transparent key; drawing code has to skip it
// by index, not by colour.
constexpr Entry kStatic[] = {
    {0, {0, 0, 0}},         {1, {128, 0, 0}},       {2, {0, 128, 0}},
    {3, {128, 128, 0}},     {4, {0, 0, 128}},       {5, {128, 0, 128}},
    {6, {0, 128, 128}},     {7, {192, 192, 192}},   {8, {192, 220, 192}},
    {9, {166, 202, 240}},   {246, {255, 251, 240}}, {247, {160, 160, 164}},
    {248, {128, 128, 128}}, {249, {255, 0, 0}},     {250, {0, 255, 0}},
    {251, {255, 255, 0}},   {252, {0, 0, 255}},     {253, {255, 0, 255}},
    {254, {0, 255, 255}},   {255, {255, 255, 255}},
};

// Light falls from the upper left; every ramp runs outline, shadow, base,
// light. Outlines are dark tints of their material, never pure black, so
// the black ground mark stays distinct from the figure.
constexpr Entry kFigure[] = {
    {ink::skin.outline, {152, 76, 70}},
    {ink::skin.shadow, {242, 176, 156}},
    {ink::skin.base, {255, 212, 188}},
    {ink::skin.light, {255, 234, 220}},
    {ink::blush, {255, 150, 162}},
    {ink::hair.outline, {136, 28, 82}},
    {ink::hair.shadow, {214, 74, 138}},
    {ink::hair.base, {246, 122, 174}},
    {ink::hair.light, {255, 170, 206}},
    {ink::hairShine, {255, 222, 238}},
    {ink::hairDeep, {176, 46, 108}},
    {ink::dress.outline, {28, 58, 128}},
    {ink::dress.shadow, {64, 124, 206}},
    {ink::dress.base, {104, 166, 238}},
    {ink::dress.light, {156, 204, 255}},
    {ink::dressDeep, {44, 90, 168}},
    {ink::white.outline, {104, 104, 148}},
    {ink::white.shadow, {196, 200, 232}},
    {ink::white.base, {252, 252, 255}},
    {ink::boots.outline, {52, 26, 22}},
    {ink::boots.shadow, {88, 48, 40}},
    {ink::boots.base, {128, 74, 56}},
    {ink::boots.light, {172, 112, 86}},
    {ink::wood.outline, {88, 48, 20}},
    {ink::wood.shadow, {140, 84, 40}},
    {ink::wood.base, {186, 124, 64}},
    {ink::wood.light, {222, 170, 102}},
    {ink::eyeDark, {42, 20, 64}},
    {ink::eyeIris, {92, 52, 148}},
    {ink::eyeLow, {150, 112, 214}},
    {ink::eyeWhite, {255, 255, 252}},
    {ink::gold.outline, {150, 88, 12}},
    {ink::gold.shadow, {222, 158, 22}},
    {ink::gold.base, {255, 208, 40}},
    {ink::gold.light, {255, 244, 150}},
    {ink::orb.outline, {38, 88, 150}},
    {ink::orb.shadow, {88, 168, 232}},
    {ink::orb.base, {150, 212, 255}},
    {ink::orb.light, {226, 244, 255}},
    {ink::mouth, {150, 38, 62}},
    {ink::tongue, {240, 108, 122}},
    {ink::hat.outline, {38, 24, 78}},
    {ink::hat.shadow, {68, 48, 128}},
    {ink::hat.base, {100, 74, 170}},
    {ink::hat.light, {140, 114, 212}},
    {ink::ribbon.outline, {118, 18, 40}},
    {ink::ribbon.shadow, {190, 38, 62}},
    {ink::ribbon.base, {232, 68, 90}},
    {ink::ribbon.light, {255, 128, 140}},
    {ink::stocking, {84, 62, 126}},
    {ink::stockingShade, {58, 42, 94}},
    {ink::sparkWhite, {255, 255, 236}},
    {ink::sparkGold, {255, 218, 78}},
    {ink::sparkBlue, {168, 224, 255}},
    {ink::sparkViolet, {214, 178, 255}},
    {ink::rayBright, {255, 250, 198}},
    {ink::rayGold, {255, 196, 58}},
    {ink::rayBlue, {118, 198, 255}},
};

// RampOf finds only the ramps listed here, so a new material must be added as well as declared in
// ink. These are copies: compare a returned ramp by its indices, not by address with the ink
// constants.
constexpr Ramp kRamps[] = {ink::skin, ink::hair, ink::dress, ink::white, ink::boots,
                           ink::wood, ink::gold, ink::orb,   ink::hat,   ink::ribbon};

}  // namespace

ColorTable StaticColorTable() {
    // The empty braces zero the whole table, which is what leaves the entries between 9 and 246
    // black.
    ColorTable table{};
    for (const Entry& e : kStatic) table[e.index] = e.rgb;
    return table;
}

ColorTable FigureColorTable() {
    ColorTable table = StaticColorTable();
    // The two lists share no index, so this fills in zero entries and leaves the static colours as
    // they were.
    for (const Entry& e : kFigure) table[e.index] = e.rgb;
    return table;
}

bool IsFigureIndex(int index) {
    // Taking an int lets values beyond a byte be asked about: 300 gives false instead of wrapping
    // to 44, an eye colour. Static indices also give false, even though the figure's table
    // contains them.
    return (index >= 16 && index <= 66) || (index >= 224 && index <= 230);
}

const Ramp* RampOf(uint8_t index) {
    for (const Ramp& ramp : kRamps) {
        // No index belongs to two ramps, so the order of the search does not matter. White uses 34
        // for both base and light. Single colours such as blush, 20, match nothing and fall
        // through to nullptr.
        if (index == ramp.outline || index == ramp.shadow || index == ramp.base ||
            index == ramp.light)
            return &ramp;
    }
    return nullptr;
}

}  // namespace artgen
