#pragma once

// A fixture table of tests/fixtures as its bytes, and a source that hands bytes out in pieces,
// for the batch tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "table/csv.h"

namespace zentorra::batch {

inline std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(ZENTORRA_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Hands out at most `piece` bytes per read, so that reads end anywhere, inside a line end too.
class PieceSource : public ByteSource {
public:
    PieceSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min({size, piece_, bytes_.size()});
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t piece_;
};

} // namespace zentorra::batch
