#include "app/startup.h"
#include "net/curl_command_transport.h"
#include "net/curl_upload_transport.h"
#include "platform/lazy_network_drives.h"
#include "platform/qt_message_box.h"
#include "platform/udp_discovery_socket.h"
#include "tessel_version.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr const char* Usage =
    "usage: scan-tessel [--version] [--help] [Qt options such as -platform NAME]\n"
    "Finds, logs in to, maps and manages Tessel network storage boxes on the LAN.\n";

// Answered before Qt starts, so they work without a display.
bool AnswerInformationOption(int argc, char* argv[]) {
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
    // Windows are hidden and shown, never closed for good; only the device list ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    tessel::QtMessageBox messages;
    tessel::LazyNetworkDrives drives(tessel::DriveFolders::ForCurrentUser(), tessel::CompanionCommandPath());
    try {
        tessel::ScanTesselApp app(
            tessel::PlatformServices{messages, drives, tessel::FirstAdapterAddress,
                                     [](int status) { QCoreApplication::exit(status); }},
            std::make_unique<tessel::UdpDiscoverySocket>(), std::make_unique<tessel::CurlCommandTransport>(),
            std::make_unique<tessel::CurlUploadTransport>());
        app.start();
        return QApplication::exec();
    } catch (const std::exception& error) {
        messages.show(error.what(), tessel::ProgramTitle, tessel::MessageIcon::Error,
                      tessel::MessageButtons::Ok);
        return 1;
    }
}
