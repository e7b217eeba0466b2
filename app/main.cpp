#include "app/startup.h"
#include "net/curl_command_transport.h"
#include "platform/gio_network_drives.h"
#include "platform/qt_message_box.h"
#include "platform/udp_discovery_socket.h"

#include <QApplication>
#include <exception>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Windows are hidden and shown, never closed for good; only the device list ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    tessel::QtMessageBox messages;
    tessel::GioNetworkDrives drives(tessel::DriveFolders::ForCurrentUser(), tessel::CompanionCommandPath());
    try {
        tessel::ScanTesselApp app(
            tessel::PlatformServices{messages, drives, tessel::FirstAdapterAddress,
                                     [](int status) { QCoreApplication::exit(status); }},
            std::make_unique<tessel::UdpDiscoverySocket>(), std::make_unique<tessel::CurlCommandTransport>());
        app.start();
        return QApplication::exec();
    } catch (const std::exception& error) {
        messages.show(error.what(), "Scan Tessel", tessel::MessageIcon::Error, tessel::MessageButtons::Ok);
        return 1;
    }
}
