#pragma once

#include <cstddef>
#include <string>

// The FTP account list of a state page (ftp_ac_list), built the way the boxes write it. Its own
// namespace rather than tessel::testing, so that a test inside tessel:: still reaches GoogleTest
// as testing::.
namespace tessel::ftp_account_list {

// The padding between an account's fields: count "&nbsp;" entities, non-breaking spaces.
inline std::string Spaces(size_t count) {
    std::string run;
    for (size_t i = 0; i < count; ++i)
        run += "&nbsp;";
    return run;
}

// One account's option as the boxes write it: the name padded to 21 places (a longer name is
// followed by one entity), the password and the access each followed by 11 entities, the status
// by one.
inline std::string Account(const std::string& value, const std::string& name, const std::string& password,
                           const std::string& access, const std::string& status) {
    return "<option value=\"" + value + "\">" + name + Spaces(name.size() < 21 ? 21 - name.size() : 1) +
           password + Spaces(11) + access + Spaces(11) + status + Spaces(1) + "</option>";
}

} // namespace tessel::ftp_account_list
