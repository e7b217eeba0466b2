/*
 * Answers the information options, settles the language, then builds the program on the real
 * system services and runs Qt's event loop. The order counts: the language folder is found through
 * QApplication, and the language must be chosen before the windows are made. The exit status is 0
 * after an information option, 64 for an unknown language and 1 for an exception caught here;
 * otherwise it is the one the event loop returns.
 */
#include "app/language_setup.h"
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
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

constexpr const char* Usage =
    "usage: scan-tessel [--language CODE] [--version] [--help] [Qt options such as -platform NAME]\n"
    "Finds, logs in to, maps and manages Tessel network storage boxes on the LAN.\n"
    "\n"
    "  --language CODE  speak this language (en, or a shipped one such as de, ja, pt_BR);\n"
    "                   SCAN_TESSEL_LANGUAGE does the same. Without either, a file named\n"
    "                   \"language\" in the working directory, else the desktop's locale.\n";

constexpr int UsageStatus = 64;

// The language asked for: --language CODE or --language=CODE, else the environment variable.
std::optional<std::string> AskedLanguage(int argc, char* argv[]) {
    constexpr std::string_view Option = "--language";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // As the last argument, --language has no code to take; the loop passes over it and the
        // environment variable decides.
        if (argument == Option && i + 1 < argc)
            return argv[i + 1];
        // "--language=de" leaves "=de" after the option and yields "de", while "--languages"
        // leaves "s" and is not taken.
        if (argument.starts_with(Option) && argument.substr(Option.size()).starts_with('='))
            return std::string(argument.substr(Option.size() + 1));
    }
    // A variable that is set but empty counts as not set.
    if (const char* variable = std::getenv(tessel::LanguageVariable); variable && *variable)
        return variable;
    return std::nullopt;
}

void ReportUnknownLanguage(const std::string& asked, const QString& folder) {
    // English works without a language file, so it is put into the list by hand.
    std::string known = tessel::English;
    for (const std::string& code : tessel::ShippedLanguages(folder))
        known += " " + code;
    std::fprintf(stderr, "scan-tessel: no language '%s'; the languages are: %s\n", asked.c_str(),
                 known.c_str());
}

// Answered before Qt starts, so they work without a display.
bool AnswerInformationOption(int argc, char* argv[]) {
    // The first of the two options on the command line wins, whatever else is given.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("scan-tessel %s\n", tessel::ProjectVersion);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (AnswerInformationOption(argc, argv))
        return 0;
    QApplication application(argc, argv);
    // QApplication has already removed the options it knows from argc and argv, so only the
    // remaining arguments are searched.
    const std::optional<std::string> asked = AskedLanguage(argc, argv);
    const QString languages = tessel::ShippedLanguageFolder();
    // SetUpLanguage returns nothing only when a language was asked for, which is why asked can be
    // dereferenced here.
    if (!tessel::SetUpLanguage(asked, languages)) {
        ReportUnknownLanguage(*asked, languages);
        return UsageStatus;
    }
    // Windows are hidden and shown, never closed for good; only the device list ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Messages and drives are declared outside the try block because the app keeps references to
    // both and must be destroyed before them. The catch block needs the message box too, after the
    // app is gone.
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
        // The endProcess service only asks the event loop to stop. exec() then returns that status
        // and the app is destroyed in the normal way.
        return QApplication::exec();
    } catch (const std::exception& error) {
        messages.show(error.what(), tessel::ProgramTitle, tessel::MessageIcon::Error,
                      tessel::MessageButtons::Ok);
        return 1;
    }
}
