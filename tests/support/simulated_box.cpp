/*
 * Reads back the simulator's request log, which holds one JSON object per line, so tests can check
 * what reached the box.
 */
#include "tests/support/simulated_box.h"

#include <QFile>
#include <QJsonDocument>

namespace tessel::testing {

std::vector<QJsonObject> SimulatedBox::requests() const {
    std::vector<QJsonObject> requests;
    QFile log(m_dir.filePath("requests"));
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : log.readAll().split('\n')) {
        // A log that ends in a newline splits into a last empty piece, which must not count as a
        // request.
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
