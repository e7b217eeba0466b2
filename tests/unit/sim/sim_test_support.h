#pragma once

#include "sim/box_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessel::sim::test {

// The Authorization header of admin / secret, the sample box's administrator.
constexpr std::string_view AdminSecret = "Basic YWRtaW46c2VjcmV0";

// A box at 10.0.0.5 with two shares, one of them non-ASCII, and a third folder; admin / secret.
BoxState SampleBox();

// A private folder for a box's disk, removed with everything in it at the end of the test.
class TempDiskDir final {
  public:
    TempDiskDir();
    ~TempDiskDir();
    TempDiskDir(const TempDiskDir&) = delete;
    TempDiskDir& operator=(const TempDiskDir&) = delete;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

// The sample box with its folders as directories in the given disk folder, each holding
// readme.txt.
BoxState SampleBoxOnDisk(const std::string& diskFolder);

// Every directory and file under the folder as paths relative to it, sorted; directories end in /.
std::vector<std::string> DiskEntries(const std::string& folder);

// 2024-01-15 10:20:30 UTC.
SimClock::time_point SampleNow();

// A value as the console reads it: after the first key=" up to the first quote, semicolon, CR, LF.
// "<missing>" or "<unterminated>" when the console would find nothing.
std::string ValueOf(const std::string& page, const std::string& key);

} // namespace tessel::sim::test
