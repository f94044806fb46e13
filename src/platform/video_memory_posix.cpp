#include "platform/video_memory.h"

// DXGI and the registry exist only on Windows; the portable core finds no adapter here.
std::vector<dxgiAdapterMemory> dxgiAdapterMemories() {
    return {};
}

std::vector<displayClassMemory> displayClassMemories() {
    return {};
}
