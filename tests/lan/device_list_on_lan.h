#pragma once

#include "app/startup.h"
#include "discovery/Mainform.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/lan_program.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessel::testing {

// The whole program on a test LAN's PC, its device list shown, driven as a user does.
class DeviceListOnLan : public ::testing::Test {
  protected:
    using Row = std::vector<std::string>;

    // Starts the program; call it once the test has made sure it runs inside the sandbox LAN,
    // since the search broadcasts.
    void startProgram() {
        m_app = StartProgramOnLan(m_messages, m_drives);
        list().show();
    }

    TForm1& list() { return ProgramWindowOf<TForm1>("Form1"); }
    QTableWidget* listView() { return ControlOf<QTableWidget>(list(), "HDListView"); }

    // The texts after the address, by address.
    std::map<std::string, Row> rowsByAddress() {
        std::map<std::string, Row> rows;
        QTableWidget& view = *listView();
        for (int row = 0; row < view.rowCount(); ++row) {
            Row texts;
            for (int column = 1; column < view.columnCount(); ++column)
                texts.push_back(view.item(row, column)->text().toStdString());
            rows[view.item(row, 0)->text().toStdString()] = texts;
        }
        return rows;
    }

    // Searches and waits, bounded, for `count` rows; then a little longer, so that an unwanted
    // further row has time to show up too. False when the rows did not all come.
    bool searchAndWaitForRows(int count) {
        QTest::mouseClick(ControlOf<QPushButton>(list(), "ScanBtn"), Qt::LeftButton);
        const bool came = QTest::qWaitFor([this, count] { return listView()->rowCount() >= count; }, 5000);
        QTest::qWait(500);
        return came;
    }

    void clickRowOf(const std::string& address) {
        QTableWidget& view = *listView();
        for (int row = 0; row < view.rowCount(); ++row) {
            if (view.item(row, 0)->text().toStdString() == address) {
                QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                                  view.visualItemRect(view.item(row, 1)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row for " << address;
    }

    void backToTheList() {
        ProgramWindow("Form4").hide();
        list().show();
        m_messages.clear();
    }

    RecordingMessageBox m_messages;
    FakeNetworkDrives m_drives;
    std::unique_ptr<ScanTesselApp> m_app;
};

} // namespace tessel::testing
