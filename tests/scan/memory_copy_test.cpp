#include "scan/memory_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The vector loop covers aligned blocks only; the bytes before and after go another way.
// Every size and offset must copy exactly its range and touch nothing around it.
TEST(streamingCopy, copiesExactlyTheRangeAtAnyAlignment) {
    const size_t sizes[] = {0, 1, 15, 16, 31, 33, 127, 128, 129, 255, 4096 + 77, (1u << 20) + 5};
    const size_t offsets[][2] = {{0, 0}, {1, 0}, {0, 1}, {7, 13}, {31, 31}, {32, 17}};
    const size_t guard = 64;
    for (size_t size : sizes) {
        for (const auto& off : offsets) {
            SCOPED_TRACE(testing::Message() << "size " << size << " offsets " << off[0] << "," << off[1]);
            std::vector<unsigned char> source(size + 2 * guard);
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<unsigned char>(i * 7 + 3);
            std::vector<unsigned char> destination(size + 2 * guard, 0xEE);

            streamingCopy(destination.data() + guard + off[0], source.data() + guard + off[1], size);

            size_t wrong = 0;
            for (size_t i = 0; i < destination.size(); ++i) {
                const bool inside = i >= guard + off[0] && i < guard + off[0] + size;
                const unsigned char want = inside ? source[i - off[0] + off[1]] : 0xEE;
                wrong += destination[i] != want;
            }
            EXPECT_EQ(wrong, 0u);
        }
    }
}

} // namespace
