// A fresh XDG_CONFIG_HOME for each test, removed afterwards, so the store
// under test starts missing and no test sees another's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumo-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        const char* previous = getenv("XDG_CONFIG_HOME");
        hadPrevious_ = previous != nullptr;
        if (previous) previous_ = previous;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }

    void TearDown() override {
        std::error_code ignored;
        // Give back any permission a test took away, so the folder can go.
        std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(home_, ignored);
        if (hadPrevious_) {
            setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    std::string folder() const { return home_ + "/lumo-saver"; }
    std::string storePath() const { return folder() + "/user.reg"; }

    void WriteStore(const std::string& text) const {
        std::filesystem::create_directories(folder());
        std::ofstream(storePath(), std::ios::binary) << text;
    }

    std::string ReadStore() const {
        std::ifstream file(storePath(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string home_;

private:
    bool hadPrevious_ = false;
    std::string previous_;
};
