/*
 * Builds the program's windows for a test in a temporary working directory and takes them down
 * afterwards. The constructor changes the directory and resets shared state before startApp
 * creates the windows. The services handed over refer back to the fixture, so adapters or a chosen
 * file changed later count from the next call.
 */
#include "tests/support/gui_fixture.h"

#include "core/login_state.h"
#include "core/translation.h"
#include "platform/system_transports.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace tessel::testing {

AppFixture::AppFixture() : m_previousDirectory(QDir::currentPath()) {
    QDir::setCurrent(m_workingDirectory.path());
    // Process-wide state starts each test as the program starts.
    Login() = DeviceCredentials{};
    TranslationEnabled = false;
}

AppFixture::~AppFixture() {
    // The windows go first, while the test's directory is still current and the fixture's message
    // box and lists still exist.
    m_app.reset();
    QDir::setCurrent(m_previousDirectory);
}

void AppFixture::writeLanguageFile(const std::string& bytes) const {
    QFile file(QDir(m_workingDirectory.path()).filePath("language"));
    // A failed ASSERT leaves only this function; the calling test runs on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

void AppFixture::startApp() {
    auto socket = std::make_unique<FakeDiscoverySocket>();
    // Taken before the move below empties the unique_ptr; the fixture keeps only this non-owning
    // pointer.
    m_socket = socket.get();
    // The upload transport is moved out of m_nextUpload, so a second start gets the system's own
    // unless the test sets another.
    m_app = std::make_unique<ScanTesselApp>(
        PlatformServices{m_messages, *m_driveService, [this] { return m_adapters; },
                         [this](int status) { m_exitStatuses.push_back(status); },
                         [this](QWidget*, const QString& filter) {
                             m_fileFilters.push_back(filter);
                             return m_chosenFile;
                         },
                         RememberedAddresses(m_workingDirectory.filePath("addresses").toStdString())},
        std::move(socket), NewSystemCommandTransport(),
        m_nextUpload ? std::move(m_nextUpload) : NewSystemUploadTransport());
    m_app->start();
}

void AppFixture::useFetchLimits(const FetchLimits& limits) {
    // The limits are captured by value, so the caller's object need not outlive this call.
    m_app->context().fetch = [limits](const DeviceCredentials& credentials, const std::string& path) {
        return FetchDevicePage(credentials.endpoint.address, credentials.user, credentials.password, path,
                               limits);
    };
}

} // namespace tessel::testing

int main(int argc, char* argv[]) {
    // Widgets need a QApplication, so one is created before the tests and outlives them all.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
