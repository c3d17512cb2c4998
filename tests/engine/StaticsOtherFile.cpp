#include "tests/engine/StaticsOtherFile.h"

#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {
namespace {

// The same name as StaticsTest.cpp's private type, another layout.
struct Cache {
    std::vector<long> amounts;
};

}  // namespace

void OtherFileCacheTouch(engine::Engine& e, long amount) { e.Statics<Cache>().amounts.push_back(amount); }

long OtherFileCacheSum(engine::Engine& e) {
    long sum = 0;
    for (long a : e.Statics<Cache>().amounts) sum += a;
    return sum;
}

void* OtherFileCacheAddress(engine::Engine& e) { return &e.Statics<Cache>(); }

}  // namespace enginetest
