/*
 * Renders a box's settings as the text page that the console parses. RenderStatePage works out the
 * clock and the FTP account being edited, then feeds each key in a fixed order to a PageWriter,
 * which collects the lines. Small helpers build the option lists that some values consist of. The
 * state is only read, and the moment shown is passed in by the caller.
 */
#include "sim/state_page.h"

#include <algorithm>
#include <cstdio>

namespace tessel::sim {
namespace {

constexpr std::string_view NonBreakingSpace = "&nbsp;";
// The account list lines its columns up with runs of these after each field.
constexpr size_t AccountNameColumn = 21;
constexpr size_t AccountFieldGap = 11;

std::string Repeated(std::string_view text, size_t count) {
    std::string repeated;
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// The value is what a form would send back and the display is what the user sees, so the two may
// differ, as they do in the account list.
std::string Option(std::string_view value, std::string_view display) {
    return "<option value=\"" + std::string(value) + "\">" + std::string(display) + "</option>";
}

// Names as a run of <option value="NAME">NAME</option>. The folders of the FTP account being
// edited carry a blank after the displayed name, which the console relies on.
std::string OptionList(const std::vector<std::string>& names, std::string_view displaySuffix = "") {
    std::string list;
    for (const auto& name : names)
        list += Option(name, name + std::string(displaySuffix));
    return list;
}

std::string AccountList(const std::vector<FtpAccount>& accounts) {
    std::string list;
    for (const auto& account : accounts) {
        // A name of 3 bytes gets 18 blanks, which fills 21 columns. A name of 21 bytes or more
        // still gets one, so it never runs into the password, and the unsigned subtraction can't
        // wrap.
        const size_t nameGap =
            account.name.size() < AccountNameColumn ? AccountNameColumn - account.name.size() : 1;
        list += Option(std::to_string(account.id),
                       account.name + Repeated(NonBreakingSpace, nameGap) + account.password +
                           Repeated(NonBreakingSpace, AccountFieldGap) +
                           (account.readOnly ? "Read only" : "Read/Write") +
                           Repeated(NonBreakingSpace, AccountFieldGap) +
                           (account.enabled ? "Enable" : "Disable") + std::string(NonBreakingSpace));
    }
    return list;
}

std::string TwoDigits(unsigned value) {
    // The remainder keeps the text to two digits, so it fits with its terminator: 7 becomes "07".
    char text[4];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

std::string_view Checked(bool on) {
    return on ? "checked" : "";
}

class PageWriter final {
  public:
    // Writes key="value"; and CR LF. The value goes in unescaped, which the disk_idle_value line
    // below depends on, as it carries a quote of its own.
    void Line(std::string_view key, std::string_view value) {
        m_text += key;
        m_text += "=\"";
        m_text += value;
        m_text += "\";\r\n";
    }
    std::string Text() const { return m_text; }
    // Lines of PaddingLineBytes each: "pad" and eight digits, a value of x, the line's end.
    void Padding(size_t bytes) {
        // The parts are "pad", the eight digits, the equals sign with the opening quote, and the
        // closing quote, semicolon, CR and LF. That is 17 bytes, leaving 15 for the x run in a
        // line of 32. A change to the format in Line must be matched here.
        constexpr size_t LineOverhead = 3 + 8 + 2 + 4;
        const std::string value(PaddingLineBytes - LineOverhead, 'x');
        m_text.reserve(m_text.size() + bytes);
        // Division drops the remainder: 100 bytes give 3 lines, or 96 bytes, and fewer than 32
        // give none.
        for (size_t line = 0; line < bytes / PaddingLineBytes; ++line) {
            // Room for "pad", the 20 digits of the largest 64-bit number and the terminator.
            char name[24];
            std::snprintf(name, sizeof name, "pad%08zu", line);
            Line(name, value);
        }
    }

  private:
    std::string m_text;
};

} // namespace

std::string RenderStatePage(const BoxState& state, SimClock::time_point now, bool htmlMarker,
                            size_t paddingBytes) {
    using namespace std::chrono;
    const sys_seconds clock = BoxLocalTime(state.time, now);
    // Rounding down to whole days gives the date, and what is left since midnight gives the time
    // of day. All the sntp fields below come from this one reading, so they can't disagree across
    // a change of second or day.
    const sys_days day = floor<days>(clock);
    const year_month_day date{day};
    const hh_mm_ss time{clock - day};
    const std::string year = std::to_string(static_cast<int>(date.year()));
    const std::string month = TwoDigits(static_cast<unsigned>(date.month()));
    const std::string dayOfMonth = TwoDigits(static_cast<unsigned>(date.day()));
    const std::string hours = TwoDigits(static_cast<unsigned>(time.hours().count()));
    const std::string minutes = TwoDigits(static_cast<unsigned>(time.minutes().count()));
    const std::string seconds = TwoDigits(static_cast<unsigned>(time.seconds().count()));

    const auto selected =
        std::find_if(state.ftp.accounts.begin(), state.ftp.accounts.end(),
                     [&](const FtpAccount& account) { return account.id == state.ftp.selectedAccount; });
    // When no account has the selected id, a default-made one stands in, so the account lines
    // below need no separate case.
    const FtpAccount editing = selected == state.ftp.accounts.end() ? FtpAccount{} : *selected;
    std::string languages;
    // Joins the languages with "#" between them and none at either end: A and B become A#B.
    for (const auto& language : state.languages)
        languages += (languages.empty() ? "" : "#") + language;

    // The console finds a key by its first occurrence of name="; share_list therefore has to come
    // before ftps_share_list, and no key ending in "ip" may stand before ip.
    PageWriter page;
    page.Line("ip_type", state.network.ipType);
    page.Line("ip", state.network.address);
    page.Line("submask", state.network.submask);
    page.Line("gateway", state.network.gateway);
    page.Line("pdns", state.network.primaryDns);
    page.Line("sdns", state.network.secondaryDns);
    page.Line("ip_addr", state.network.address);
    page.Line("mac_addr", state.macAddress);
    page.Line("host_name", state.hostName);
    page.Line("group_name", state.groupName);
    page.Line("sntp_time",
              year + "/" + month + "/" + dayOfMonth + " " + hours + ":" + minutes + ":" + seconds);
    page.Line("sntp_day0", year);
    page.Line("sntp_day1", month);
    page.Line("sntp_day2", dayOfMonth);
    page.Line("sntp_time0", hours);
    page.Line("sntp_time1", minutes);
    page.Line("sntp_time2", seconds);
    page.Line("sntp_auto", Checked(state.time.sntpEnabled));
    page.Line("sntp_timeserver", state.time.manualServer ? "1" : "0");
    page.Line("sntp_server", state.time.server);
    page.Line("sntp_zone", std::to_string(state.time.zone));
    page.Line("dhcps_option", Checked(state.dhcpServer.enabled));
    page.Line("dhcps_wins", state.dhcpServer.wins);
    page.Line("dhcps_pool_min", std::to_string(state.dhcpServer.poolMin));
    page.Line("dhcps_pool_max", std::to_string(state.dhcpServer.poolMax));
    page.Line("dhcps_lease_day", std::to_string(state.dhcpServer.leaseDays));
    page.Line("dhcps_lease_hr", std::to_string(state.dhcpServer.leaseHours));
    page.Line("dhcps_lease_min", std::to_string(state.dhcpServer.leaseMinutes));
    page.Line("firm_ver", state.firmware);
    page.Line("disk_id", state.disk.id);
    // The console trims the blanks around the free size itself.
    page.Line("free_size", " " + std::to_string(state.disk.freeMb) + " MB ");
    page.Line("total_size", std::to_string(state.disk.totalMb) + " MB");
    page.Line("default_lang", std::to_string(state.language));
    page.Line("lang_list", languages);
    page.Line("share_list", OptionList(state.folders));
    page.Line("allow_share", OptionList(state.shares));
    // The disk page keeps only what stands before a closing quote and semicolon inside the value.
    page.Line("disk_idle_value", std::to_string(state.disk.idleMinutes) + "\";");
    page.Line("disk_fix_enable", state.disk.scanFoundErrors ? "ENABLE" : "DISABLE");
    page.Line("disk_scan", state.disk.scanReport);
    page.Line("ftps_status", state.ftp.enabled ? "ENABLE" : "DISABLE");
    page.Line("ftps_port", std::to_string(state.ftp.port));
    page.Line("ftp_anon_stu", Checked(state.ftp.anonymous));
    page.Line("ftp_a_att", Checked(state.ftp.anonymousReadOnly));
    page.Line("ftps_dir_list", OptionList(state.folders));
    page.Line("ftps_home_def", state.ftp.anonymousHome);
    page.Line("ftp_ac_list", AccountList(state.ftp.accounts));
    page.Line("ftps_account", editing.name);
    page.Line("ftps_account_passwd", editing.password);
    // The second test keeps the box unchecked when no account is selected, whatever readOnly a
    // default-made account has.
    page.Line("ftps_att", Checked(editing.readOnly && selected != state.ftp.accounts.end()));
    page.Line("ftps_share_list", OptionList(editing.folders, " "));
    // Comes after the box's own keys, so a search for the first occurrence of a key meets the real
    // lines before any padding.
    page.Padding(paddingBytes);

    // Neither head nor tail holds the HTML tag itself, so the marker is decided by the two return
    // statements alone.
    const std::string head = "<HEAD><TITLE>Utility</TITLE></HEAD>\r\n<BODY>\r\n";
    const std::string tail = "</BODY>\r\n";
    if (!htmlMarker)
        return head + page.Text() + tail;
    return "<HTML>" + head + page.Text() + tail + "</HTML>\r\n";
}

std::string RenderPlainPage() {
    return "<HTML><HEAD><TITLE>Tessel</TITLE></HEAD><BODY>OK</BODY></HTML>\r\n";
}

} // namespace tessel::sim
