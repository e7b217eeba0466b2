#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace tessel::testing {

// A tessel-sim process serving one address for the length of a test. Widget tests run in a
// network namespace of their own (see scripts/in-netns.sh), so port 80 on loopback is theirs.
class SimulatedBox final {
  public:
    // extraArguments: fault switches and settings of tessel-sim; the password, if any, goes
    // through the environment as the simulator expects.
    explicit SimulatedBox(const QString& address, const QStringList& extraArguments = {},
                          const QString& password = {});
    ~SimulatedBox();
    SimulatedBox(const SimulatedBox&) = delete;
    SimulatedBox& operator=(const SimulatedBox&) = delete;

    // Every request the box received so far, one JSON object each.
    std::vector<QJsonObject> requests() const;
    int requestCount(const QString& path) const;

  private:
    QTemporaryDir m_dir;
    // The simulator; under Wine, which cannot follow a Linux process, its launcher
    // (tests/windows/sim_launcher.sh).
    QProcess m_process;
};

} // namespace tessel::testing
