// A fresh XDG_CONFIG_HOME for each test, removed afterwards, so the store
// under test starts missing and no test sees another's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scratch_folder.h"

class TempConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = scratch_.Path();
        ASSERT_FALSE(home_.empty());
        const char* previous = getenv("XDG_CONFIG_HOME");
        hadPrevious_ = previous != nullptr;
        if (previous) previous_ = previous;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }

    void TearDown() override {
        // Any permission a test took away is given back, so the folder can go.
        scratch_.Remove();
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
    lumo_test::ScratchFolder scratch_{"lumo-settings"};
    bool hadPrevious_ = false;
    std::string previous_;
};
