#pragma once
// The figures an operator scrapes from the metrics listener, in Prometheus's
// text format: requests by command and result, their latency per command,
// connections open and refused, and whatever other parts of the server offer
// as a reading (database errors, players in town).
//
// Each I/O thread counts into a shard of its own, so counting a request takes
// a lock no other request thread contends for; only a scrape visits them all.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// The upper bounds of the latency buckets, in seconds (the last bucket is +Inf).
inline constexpr std::array<double, 16> kLatencyBuckets = {
    0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

// Command labels for what never reached a command: a refused body, a wrong
// path or method; and for any name not in the list the metrics were made with.
inline constexpr std::string_view kNoCommand = "none";
inline constexpr std::string_view kOtherCommand = "other";

class ServerMetrics {
  public:
    enum class Refusal { ServerFull, AddressFull };

    // One I/O thread's counts.
    class Shard {
      public:
        // command: the name the client asked for (any name outside the list
        // counts as "other"); result: what the answer said.
        void CountRequest(std::string_view command, std::string_view result, std::chrono::microseconds took);

      private:
        friend class ServerMetrics;
        struct Latency {
            std::array<std::uint64_t, kLatencyBuckets.size() + 1> buckets{};  // not cumulative
            std::uint64_t count = 0;
            std::uint64_t micros = 0;
        };
        explicit Shard(const ServerMetrics& owner) : m_Owner(owner) {}

        const ServerMetrics& m_Owner;
        std::mutex m_Mutex;
        std::map<std::pair<std::size_t, std::string>, std::uint64_t> m_Requests;  // (command index, result)
        std::map<std::size_t, Latency> m_Latency;
    };

    // commands: the names that get a label of their own. A client names its
    // command freely, so no other name may grow the set of labels.
    explicit ServerMetrics(std::vector<std::string> commands = {});
    ServerMetrics(const ServerMetrics&) = delete;
    ServerMetrics& operator=(const ServerMetrics&) = delete;

    // A shard for one more I/O thread; it lives as long as the metrics.
    Shard& AddShard();

    void CountRefusal(Refusal why);

    // A figure read when the text is made: name, help line and a reader that
    // must be safe to call from the listener's thread.
    void AddGauge(std::string name, std::string help, std::function<double()> read);
    void AddCounter(std::string name, std::string help, std::function<double()> read);

    // The whole text, as a scrape gets it.
    std::string Render() const;

  private:
    struct Reading {
        std::string name;
        std::string help;
        const char* type;
        std::function<double()> read;
    };
    std::size_t CommandIndex(std::string_view command) const;

    std::vector<std::string> m_Commands;  // index 0 "none", 1 "other", then the named ones
    std::unordered_map<std::string, std::size_t> m_Index;
    mutable std::mutex m_Mutex;  // guards the shard list and the readings (not the shards' counts)
    std::vector<std::unique_ptr<Shard>> m_Shards;
    std::vector<Reading> m_Readings;
    std::atomic<std::uint64_t> m_RefusedServerFull{0};
    std::atomic<std::uint64_t> m_RefusedAddressFull{0};
};

}  // namespace server
