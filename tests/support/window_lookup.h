#pragma once

#include <QApplication>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace tessel::testing {

// A window of the program by its object name ("Form4"); the windows are the program's top-level
// widgets.
inline QWidget& ProgramWindow(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName)
            return *widget;
    }
    throw std::runtime_error(std::string("no window named ") + objectName);
}

// The window itself, as its own class, for calling its handlers.
template <typename Window> Window& ProgramWindowOf(const char* objectName) {
    auto* window = qobject_cast<Window*>(&ProgramWindow(objectName));
    if (!window)
        throw std::runtime_error(std::string("window of another class: ") + objectName);
    return *window;
}

// A control of a window by its design name.
template <typename Control> Control* ControlOf(const QObject& window, const char* name) {
    auto* control = window.findChild<Control*>(name);
    if (!control)
        throw std::runtime_error(std::string("no control named ") + name + " in " +
                                 window.objectName().toStdString());
    return control;
}

} // namespace tessel::testing
