/*
 * Puts files under descriptors 1 and 2 while duplicates keep the real streams, then swaps the
 * duplicates back; output() and error() read the files whole.
 */
#include "support/stream_capture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts a new empty file at the descriptor.
void redirect(int descriptor, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    // The descriptor now refers to the open file by itself, so closing the FILE leaves it usable.
    dup2(fileno(file), descriptor);
    std::fclose(file);
}

} // namespace

streamCapture::streamCapture(const std::string& folder)
    : outPath_(folder + "/stdout.txt"), errPath_(folder + "/stderr.txt") {
    // Text buffered earlier must leave first, or it would land in the capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    redirect(1, outPath_);
    redirect(2, errPath_);
}

streamCapture::~streamCapture() {
    // Flushed before the swap, or captured text would reach the real streams.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
}

void streamCapture::closeOutput() {
    close(1);
}

std::string streamCapture::output() const {
    return contentOf(outPath_);
}

std::string streamCapture::error() const {
    return contentOf(errPath_);
}
