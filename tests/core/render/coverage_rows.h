#pragma once

#include <QtGlobal>

#include <vector>

namespace glyfana::testing {

// A row of every coverage beside every other, with runs longer than the blend loops' widest that
// are all clear or all full, and a tail shorter than a block: each way through a row loop is taken.
inline std::vector<uchar> everyCoverage()
{
    std::vector<uchar> alpha;
    for (int value = 0; value < 256; ++value)
        alpha.push_back(static_cast<uchar>(value));
    alpha.insert(alpha.begin() + 64, 40, 0);
    alpha.insert(alpha.begin() + 160, 40, 255);
    alpha.insert(alpha.end(), 13, 77);
    return alpha;
}

} // namespace glyfana::testing
