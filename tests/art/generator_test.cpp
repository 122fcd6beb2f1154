// The generator redraws exactly the committed pictures, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the artwork generator as a separate process and compares its output with the committed
// files as raw bytes. Read returns an empty vector when a file cannot be opened, which the
// comparison has to rule out.
std::vector<unsigned char> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Generator, RedrawsTheCommittedResourcesByteForByte) {
    const std::string out = std::string(LUMO_TEST_TMP) + "/artgen-res";
    // The old output is removed first, so a file left from an earlier run cannot stand in for one
    // the generator failed to write.
    std::string command = "rm -rf '" + out + "' && '" + std::string(LUMO_ARTGEN) + "' --res '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> files = {"lumo.ico", "blank.cur", "bitmaps/mark_144.bmp"};
    for (int id = 106; id <= 143; ++id) files.push_back("bitmaps/lumo_" + std::to_string(id) + ".bmp");
    for (const std::string& file : files) {
        std::vector<unsigned char> fresh = Read(out + "/" + file);
        std::vector<unsigned char> committed = Read(std::string(LUMO_RES_DIR) + "/" + file);
        // Without this, two unreadable files would both be empty and compare as equal.
        ASSERT_FALSE(fresh.empty()) << file;
        EXPECT_TRUE(fresh == committed) << file << " differs from the committed copy; run the artwork target";
    }
}

TEST(Generator, RefusesUnknownRequests) {
    std::string command = "'" + std::string(LUMO_ARTGEN) + "' --bogus x 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
