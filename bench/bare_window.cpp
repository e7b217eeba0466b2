// The yardstick of the start-up benchmark: a Qt program that shows one empty window and nothing
// else, built with the same compiler flags and Qt as scan-tessel.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare Qt window");
    window.resize(468, 292);
    window.show();
    return QApplication::exec();
}
