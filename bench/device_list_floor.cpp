// The floor of Qt for the start-up benchmark: the device list window's controls with their texts
// (the progress bar, the table with its four columns, the button) laid out as scan-tessel lays
// them out, and nothing else: no translation, no socket, no other window. scan-tessel cannot start
// faster than this; how close it comes is what the benchmark tells.

#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

struct Column {
    const char* caption;
    int width;
};
constexpr Column Columns[] = {
    {"IP Address", 88}, {"Disk Name", 110}, {"Group Name", 110}, {"Firmware Version", 120}};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowTitle("Scan Tessel - Version 1.7.2");
    window.setFixedSize(468, 292);
    auto* progress = new QProgressBar(&window);
    progress->setGeometry(16, 8, 433, 7);
    progress->setTextVisible(false);
    auto* table = new QTableWidget(&window);
    table->setGeometry(16, 23, 433, 214);
    table->setColumnCount(int(std::size(Columns)));
    table->verticalHeader()->hide();
    QStringList captions;
    for (size_t i = 0; i < std::size(Columns); ++i) {
        captions << Columns[i].caption;
        table->setColumnWidth(int(i), Columns[i].width);
    }
    table->setHorizontalHeaderLabels(captions);
    auto* search = new QPushButton("Search for Remote Devices", &window);
    search->setGeometry(296, 255, 161, 33);
    window.show();
    return QApplication::exec();
}
