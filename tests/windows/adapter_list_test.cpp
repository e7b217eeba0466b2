// The Windows side of the adapter list and the discovery socket, run under Wine. The socket is
// tried on loopback only.
#include "platform/datagram_socket.h"
#include "platform/windows/adapter_info.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace tessel {
namespace {

// One adapter of a scripted GetAdaptersInfo answer, with its addresses in order.
struct FakeAdapter {
    UINT type;
    DWORD index;
    std::vector<std::pair<const char*, const char*>> addresses; // address, mask
};

// Answers as GetAdaptersInfo does: ERROR_BUFFER_OVERFLOW and the size needed while the buffer is
// too small, then the list laid out in the caller's buffer.
class ScriptedAdaptersInfo {
  public:
    explicit ScriptedAdaptersInfo(std::vector<FakeAdapter> adapters) : m_adapters(std::move(adapters)) {}

    ULONG operator()(IP_ADAPTER_INFO* buffer, ULONG* size) {
        ++calls;
        sizesOffered.push_back(*size);
        size_t extraAddresses = 0;
        for (const FakeAdapter& adapter : m_adapters)
            extraAddresses += adapter.addresses.empty() ? 0 : adapter.addresses.size() - 1;
        const ULONG needed =
            ULONG(m_adapters.size() * sizeof(IP_ADAPTER_INFO) + extraAddresses * sizeof(IP_ADDR_STRING));
        if (m_adapters.empty())
            return ERROR_NO_DATA;
        if (*size < needed) {
            *size = needed;
            return ERROR_BUFFER_OVERFLOW;
        }
        std::memset(buffer, 0, *size);
        auto* extra = reinterpret_cast<IP_ADDR_STRING*>(buffer + m_adapters.size());
        for (size_t i = 0; i < m_adapters.size(); ++i) {
            IP_ADAPTER_INFO& info = buffer[i];
            info.Next = i + 1 < m_adapters.size() ? &buffer[i + 1] : nullptr;
            info.Type = m_adapters[i].type;
            info.Index = m_adapters[i].index;
            IP_ADDR_STRING* entry = &info.IpAddressList;
            for (size_t a = 0; a < m_adapters[i].addresses.size(); ++a) {
                if (a > 0) {
                    entry->Next = extra;
                    entry = extra++;
                }
                std::strcpy(entry->IpAddress.String, m_adapters[i].addresses[a].first);
                std::strcpy(entry->IpMask.String, m_adapters[i].addresses[a].second);
            }
        }
        return ERROR_SUCCESS;
    }

    int calls = 0;
    std::vector<ULONG> sizesOffered;

  private:
    std::vector<FakeAdapter> m_adapters;
};

std::string Describe(const std::vector<NetworkAdapter>& adapters) {
    std::ostringstream text;
    for (const NetworkAdapter& adapter : adapters)
        text << adapter.address << "/" << adapter.mask << " bcast " << adapter.broadcast << " #"
             << adapter.index << "; ";
    return text.str();
}

TEST(AdaptersFromInfo, GrowsTheBufferAsAskedAndListsEveryAddress) {
    // More adapters than the first buffer holds, so the call must ask for more.
    std::vector<FakeAdapter> fakes = {
        {MIB_IF_TYPE_LOOPBACK, 1, {{"127.0.0.1", "255.0.0.0"}}},
        {MIB_IF_TYPE_ETHERNET, 7, {{"192.168.1.20", "255.255.255.0"}, {"10.0.0.20", "255.255.255.128"}}},
        {IF_TYPE_IEEE80211, 9, {{"0.0.0.0", "0.0.0.0"}}}, // not connected
        {MIB_IF_TYPE_PPP, 12, {{"100.64.3.4", "255.255.255.255"}}},
        {MIB_IF_TYPE_ETHERNET, 14, {{"172.16.5.9", "255.255.0.0"}}},
    };
    for (DWORD index = 20; index < 60; ++index)
        fakes.push_back({MIB_IF_TYPE_ETHERNET, index, {{"0.0.0.0", "0.0.0.0"}}});
    ScriptedAdaptersInfo call(fakes);
    const std::vector<NetworkAdapter> adapters = AdaptersFromInfo(std::ref(call));

    ASSERT_EQ(call.calls, 2);
    EXPECT_GT(call.sizesOffered[1], call.sizesOffered[0]);
    const std::vector<std::tuple<std::string, std::string, std::string, unsigned>> expected = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.255", 7},
        {"10.0.0.20", "255.255.255.128", "10.0.0.127", 7},
        {"100.64.3.4", "255.255.255.255", "", 12},
        {"172.16.5.9", "255.255.0.0", "172.16.255.255", 14},
    };
    ASSERT_EQ(adapters.size(), expected.size()) << Describe(adapters);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [address, mask, broadcast, index] = expected[i];
        EXPECT_EQ(adapters[i].address, address);
        EXPECT_EQ(adapters[i].mask, mask);
        EXPECT_EQ(adapters[i].broadcast, broadcast) << address;
        EXPECT_EQ(adapters[i].index, index) << address;
    }
}

TEST(AdaptersFromInfo, NoAdapterOrAFailingCallGivesAnEmptyList) {
    ScriptedAdaptersInfo none({});
    EXPECT_TRUE(AdaptersFromInfo(std::ref(none)).empty());
    int calls = 0;
    const auto failing = [&calls](IP_ADAPTER_INFO*, ULONG*) -> ULONG {
        ++calls;
        return ERROR_NOT_SUPPORTED;
    };
    EXPECT_TRUE(AdaptersFromInfo(failing).empty());
    EXPECT_EQ(calls, 1);
    // A list that keeps growing between the calls is given up after a few tries, not chased forever.
    calls = 0;
    const auto growing = [&calls](IP_ADAPTER_INFO*, ULONG* size) -> ULONG {
        ++calls;
        *size += sizeof(IP_ADAPTER_INFO);
        return ERROR_BUFFER_OVERFLOW;
    };
    EXPECT_TRUE(AdaptersFromInfo(growing).empty());
    EXPECT_LE(calls, 10);
}

// The system's own list: never loopback, and each entry a usable address with its broadcast.
// TESSEL_EXPECT_ADAPTERS ("address/mask ..." in order) pins it down where the test made the
// adapters itself (a network namespace of its own).
TEST(NetworkAdapters, ListsTheSystemsAdaptersWithoutLoopback) {
    const std::vector<NetworkAdapter> adapters = NetworkAdapters();
    for (const NetworkAdapter& adapter : adapters) {
        EXPECT_NE(adapter.address.rfind("127.", 0), 0U) << Describe(adapters);
        EXPECT_NE(adapter.address, "0.0.0.0");
        EXPECT_NE(adapter.index, 0U) << adapter.address;
    }
    const char* expectedText = std::getenv("TESSEL_EXPECT_ADAPTERS");
    if (expectedText == nullptr)
        return;
    std::string listed;
    for (const NetworkAdapter& adapter : adapters)
        listed +=
            (listed.empty() ? "" : " ") + adapter.address + "/" + adapter.mask + "/" + adapter.broadcast;
    EXPECT_EQ(listed, expectedText);
}

TEST(DatagramSocket, SendsAndReceivesOnLoopbackAndHoldsItsPortAlone) {
    constexpr std::uint16_t TestPort = 24675;
    DatagramSocket socket(TestPort);
    EXPECT_FALSE(socket.receive(std::chrono::milliseconds(0)).has_value());
    EXPECT_THROW(DatagramSocket{TestPort}, SocketBindError);

    const std::string datagram("\x01hello\x00there", 12);
    EXPECT_EQ(socket.sendTo(datagram, "127.0.0.1"), std::nullopt);
    const std::optional<ReceivedDatagram> received = socket.receive(std::chrono::milliseconds(2000));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->bytes, datagram);
    EXPECT_EQ(received->sender, "127.0.0.1");
    EXPECT_TRUE(socket.sendTo(datagram, "not-an-address").has_value());
}

} // namespace
} // namespace tessel
