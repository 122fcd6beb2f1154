// lumo-artgen: draws all of Lumo's pictures and writes them.
//
//   lumo-artgen --res DIR          bitmaps/lumo_106..143.bmp, bitmaps/mark_144.bmp,
//                                  lumo.ico and blank.cur under DIR
//   lumo-artgen --sheet DIR        contact sheet, sequence strips and GIFs
//   lumo-artgen --walk-strip FILE  the walk cycle in one row (README still)
//   lumo-artgen --close-up FILE ID...  some frames side by side at 3x
//   lumo-artgen --stats -          background count and lowest row per frame
//
// The output depends on nothing but this code: running it twice gives the
// same bytes.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bmp_writer.h"
#include "icon_writer.h"
#include "poses.h"
#include "sheet.h"

namespace {

using namespace artgen;

bool MakeDir(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool WriteResources(const std::string& dir) {
    if (!MakeDir(dir) || !MakeDir(dir + "/bitmaps")) return false;
    bool ok = true;
    ColorTable table = FigureColorTable();
    for (const auto& [id, frame] : DrawAllFrames())
        ok = WriteFile(dir + "/bitmaps/lumo_" + std::to_string(id) + ".bmp", EncodeBmp8(frame, table, {0, 0})) &&
             ok;
    Canvas mark = DrawGroundMark();
    ok = WriteFile(dir + "/bitmaps/mark_144.bmp", EncodeBmp8(mark, StaticColorTable(), {172 * 59, 256})) && ok;
    ok = WriteFile(dir + "/lumo.ico", EncodeIcon16(DrawIconFace(), IconColors())) && ok;
    ok = WriteFile(dir + "/blank.cur", EncodeBlankCursor()) && ok;
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: lumo-artgen --res DIR | --sheet DIR | --walk-strip FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string mode = argv[1], target = argv[2];
    bool ok;
    if (mode == "--close-up" && argc > 3) {
        std::vector<int> ids;
        for (int i = 3; i < argc; ++i) ids.push_back(std::atoi(argv[i]));
        ok = WriteCloseUp(target, DrawAllFrames(), ids, 3);
    } else if (argc != 3) {
        return Usage();
    } else if (mode == "--res") {
        ok = WriteResources(target);
    } else if (mode == "--sheet") {
        ok = MakeDir(target) && WriteSheet(target, DrawAllFrames(), DrawGroundMark());
    } else if (mode == "--stats") {
        ok = true;
        for (const auto& [id, frame] : DrawAllFrames()) {
            int key = 0;
            for (uint8_t v : frame.pixels()) key += v == kKey;
            std::printf("%d key %d figure %d lowest %d\n", id, key, 37230 - key, frame.LowestFigureRow());
        }
    } else if (mode == "--walk-strip") {
        ok = WriteWalkStrip(target, DrawAllFrames(), 1);
    } else {
        return Usage();
    }
    if (!ok) std::fprintf(stderr, "lumo-artgen: could not write %s\n", target.c_str());
    return ok ? 0 : 1;
}
