// What one role's I/O thread sustains: connections accepted (and closed again) per second,
// and the memory one idle connection costs once its client has sent its first packet.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketCipher.h"
#include "Classes/wire/PacketHead.h"
#include "server/core/RoleServer.h"

namespace {

using namespace tw::server;

// Counts the packets of every connection and accepts them all.
class CountingHandler : public PacketHandler {
  public:
    // The handler keeps a reference to a counter it does not own, so the counter must outlive
    // every handler. It is atomic because the handlers count while the benchmark's thread reads
    // it.
    explicit CountingHandler(std::atomic<std::size_t>& packets) : m_packets(packets) {}
    bool onPacket(const Packet&) override {
        ++m_packets;
        return true;
    }

  private:
    std::atomic<std::size_t>& m_packets;
};

// A role server on the loopback address. Port 0 lets the system pick a free port, which clients
// read back through role.port(). Each connection gets its own handler, all adding to the one
// counter.
struct BenchServer {
    BenchServer()
        : role("bench", asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0), limits(),
               Clock::system(), [this](const std::shared_ptr<Connection>&) {
                   return std::make_unique<CountingHandler>(packets);
               }) {
        role.start();
    }
    ~BenchServer() { role.stop(std::chrono::milliseconds(0)); }

    static ConnectionLimits limits() {
        ConnectionLimits limits;
        limits.maxConnections = 1000000;
        // Every client comes from the loopback address, so the limit per address has to be raised
        // as far as the total.
        limits.maxConnectionsPerAddress = 1000000;
        return limits;
    }
    // Spins until the count matches exactly, which serves both for filling up and for draining to
    // 0. There is no timeout, so the caller must have opened or closed that many connections.
    void waitForConnections(std::size_t count) const {
        while (role.connectionCount() != count) std::this_thread::yield();
    }

    // Declared before role so that it is built first and destroyed last: the handlers hold a
    // reference to it.
    std::atomic<std::size_t> packets{0};
    RoleServer role;
};

// Returns a connected socket that the caller must close, or -1 with nothing left open. The kernel
// can complete a connect before the server has accepted it, hence the separate wait for the
// server's count.
int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// The client's first packet: a logon-sized request, enciphered as the game does.
std::vector<std::uint8_t> firstPacket() {
    PacketCipher cipher([] { return 0x2468ACE1u; });
    // The 8 bytes past the head and the 104-byte body are spare room for the cipher. It is told
    // the full buffer size as its limit, and the buffer is then cut to the size it returns.
    std::vector<std::uint8_t> buffer(SOCKET_HEAD_SIZE + 104 + 8, 0);
    ByteOrder::store16(buffer.data() + 4, 1);
    ByteOrder::store16(buffer.data() + 6, 99);
    const auto size = cipher.EncryptBuffer(buffer.data(), SOCKET_HEAD_SIZE + 104,
                                           static_cast<std::uint16_t>(buffer.size()));
    buffer.resize(size);
    return buffer;
}

// Heap bytes in use: what the connections allocate, whether or not the pages were resident
// before.
std::size_t heapInUse() { return mallinfo2().uordblks; }

// Raises the soft descriptor limit to the hard one, then halves what is left after 100 spare, as
// both ends of each connection live in this process. A limit of 1024 gives (1024 - 100) / 2 = 462
// connections; 200 or less gives 0.
std::size_t descriptorRoom() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur > 200 ? (limit.rlim_cur - 100) / 2 : 0;
}

void BM_AcceptConnections(benchmark::State& state) {
    BenchServer server;
    const auto batch = static_cast<std::size_t>(state.range(0));
    std::vector<int> fds;
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch; ++i) fds.push_back(connectTo(server.role.port()));
        // Closing only after the server has counted the whole batch makes sure every connection
        // was really accepted. The wait for 0 below starts the next round from an empty server.
        server.waitForConnections(batch);
        for (int fd : fds) ::close(fd);
        fds.clear();
        server.waitForConnections(0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch));
}
BENCHMARK(BM_AcceptConnections)->Arg(100)->UseRealTime();

void BM_IdleConnectionMemory(benchmark::State& state) {
    const std::size_t count = std::min<std::size_t>(descriptorRoom(), 2000);
    if (count < 100) {
        state.SkipWithError("too few file descriptors");
        return;
    }
    const auto packet = firstPacket();
    for (auto _ : state) {
        BenchServer server;
        // Read once the server is running, so its own fixed cost stays out of the difference.
        const std::size_t before = heapInUse();
        std::vector<int> fds;
        for (std::size_t i = 0; i < count; ++i) {
            const int fd = connectTo(server.role.port());
            fds.push_back(fd);
            if (fd >= 0) ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
        }
        // Both waits are needed: a connection may be counted before its first packet has been
        // handled, and the second reading should include what that packet makes it allocate.
        server.waitForConnections(count);
        while (server.packets != count) std::this_thread::yield();
        const std::size_t after = heapInUse();
        state.counters["bytes_per_connection"] =
            (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(count);
        state.counters["connections"] = static_cast<double>(count);
        for (int fd : fds) ::close(fd);
        server.waitForConnections(0);
    }
}
BENCHMARK(BM_IdleConnectionMemory)->Iterations(1)->UseRealTime();

}  // namespace
