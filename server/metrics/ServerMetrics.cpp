/*
 * Counts requests into per-thread shards and adds them up only when the text is rendered. A
 * request's command becomes an index into a list fixed at construction, its result a checked
 * label, and its duration a bucket; Render turns the indexes back into names. Where both locks are
 * needed, the metrics' own is taken before a shard's, and new code must keep that order.
 */
#include "server/metrics/ServerMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace server {
namespace {

// Results are the server's own codes; anything else shows as "?" so that no
// answer can put a line break or a quote into the text.
std::string_view PlainLabel(std::string_view text) {
    // The length cap also bounds what one result can add to a map key and to the text.
    if (text.empty() || text.size() > 32) return "?";
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) return "?";
    }
    return text;
}

// Command names are checked against the list, but the list is the caller's.
std::string Escape(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            // A line break becomes a backslash and an "n", so the sample stays on one line.
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string Number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // Whole values print without an exponent or fraction, 5.0 as "5", while 0.0025 takes the
    // format below. The size bound also keeps the cast within the range of long long.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void Header(std::string& out, std::string_view name, std::string_view help, std::string_view type) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

}  // namespace

// The list and its index are filled here and not changed afterwards, which is why CommandIndex can
// read them without a lock.
ServerMetrics::ServerMetrics(std::vector<std::string> commands) {
    m_Commands = {std::string(kNoCommand), std::string(kOtherCommand)};
    for (std::string& name : commands) {
        if (m_Index.count(name) != 0 || name == kNoCommand || name == kOtherCommand) continue;
        // The size before the push is the new name's index, so the first named command gets 2. The
        // map copies the name, so this must come before the move.
        m_Index.emplace(name, m_Commands.size());
        m_Commands.push_back(std::move(name));
    }
}

std::size_t ServerMetrics::CommandIndex(std::string_view command) const {
    if (command == kNoCommand) return 0;
    const auto it = m_Index.find(std::string(command));
    return it == m_Index.end() ? 1 : it->second;
}

ServerMetrics::Shard& ServerMetrics::AddShard() {
    std::lock_guard lock(m_Mutex);
    // Shards are held by pointer so that a growing vector does not move them and references handed
    // out earlier stay valid.
    m_Shards.push_back(std::unique_ptr<Shard>(new Shard(*this)));
    return *m_Shards.back();
}

void ServerMetrics::Shard::CountRequest(std::string_view command, std::string_view result,
                                        std::chrono::microseconds took) {
    const std::size_t index = m_Owner.CommandIndex(command);
    const double seconds = static_cast<double>(took.count()) / 1e6;
    // Finds the first bound not below the duration, so a time equal to a bound belongs to that
    // bucket, as "le" demands. 3000 microseconds is 0.003 s and gives index 5 (0.005); anything
    // over 10 s gives 16, the extra +Inf slot.
    const std::size_t bucket = static_cast<std::size_t>(
        std::lower_bound(kLatencyBuckets.begin(), kLatencyBuckets.end(), seconds) - kLatencyBuckets.begin());
    std::lock_guard lock(m_Mutex);
    ++m_Requests[{index, std::string(PlainLabel(result))}];
    Latency& latency = m_Latency[index];
    ++latency.buckets[bucket];
    ++latency.count;
    // A negative duration adds nothing; cast to unsigned as it is, it would wrap to a huge sum.
    latency.micros += static_cast<std::uint64_t>(std::max<long long>(0, took.count()));
}

void ServerMetrics::CountRefusal(Refusal why) {
    (why == Refusal::ServerFull ? m_RefusedServerFull : m_RefusedAddressFull)
        .fetch_add(1, std::memory_order_relaxed);
}

void ServerMetrics::AddGauge(std::string name, std::string help, std::function<double()> read) {
    std::lock_guard lock(m_Mutex);
    m_Readings.push_back({std::move(name), std::move(help), "gauge", std::move(read)});
}

void ServerMetrics::AddCounter(std::string name, std::string help, std::function<double()> read) {
    std::lock_guard lock(m_Mutex);
    m_Readings.push_back({std::move(name), std::move(help), "counter", std::move(read)});
}

std::string ServerMetrics::Render() const {
    // The shards' counts summed, each shard locked only while it is copied.
    std::map<std::pair<std::size_t, std::string>, std::uint64_t> requests;
    std::map<std::size_t, Shard::Latency> latency;
    std::lock_guard lock(m_Mutex);
    for (const auto& shard : m_Shards) {
        std::lock_guard shardLock(shard->m_Mutex);
        for (const auto& [key, count] : shard->m_Requests) requests[key] += count;
        for (const auto& [index, each] : shard->m_Latency) {
            Shard::Latency& sum = latency[index];
            for (std::size_t i = 0; i < each.buckets.size(); ++i) sum.buckets[i] += each.buckets[i];
            sum.count += each.count;
            sum.micros += each.micros;
        }
    }

    std::string out;
    Header(out, "stylist_requests_total", "Requests answered, by command and result.", "counter");
    for (const auto& [key, count] : requests) {
        out += "stylist_requests_total{command=\"" + Escape(m_Commands[key.first]) + "\",result=\"" +
               Escape(key.second) + "\"} " + std::to_string(count) + "\n";
    }
    Header(out, "stylist_request_duration_seconds", "Time from a whole request to its answer, by command.",
           "histogram");
    for (const auto& [index, each] : latency) {
        const std::string label = "command=\"" + Escape(m_Commands[index]) + "\"";
        std::uint64_t cumulative = 0;
        for (std::size_t i = 0; i < each.buckets.size(); ++i) {
            // Stored buckets are separate, but the format wants running totals: 2, 0, 1 prints as
            // 2, 2, 3. The +Inf line thus equals the count, as each request raised one bucket and
            // the count together.
            cumulative += each.buckets[i];
            const std::string le = i < kLatencyBuckets.size() ? Number(kLatencyBuckets[i]) : "+Inf";
            out += "stylist_request_duration_seconds_bucket{" + label + ",le=\"" + le + "\"} " +
                   std::to_string(cumulative) + "\n";
        }
        out += "stylist_request_duration_seconds_sum{" + label + "} " +
               Number(static_cast<double>(each.micros) / 1e6) + "\n";
        out += "stylist_request_duration_seconds_count{" + label + "} " + std::to_string(each.count) + "\n";
    }
    Header(out, "stylist_refused_connections_total",
           "Connections closed at once because a connection cap was reached.", "counter");
    out += "stylist_refused_connections_total{reason=\"server_full\"} " +
           std::to_string(m_RefusedServerFull.load(std::memory_order_relaxed)) + "\n";
    out += "stylist_refused_connections_total{reason=\"address_full\"} " +
           std::to_string(m_RefusedAddressFull.load(std::memory_order_relaxed)) + "\n";
    // Readers run with m_Mutex held, so one that calls AddShard, AddGauge, AddCounter or Render on
    // these metrics would deadlock, and a slow one holds those calls up.
    for (const Reading& reading : m_Readings) {
        Header(out, reading.name, reading.help, reading.type);
        // An empty reader shows as 0, because calling an empty std::function throws.
        out += reading.name + " " + Number(reading.read ? reading.read() : 0.0) + "\n";
    }
    return out;
}

}  // namespace server
