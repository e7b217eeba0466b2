/*
 * Checks the list of remembered device addresses, first as plain text and vectors, then through a
 * store that writes a real file. The newest address stands first both in memory and in the file,
 * so the limit cuts from the end. Each file test works under a temporary path of its own, which is
 * removed afterwards.
 */
#include "core/discovery/remembered_addresses.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace tessel {
namespace {

using Addresses = std::vector<std::string>;

// Keep count at 255 or below, or the last octet is no longer valid and the parser drops those
// lines.
std::string NumberedAddresses(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "10.0.0." + std::to_string(i) + "\n";
    return text;
}

TEST(RememberedAddresses, FileTextKeepsOnlyDottedAddressesOnceUpToTheLimit) {
    const struct {
        std::string text;
        Addresses list;
    } cases[] = {
        {"", {}},
        {"10.0.0.1\n10.0.0.2", {"10.0.0.1", "10.0.0.2"}},
        {"10.0.0.1\r\n10.0.0.2\r\n", {"10.0.0.1", "10.0.0.2"}},
        {"nas\n 10.0.0.1\n300.1.1.1\n10.0.0.3 \n\n10.0.0.4\n", {"10.0.0.4"}},
        {"10.0.0.1\n10.0.0.2\n10.0.0.1\n", {"10.0.0.1", "10.0.0.2"}},
        {"10.0.0.", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRememberedAddresses(c.text), c.list) << c.text;
    EXPECT_EQ(ParseRememberedAddresses(NumberedAddresses(30)).size(), RememberedAddressLimit);
}

TEST(RememberedAddresses, TheLatestComesFirstAndTheOldestFallsOffAtTheLimit) {
    // An address already in the list moves to the front instead of appearing twice.
    EXPECT_EQ(WithAddressRemembered({"10.0.0.1", "10.0.0.2", "10.0.0.3"}, "10.0.0.3"),
              (Addresses{"10.0.0.3", "10.0.0.1", "10.0.0.2"}));
    const Addresses full = WithAddressRemembered(ParseRememberedAddresses(NumberedAddresses(20)), "10.0.1.1");
    ASSERT_EQ(full.size(), RememberedAddressLimit);
    EXPECT_EQ(full.front(), "10.0.1.1");
    EXPECT_EQ(full.back(), "10.0.0.19");
    EXPECT_EQ(ParseRememberedAddresses(FormatRememberedAddresses(full)), full);
}

class RememberedAddressesFile : public testing::Test {
  protected:
    // The folder is only named here, not created, so the tests also cover loading without a file
    // and saving into folders that do not exist yet.
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("tessel-addresses-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(RememberedAddressesFile, RemembersAcrossStoresInAFolderItMakes) {
    const RememberedAddresses store(m_folder / "scan-tessel" / "addresses");
    EXPECT_TRUE(store.load().empty());
    EXPECT_TRUE(store.remember("192.168.5.20"));
    EXPECT_TRUE(store.remember("10.1.2.3"));
    EXPECT_FALSE(store.remember("not an address"));
    // A second store on the same path can only know the addresses from the file, so this proves
    // they were written.
    EXPECT_EQ(RememberedAddresses(m_folder / "scan-tessel" / "addresses").load(),
              (Addresses{"10.1.2.3", "192.168.5.20"}));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "scan-tessel" / "addresses.new"));
}

TEST_F(RememberedAddressesFile, LivesInTheUsersSettingsFolderOrNowhere) {
    // Both variable names lead to the test folder, so the test holds whichever one the platform's
    // code asks for, and the real environment is left alone.
    const auto lookup = [this](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_CONFIG_HOME" || name == "APPDATA")
            return PathText(m_folder);
        return std::nullopt;
    };
    EXPECT_TRUE(RememberedAddresses::ForUser(lookup).remember("10.9.8.7"));
    std::ifstream file(m_folder / "scan-tessel" / "addresses");
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "10.9.8.7");

    // Without a settings folder, saving reports false and loading gives an empty list; neither
    // throws.
    const RememberedAddresses nowhere =
        RememberedAddresses::ForUser([](const std::string&) { return std::nullopt; });
    EXPECT_FALSE(nowhere.remember("10.9.8.7"));
    EXPECT_TRUE(nowhere.load().empty());
}

} // namespace
} // namespace tessel
