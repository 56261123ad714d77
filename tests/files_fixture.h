#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "host/errors/host_error.h"
#include "host/files/files.h"

// A fresh directory per test; every file number is closed afterwards.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() / ("files_test." + std::to_string(random()));
        ASSERT_TRUE(std::filesystem::create_directory(dir_));
    }
    void TearDown() override {
        for (int n = host::kFirstFileNumber; n <= host::kLastFileNumber; ++n) host::Close(n);
        std::filesystem::remove_all(dir_);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

// Runs `operation`, which must raise; returns what it raised.
template <typename Operation>
host::HostError Raised(Operation operation) {
    try {
        operation();
    } catch (const host::HostError& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was raised";
    return host::HostError(0, "", "");
}
