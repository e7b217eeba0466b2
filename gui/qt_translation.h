#pragma once

#include "core/translation.h"
#include "platform/qt_text.h"

#include <QString>

namespace tessel {

// TranslateText for a widget caption.
inline QString Tr(const std::string& key) {
    return ToQString(TranslateText(key));
}

} // namespace tessel
