#include "app/language_setup.h"
#include "app/program_options.h"
#include "app/startup.h"
#include "core/language_choice.h"
#include "platform/process_text.h"
#include "platform/qt_message_box.h"
#include "platform/system_drives.h"
#include "platform/system_transports.h"
#include "platform/udp_discovery_socket.h"
#include "tessel_version.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: scan-tessel [--language CODE] [--version] [--help] [Qt options such as -platform NAME]\n"
    "Finds, logs in to, maps and manages Tessel network storage boxes on the LAN.\n"
    "\n"
    "  --language CODE  speak this language (en, or a shipped one such as de, ja, pt_BR);\n"
    "                   SCAN_TESSEL_LANGUAGE does the same. Without either, a file named\n"
    "                   \"language\" in the working directory, else the desktop's locale.\n";

constexpr int UsageStatus = 64;

// The language asked for: the option, else the environment variable.
std::optional<std::string> AskedLanguage(const tessel::ProgramOptions& options) {
    if (options.language)
        return options.language;
    if (const char* variable = std::getenv(tessel::LanguageVariable); variable && *variable)
        return variable;
    return std::nullopt;
}

// The shipped languages lie beside the program, which Qt finds only through an application
// object; a core one is enough and needs no display, so a wrong language is told without one.
QString LanguageFolderWithoutDisplay(char* program) {
    int count = 1;
    char* arguments[] = {program, nullptr};
    const QCoreApplication core(count, arguments);
    return tessel::ShippedLanguageFolder();
}

bool IsShipped(const std::string& asked, const QString& folder) {
    return tessel::ShippedLanguageFor(asked, tessel::ShippedLanguages(folder)).has_value();
}

void ReportUnknownLanguage(const std::string& asked, const QString& folder) {
    // English works without a language file, so it is put into the list by hand.
    std::string known = tessel::English;
    for (const std::string& code : tessel::ShippedLanguages(folder))
        known += " " + code;
    std::fprintf(stderr, "scan-tessel: no language '%s'; the languages are: %s\n", asked.c_str(),
                 known.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    const auto read = tessel::ReadProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* refusal = std::get_if<tessel::OptionsRefusal>(&read)) {
        std::fprintf(stderr, "%s\n", refusal->message.c_str());
        return UsageStatus;
    }
    const tessel::ProgramOptions& options = *std::get_if<tessel::ProgramOptions>(&read);
    // Answered before Qt starts, so they work without a display.
    if (options.version) {
        std::printf("scan-tessel %s\n", tessel::ProjectVersion);
        return 0;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const std::optional<std::string> asked = AskedLanguage(options);
    if (asked) {
        const QString folder = LanguageFolderWithoutDisplay(argv[0]);
        if (!IsShipped(*asked, folder)) {
            ReportUnknownLanguage(*asked, folder);
            return UsageStatus;
        }
    }
    QApplication application(argc, argv);
    tessel::SetUpLanguage(asked, tessel::ShippedLanguageFolder());
    // Windows are hidden and shown, never closed for good; only the device list ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    tessel::QtMessageBox messages;
    const std::unique_ptr<tessel::MappingNetworkDrives> drives = tessel::NewSystemNetworkDrives();
    try {
        tessel::ScanTesselApp app(
            tessel::PlatformServices{.messages = messages,
                                     .drives = *drives,
                                     .adapters = tessel::NetworkAdapters,
                                     .endProcess = [](int status) { QCoreApplication::exit(status); },
                                     .rememberedAddresses =
                                         tessel::RememberedAddresses::ForUser(tessel::ProcessVariable)},
            std::make_unique<tessel::UdpDiscoverySocket>(), tessel::NewSystemCommandTransport(),
            tessel::NewSystemUploadTransport());
        app.start();
        return QApplication::exec();
    } catch (const std::exception& error) {
        messages.show(error.what(), tessel::ProgramTitle, tessel::MessageIcon::Error,
                      tessel::MessageButtons::Ok);
        return 1;
    }
}
