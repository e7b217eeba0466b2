#pragma once

#include "platform/drive_mapping.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessel::testing {

// A drive letter as the fake PC has it: its kind and, for a network drive, the share it is
// connected to (none: a remembered connection that cannot be reached now).
struct FakeDrive {
    DriveType type = DriveType::NoRootDirectory;
    std::optional<std::string> remoteName;
};

struct AddConnectionCall {
    DriveConnection connection;
    std::string password;
    bool remember = false;
};

// Answers the drive questions from a scripted drive table and the mappings from a script of
// result codes (success when the script is empty); records every call. A mapping asks for the
// share password, as a box that wants one does.
class FakeNetworkDrives final : public MappingNetworkDrives {
  public:
    DriveType driveType(const std::string& rootPath) override;
    std::optional<std::string> remoteNameOf(const std::string& localName) override;
    uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                           bool remember) override;
    DriveMapping map(const DriveConnection& connection, const SharePassword& password,
                     bool remember) override;

    // Letters not in the table have no drive at all.
    void setDrive(char letter, FakeDrive drive) { m_drives[letter] = std::move(drive); }
    void scriptResult(uint32_t code) { m_results.push_back(code); }

    const std::vector<std::string>& typeQuestions() const { return m_typeQuestions; }
    const std::vector<std::string>& remoteNameQuestions() const { return m_remoteNameQuestions; }
    const std::vector<AddConnectionCall>& connections() const { return m_connections; }

  private:
    std::map<char, FakeDrive> m_drives;
    std::deque<uint32_t> m_results;
    std::vector<std::string> m_typeQuestions;
    std::vector<std::string> m_remoteNameQuestions;
    std::vector<AddConnectionCall> m_connections;
};

} // namespace tessel::testing
