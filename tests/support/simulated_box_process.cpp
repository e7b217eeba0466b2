/*
 * Runs the simulator as a child process: the constructor starts it and waits for its ready file,
 * and the destructor stops it. Ready file and request log both lie in the object's temporary
 * directory.
 */
#include "tests/support/simulated_box.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace tessel::testing {

SimulatedBox::SimulatedBox(const QString& address, const QStringList& extraArguments,
                           const QString& password) {
    const QString readyFile = m_dir.filePath("ready");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSEL_SIM_PASSWORD", password);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(qEnvironmentVariable("TESSEL_SIM"),
                    QStringList{"--address", address, "--no-discovery", "--request-log",
                                m_dir.filePath("requests"), "--ready-file", readyFile} +
                        extraArguments);
    // Bounded wait for the simulator to bind its sockets.
    for (int i = 0; i < 500 && !QFile::exists(readyFile); ++i) {
        // A child that has already ended will not write the ready file, so the wait of up to 500
        // times 10 ms stops early.
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(10);
    }
    // Marks the test as failed without throwing, so the constructor still completes.
    if (!QFile::exists(readyFile))
        ADD_FAILURE() << "tessel-sim did not start on " << address.toStdString();
}

SimulatedBox::~SimulatedBox() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    // Collects the process after a kill.
    m_process.waitForFinished(1000);
}

} // namespace tessel::testing
