#pragma once

#include <QString>
#include <string>

namespace tessel {

// The program's 8-bit texts are UTF-8 on every system (TextCodePage).
inline QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace tessel
