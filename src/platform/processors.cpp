#include "platform/processors.h"

namespace {

bool bit(uint64_t value, int n) {
    return (value >> n) & 1;
}

bool avx(const cpuidRegisters& r) {
    // A processor with AVX whose OS does not save the YMM registers (a virtual machine may hide
    // them in XCR0) cannot use it.
    return bit(r.leaf1Ecx, 28) && bit(r.leaf1Ecx, 27) && bit(r.xcr0, 1) && bit(r.xcr0, 2);
}

} // namespace

bool cpuidFeature(int feature, const cpuidRegisters& r) {
    switch (feature) {
    case 38:
        return bit(r.leaf1Ecx, 20);
    case 39:
        return avx(r);
    case 40:
        return avx(r) && bit(r.leaf7Ebx, 5);
    default:
        return false;
    }
}
