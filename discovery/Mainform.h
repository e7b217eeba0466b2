#pragma once

#include "core/discovery/device_list.h"
#include "core/discovery/remembered_addresses.h"
#include "discovery/find_box_dialog.h"
#include "gui/form_window.h"
#include "gui/window_flow.h"
#include "platform/discovery_socket.h"
#include "tessel_version.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace tessel {

constexpr const char* ProgramVersion = ProjectVersion;

// The device list: the main window. Searches the LAN for boxes and opens the login for one.
class TForm1 final : public FormWindow {
    Q_OBJECT
  public:
    TForm1(AppContext& context, WindowFlow& flow, std::unique_ptr<DiscoverySocket> socket);

    void ScanBtnClick();
    void Timer1Timer();
    void IdUDPServer1UDPRead(const QByteArray& datagram, const QString& sender);
    void HDListViewClick();
    // Opens the dialog that finds a box by its address (the list's context menu, Ctrl+F).
    void FindByAddressClick();

  protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // Sends the search request to the address alone; its answer adds its row as any answer does.
    void FindBox(const std::string& address);
    // The repeats of a request already sent, at the times the search's schedule gives.
    void repeatLater(std::chrono::milliseconds searchTime, const std::function<void()>& send);
    void appendRow(const DeviceRow& row);
    void noAnswerFrom(const std::string& address);

    WindowFlow& m_flow;
    QProgressBar* ProgressBar1;
    QTableWidget* HDListView;
    QPushButton* ScanBtn;
    QTimer* Timer1;

    std::unique_ptr<DiscoverySocket> m_socket;
    DeviceList m_devices;
    FindBoxDialog* m_findDialog = nullptr;
    // Addresses asked for by the dialog whose answer has not come yet.
    std::set<std::string> m_awaitedAddresses;
    // Counts the searches, so that the repeats of one that was started again are not sent.
    unsigned m_searchNumber = 0;
};

} // namespace tessel
