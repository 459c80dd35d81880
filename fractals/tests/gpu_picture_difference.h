#pragma once

// How far a GPU picture may be from the CPU's of the same frame: at most 1 %
// of pixels differing by more than 16 in a channel, and the channels by at
// most 1 (of 255) on average (why: gpu_agreement_test.cpp).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace gpu_pictures {

constexpr double kMostDiffering = 0.01;
constexpr int kChannelTolerance = 16;
constexpr double kMostMeanDifference = 1.0;

struct Difference {
    double share_far_off = 0.0;  // of pixels with a channel off by more than kChannelTolerance
    double mean = 0.0;           // channel difference, over every channel of every pixel

    bool agrees() const { return share_far_off <= kMostDiffering && mean <= kMostMeanDifference; }
    Difference worse(const Difference& other) const
    {
        return {std::max(share_far_off, other.share_far_off), std::max(mean, other.mean)};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Difference& d)
{
    return os << d.share_far_off * 100.0 << " % of pixels far off, mean difference " << d.mean;
}

inline Difference difference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b)
{
    int far_off = 0;
    long long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool far = false;
        for (int shift : {0, 8, 16, 24}) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xff);
            const int cb = static_cast<int>((b[i] >> shift) & 0xff);
            sum += std::abs(ca - cb);
            far = far || std::abs(ca - cb) > kChannelTolerance;
        }
        far_off += far ? 1 : 0;
    }
    const auto n = static_cast<double>(a.size());
    return {far_off / n, static_cast<double>(sum) / (4.0 * n)};
}

}  // namespace gpu_pictures
