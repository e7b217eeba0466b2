/*
 * Runs the simulator as a child process and reads back its request log. Both sides meet in one
 * temporary directory: the ready file there ends the constructor's wait, and the log there holds
 * one JSON object per line. The destructor stops the process before the directory is removed.
 */
#include "tests/support/simulated_box.h"

#include <QFile>
#include <QJsonDocument>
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
        // A simulator that has already exited will not write the file, so the wait ends early.
        if (m_process.state() == QProcess::NotRunning)
            break;
        // 500 rounds of 10 ms bound the wait at about five seconds.
        QThread::msleep(10);
    }
    // ADD_FAILURE is not fatal: the test is marked as failed but runs on.
    if (!QFile::exists(readyFile))
        ADD_FAILURE() << "tessel-sim did not start on " << address.toStdString();
}

SimulatedBox::~SimulatedBox() {
    m_process.terminate();
    // terminate() only asks the process to end, so after 3 s kill() forces it.
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

std::vector<QJsonObject> SimulatedBox::requests() const {
    std::vector<QJsonObject> requests;
    QFile log(m_dir.filePath("requests"));
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : log.readAll().split('\n')) {
        // The newline at the end of the log leaves an empty last piece, which is no request.
        if (!line.trimmed().isEmpty())
            requests.push_back(QJsonDocument::fromJson(line).object());
    }
    return requests;
}

int SimulatedBox::requestCount(const QString& path) const {
    int count = 0;
    for (const QJsonObject& request : requests())
        count += request.value("path").toString() == path ? 1 : 0;
    return count;
}

} // namespace tessel::testing
