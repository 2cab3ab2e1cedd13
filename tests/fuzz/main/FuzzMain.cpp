// One libFuzzer program: SANDSCAN_FUZZ_TARGET names the target it runs.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fuzz::Target* target = [] {
        // The game's notices about bad input would drown libFuzzer's own lines; sanitizer reports still show.
        std::cerr.rdbuf(nullptr);
        return Fuzz::FindTarget(SANDSCAN_FUZZ_TARGET);
    }();
    if (!target) {
        std::fprintf(stderr, "no fuzz target '%s'\n", SANDSCAN_FUZZ_TARGET);
        std::abort();
    }
    try {
        target->run({data, size});
    } catch (const Fuzz::FuzzFault& fault) {
        std::fprintf(stderr, "fuzz fault in %s: %s\n", target->name, fault.what());
        std::abort();
    }
    return 0;
}
