#include "tests/support/simulated_box.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

// The Windows test programs run under Wine, and tessel-sim is a Linux program: Wine starts it but
// cannot follow it (the process handle ends at once), so a launcher script runs it in the
// background and stops it again, and the ready file and a stop marker tell where it is.
namespace tessel::testing {
namespace {

constexpr int WaitSliceMs = 10;
constexpr int StartWaitSlices = 1000;
constexpr int StopWaitSlices = 500;

bool WaitForFile(const QString& path, int slices) {
    for (int i = 0; i < slices && !QFile::exists(path); ++i)
        QThread::msleep(WaitSliceMs);
    return QFile::exists(path);
}

void RunLauncher(QProcess& launcher, const QStringList& arguments) {
    launcher.setProgram(TESSEL_SIM_LAUNCHER);
    launcher.setArguments(arguments);
    if (!launcher.startDetached())
        ADD_FAILURE() << "the simulator's launcher did not start: " << TESSEL_SIM_LAUNCHER;
}

} // namespace

SimulatedBox::SimulatedBox(const QString& address, const QStringList& extraArguments,
                           const QString& password) {
    const QString readyFile = m_dir.filePath("ready");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSEL_SIM_PASSWORD", password);
    m_process.setProcessEnvironment(environment);
    RunLauncher(m_process, QStringList{"start", m_dir.path(), qEnvironmentVariable("TESSEL_SIM"), "--address",
                                       address, "--no-discovery", "--request-log", m_dir.filePath("requests"),
                                       "--ready-file", readyFile} +
                               extraArguments);
    if (!WaitForFile(readyFile, StartWaitSlices)) {
        QFile output(m_dir.filePath("output"));
        ADD_FAILURE() << "tessel-sim did not start on " << address.toStdString() << ": "
                      << (output.open(QIODevice::ReadOnly) ? output.readAll().toStdString() : "no output");
    }
}

SimulatedBox::~SimulatedBox() {
    RunLauncher(m_process, {"stop", m_dir.path()});
    if (!WaitForFile(m_dir.filePath("stopped"), StopWaitSlices))
        ADD_FAILURE() << "tessel-sim did not stop in " << m_dir.path().toStdString();
}

} // namespace tessel::testing
