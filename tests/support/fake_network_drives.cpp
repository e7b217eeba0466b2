/*
 * Plays the PC's network drives for tests: questions are answered from a drive table and mappings
 * from a queue of result codes, with every call recorded first.
 */
#include "tests/support/fake_network_drives.h"

#include <cctype>

namespace tessel::testing {
namespace {

// The table is searched by upper-case letter, so "z:" finds an entry stored under 'Z'. The name
// must not be empty.
char LetterOf(const std::string& name) {
    return char(std::toupper(static_cast<unsigned char>(name.front())));
}

} // namespace

DriveType FakeNetworkDrives::driveType(const std::string& rootPath) {
    m_typeQuestions.push_back(rootPath);
    const auto drive = m_drives.find(LetterOf(rootPath));
    return drive == m_drives.end() ? DriveType::NoRootDirectory : drive->second.type;
}

std::optional<std::string> FakeNetworkDrives::remoteNameOf(const std::string& localName) {
    m_remoteNameQuestions.push_back(localName);
    const auto drive = m_drives.find(LetterOf(localName));
    return drive == m_drives.end() ? std::nullopt : drive->second.remoteName;
}

uint32_t FakeNetworkDrives::addConnection(const DriveConnection& connection, const std::string& password,
                                          bool remember) {
    m_connections.push_back({connection, password, remember});
    // Each call uses up one scripted code: with one queued, the first call returns it and the
    // second succeeds.
    if (m_results.empty())
        return DriveResult::NoError;
    const uint32_t code = m_results.front();
    m_results.pop_front();
    return code;
}

DriveMapping FakeNetworkDrives::map(const DriveConnection& connection, const SharePassword& password,
                                    bool remember) {
    // Going through addConnection records the mapping too.
    return {addConnection(connection, password(), remember), {}};
}

} // namespace tessel::testing
