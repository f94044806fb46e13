// The middle of a list of figures, the one statistic every bench figure reports.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle value, or the mean of the two middle values of an even count; 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
