#include "cli/settings_box.h"

#include "cli/box_listings.h"
#include "cli/command_registration.h"
#include "cli/json_text.h"
#include "core/console/command_builders.h"
#include "core/console/disk_rules.h"
#include "core/console/ftp_rules.h"
#include "core/console/status_rules.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace tessel::cli {
namespace {

// A number as the box wrote it; its text when it is none, so that it differs from any number.
SettingValue NumberOf(const std::string& text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return text;
    return number;
}

// The server the Status page shows: a listed one by its list name, else the one typed.
std::string TimeServerOf(const BoxState& box) {
    return box.listedTimeServer() ? TimeServerNames[size_t(TimeServerEntry(box.timeServer))] : box.timeServer;
}

class SettingsOfBox {
  public:
    explicit SettingsOfBox(const BoxState& box) {
        add({"names", "", "host"}, box.hostName);
        add({"names", "", "group"}, box.groupName);
        add({"time", "", "sntp"}, box.sntpEnabled);
        add({"time", "", "server"}, TimeServerOf(box));
        add({"time", "", "zone"}, NumberOf(box.timeZone));
        add({"dhcp_server", "", "enabled"}, box.dhcpServerEnabled);
        addLanguage(box);
        add({"disk", "", "sleep_minutes"}, NumberOf(ShownSleepTime(box.diskSleep)));
        add({"ftp", "", "enabled"}, box.ftpEnabled());
        add({"ftp", "", "port"}, NumberOf(box.ftpPort));
        add({"ftp", "", "anonymous"}, box.ftpAnonymous);
        add({"ftp", "", "anonymous_read_only"}, box.ftpAnonymousReadOnly);
        add({"ftp", "", "anonymous_home"}, WithInvalidBytesReplaced(AnonymousHomeOf(box)));
        m_settings.wholeLists = {"folder", "ftp_account"};
        for (const FolderEntry& folder : FolderEntries(box)) {
            const std::string name = WithInvalidBytesReplaced(folder.name);
            add({"folder", name, ""}, true);
            add({"folder", name, "shared"}, folder.shared);
        }
    }

    void addAccount(const FtpAccountRow& row, const BoxState* selected) {
        const std::string name = WithInvalidBytesReplaced(row.name);
        add({"ftp_account", name, ""}, true);
        add({"ftp_account", name, "enabled"}, row.status == EnabledAccountStatus);
        if (selected != nullptr) {
            add({"ftp_account", name, "read_only"}, selected->ftpAccountReadOnly);
            std::vector<std::string> folders;
            for (const std::string& folder : FtpAccountFolders(selected->ftpAccountFolders))
                folders.push_back(WithInvalidBytesReplaced(folder));
            add({"ftp_account", name, "folders"}, folders);
        }
        add({"ftp_account", name, "password"}, row.password);
    }

    BoxSettings take() { return std::move(m_settings); }

  private:
    void add(SettingName name, SettingValue value) {
        m_settings.settings.push_back({std::move(name), std::move(value)});
    }

    // A language number outside the box's own list names no language: the setting is left out.
    void addLanguage(const BoxState& box) {
        const std::vector<std::string> languages = LanguageEntries(box.languageList);
        const SettingValue number = NumberOf(box.defaultLanguage.empty() ? "0" : box.defaultLanguage);
        const auto* index = std::get_if<std::int64_t>(&number);
        if (index != nullptr && ListedEntry(int(*index), languages.size()) >= 0)
            add({"language", "", "name"}, WithInvalidBytesReplaced(languages[size_t(*index)]));
    }

    BoxSettings m_settings;
};

} // namespace

AccountDetails DetailsNamedBy(const BoxSettings& file) {
    const bool named = std::any_of(file.settings.begin(), file.settings.end(), [](const Setting& setting) {
        return setting.name.table == "ftp_account" &&
               (setting.name.key == "read_only" || setting.name.key == "folders");
    });
    return named ? AccountDetails::Read : AccountDetails::LeftOut;
}

std::optional<BoxSettings> ReadBoxSettings(BoxSession& session, AccountDetails details, int& status) {
    const std::optional<BoxState> box = session.readState();
    if (!box) {
        status = ExitStatusOf(session.lastRead());
        return std::nullopt;
    }
    SettingsOfBox settings(*box);
    for (const FtpAccountRow& row : FtpAccountRows(box->ftpAccountList)) {
        if (details == AccountDetails::LeftOut) {
            settings.addAccount(row, nullptr);
            continue;
        }
        const std::optional<BoxState> selected = SelectFtpAccount(session, row, status);
        if (!selected)
            return std::nullopt;
        settings.addAccount(row, &*selected);
    }
    status = ExitStatus::Done;
    return settings.take();
}

} // namespace tessel::cli
