#pragma once

// A fixture table of tests/fixtures as its bytes, for the batch tests.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zentorra::batch {

inline std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(ZENTORRA_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace zentorra::batch
