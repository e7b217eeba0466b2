#pragma once

#include "app/startup.h"
#include "platform/discovery_socket.h"
#include "platform/upload_transport.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel::testing {

// Stands in for UDP 14675: records what the window broadcasts and delivers datagrams on demand.
class FakeDiscoverySocket final : public DiscoverySocket {
    Q_OBJECT
  public:
    void broadcast(const QByteArray& datagram) override { m_broadcasts.push_back(datagram); }
    void sendTo(const QByteArray& datagram, const QString& address) override {
        m_sent.emplace_back(datagram, address);
    }
    void deliver(const std::string& datagram, const QString& sender) {
        emit datagramReceived(QByteArray::fromStdString(datagram), sender);
    }
    const std::vector<QByteArray>& broadcasts() const { return m_broadcasts; }
    const std::vector<std::pair<QByteArray, QString>>& sent() const { return m_sent; }

  private:
    std::vector<QByteArray> m_broadcasts;
    std::vector<std::pair<QByteArray, QString>> m_sent;
};

// The whole program with its windows, on fake platform services, in a working directory of its
// own (where a test may put a "language" file before the windows are created).
class AppFixture : public ::testing::Test {
  protected:
    AppFixture();
    ~AppFixture() override;

    // Writes the translation file into the working directory; call before startApp().
    void writeLanguageFile(const std::string& bytes) const;
    // Creates every window, as the program does, and shows the device list.
    void startApp();
    // Reads pages of the box with these limits from now on; call after startApp().
    void useFetchLimits(const FetchLimits& limits);

    // A window by its object name, as its class, and a control of a window by its name.
    template <typename Window> Window& form(const char* name) const { return ProgramWindowOf<Window>(name); }
    QWidget& window(const char* name) const { return ProgramWindow(name); }
    template <typename Control> Control* control(const char* window, const char* name) const {
        return ControlOf<Control>(ProgramWindow(window), name);
    }

    RecordingMessageBox m_messages;
    FakeNetworkDrives m_drives;
    // The drive service the windows get; a test against real shares points it at the real one.
    NetworkDriveService* m_driveService = &m_drives;
    std::vector<NetworkAdapter> m_adapters = {{.address = "192.168.1.20", .mask = "255.255.255.0"}};
    std::vector<int> m_exitStatuses;
    // What the open dialog gives back (none: cancelled), and the filters it was shown with.
    std::optional<std::string> m_chosenFile;
    std::vector<QString> m_fileFilters;
    FakeDiscoverySocket* m_socket = nullptr;
    // The upload transport the next startApp() gives the windows; none: the system's own.
    std::unique_ptr<UploadTransport> m_nextUpload;

  private:
    QTemporaryDir m_workingDirectory;
    QString m_previousDirectory;
    std::unique_ptr<ScanTesselApp> m_app;
};

} // namespace tessel::testing
