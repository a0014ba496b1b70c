/*
 * Two process-wide tallies, raised and read without locks; relaxed order suffices because each
 * number stands alone and no other data is published through it.
 */
#include "server/store/StoreCounters.h"

#include <atomic>

namespace server {
namespace {

std::atomic<long long> g_Errors{0};
std::atomic<long long> g_Retries{0};

}  // namespace

void CountStoreError() {
    g_Errors.fetch_add(1, std::memory_order_relaxed);
}

void CountStoreRetry() {
    g_Retries.fetch_add(1, std::memory_order_relaxed);
}

long long StoreErrors() {
    return g_Errors.load(std::memory_order_relaxed);
}

long long StoreRetries() {
    return g_Retries.load(std::memory_order_relaxed);
}

}  // namespace server
