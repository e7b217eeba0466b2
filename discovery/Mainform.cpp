#include "discovery/Mainform.h"

#include "core/discovery/request_schedule.h"
#include "core/discovery/subnet.h"
#include "core/login_state.h"
#include "gui/qt_translation.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace tessel {
namespace {

constexpr int ProgressMaximum = 130;
constexpr int ProgressStep = 10;
// A box that answers at all answers within a second; a second more covers a slow LAN.
constexpr int AddressAnswerWaitMs = 2000;
// The search lasts as long as its bar runs; its request is repeated within that time.
constexpr std::chrono::milliseconds SearchTime{ProgressMaximum / ProgressStep * 1000};

struct Column {
    const char* key;
    int width;
};
constexpr Column DeviceColumns[] = {{TextKey("IP Address"), 108},
                                    {TextKey("Disk Name"), 100},
                                    {TextKey("Group Name"), 100},
                                    {TextKey("Firmware Version"), 120}};

// Reaching the list by Tab selects a row at once, so Enter opens the row that shows the focus.
bool IsTabFocus(const QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

bool IsEnterKey(const QEvent* event) {
    // The type has to be tested before the cast, since the filter passes in events of every kind.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TForm1::TForm1(AppContext& context, WindowFlow& flow, std::unique_ptr<DiscoverySocket> socket)
    : FormWindow(context, 468, 292), m_flow(flow), ProgressBar1(new QProgressBar(this)),
      HDListView(new QTableWidget(this)), ScanBtn(new QPushButton(this)), Timer1(new QTimer(this)),
      m_socket(std::move(socket)) {
    setObjectName("Form1");
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(16, 8, 433, 7);
    ProgressBar1->setRange(0, ProgressMaximum);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    HDListView->setObjectName("HDListView");
    HDListView->setGeometry(16, 23, 433, 214);
    HDListView->setColumnCount(int(std::size(DeviceColumns)));
    HDListView->setShowGrid(true);
    HDListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HDListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    HDListView->setSelectionMode(QAbstractItemView::SingleSelection);
    HDListView->setSortingEnabled(false);
    HDListView->verticalHeader()->hide();
    HDListView->verticalHeader()->setDefaultSectionSize(18);
    HDListView->horizontalHeader()->setHighlightSections(false);
    // One stop of Tab for the whole list: the arrow keys choose a row, Tab goes on to the button.
    HDListView->setTabKeyNavigation(false);
    HDListView->viewport()->installEventFilter(this);
    HDListView->installEventFilter(this);

    ScanBtn->setObjectName("ScanBtn");
    // Right-aligned with the list.
    ScanBtn->setGeometry(288, 255, 161, 33);
    setTabOrder(HDListView, ScanBtn);
    // The first thing to do in the window is a search, so Enter and Space start one at once.
    ScanBtn->setFocus();

    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);

    TranslationEnabled = true;
    Timer1->stop();
    setWindowTitle(Tr("Scan Tessel - Version ") + ProgramVersion);
    QStringList headers;
    for (size_t i = 0; i < std::size(DeviceColumns); ++i) {
        headers << Tr(DeviceColumns[i].key);
        HDListView->setColumnWidth(int(i), DeviceColumns[i].width);
    }
    HDListView->setHorizontalHeaderLabels(headers);
    // The list has no caption on screen; a screen reader needs a name for it all the same.
    HDListView->setAccessibleName(Tr("Remote Devices"));
    ScanBtn->setText(Tr("Search for Remote Devices"));

    on(ScanBtn, &QPushButton::clicked, [this] { ScanBtnClick(); });
    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    auto* findByAddress = new QAction(Tr("Find a Device by Address"), this);
    findByAddress->setObjectName("FindByAddressAction");
    findByAddress->setShortcut(QKeySequence::Find);
    findByAddress->setShortcutContext(Qt::WindowShortcut);
    addAction(findByAddress);
    HDListView->addAction(findByAddress);
    HDListView->setContextMenuPolicy(Qt::ActionsContextMenu);
    on(findByAddress, &QAction::triggered, [this] { FindByAddressClick(); });
    on(m_socket.get(), &DiscoverySocket::datagramReceived,
       [this](const QByteArray& datagram, const QString& sender) { IdUDPServer1UDPRead(datagram, sender); });
}

void TForm1::ScanBtnClick() {
    // A new search ends the repeats of the one before.
    const unsigned search = ++m_searchNumber;
    m_socket->broadcast(QByteArray::fromStdString(DiscoveryRequest()));
    repeatLater(SearchTime, [this, search] {
        if (search == m_searchNumber)
            m_socket->broadcast(QByteArray::fromStdString(DiscoveryRequest()));
    });
    HDListView->setRowCount(0);
    m_devices.clear();
    Timer1->start();
    ProgressBar1->setValue(0);
}

void TForm1::Timer1Timer() {
    // Tested before the step is added: at 120 the timer stops and the same tick fills the bar to
    // 130. The equality is reached because the maximum is a multiple of the step.
    if (ProgressBar1->maximum() == ProgressBar1->value() + ProgressStep)
        Timer1->stop();
    ProgressBar1->setValue(ProgressBar1->value() + ProgressStep);
}

void TForm1::IdUDPServer1UDPRead(const QByteArray& datagram, const QString& sender) {
    const std::string address = ToText(sender);
    if (const DeviceRow* row =
            m_devices.accept(std::string_view(datagram.constData(), size_t(datagram.size())), address))
        appendRow(*row);
    // A box asked for by its address is remembered once it answered as a box (listed now or before).
    if (m_awaitedAddresses.contains(address) && m_devices.isListed(address)) {
        m_awaitedAddresses.erase(address);
        m_context.services.rememberedAddresses.remember(address);
        m_findDialog->AnsweredFrom(address);
    }
}

void TForm1::FindByAddressClick() {
    // The dialog is created once and reused, so its signal is connected once and a request starts
    // a single search. The addresses are loaded at every opening, which brings in those remembered
    // since the last one.
    if (!m_findDialog) {
        m_findDialog = new FindBoxDialog(m_context, this);
        on(m_findDialog, &FindBoxDialog::findRequested,
           [this](const std::string& address) { FindBox(address); });
    }
    m_findDialog->OpenWith(m_context.services.rememberedAddresses.load());
}

void TForm1::FindBox(const std::string& address) {
    m_awaitedAddresses.insert(address);
    m_socket->sendTo(QByteArray::fromStdString(DiscoveryRequest()), ToQString(address));
    // Only until the box answered: more requests would bring only more answers.
    repeatLater(std::chrono::milliseconds(AddressAnswerWaitMs), [this, address] {
        if (m_awaitedAddresses.contains(address))
            m_socket->sendTo(QByteArray::fromStdString(DiscoveryRequest()), ToQString(address));
    });
    QTimer::singleShot(AddressAnswerWaitMs, this,
                       m_context.guard.wrap([this, address] { noAnswerFrom(address); }));
}

void TForm1::repeatLater(std::chrono::milliseconds searchTime, const std::function<void()>& send) {
    const std::vector<std::chrono::milliseconds> times = RequestSendTimes(searchTime);
    for (auto at = std::next(times.begin()); at != times.end(); ++at)
        QTimer::singleShot(*at, this, m_context.guard.wrap(send));
}

void TForm1::noAnswerFrom(const std::string& address) {
    if (m_awaitedAddresses.erase(address) > 0)
        m_findDialog->NoAnswerFrom(address);
}

void TForm1::appendRow(const DeviceRow& row) {
    const int index = HDListView->rowCount();
    HDListView->insertRow(index);
    // The order must match DeviceColumns, and the address must stay in column 0, where
    // HDListViewClick reads it.
    const std::string* texts[] = {&row.address, &row.fields.diskName, &row.fields.groupName,
                                  &row.fields.firmwareVersion};
    for (int column = 0; column < int(std::size(texts)); ++column)
        HDListView->setItem(index, column, new QTableWidgetItem(ToQString(*texts[column])));
}

void TForm1::HDListViewClick() {
    const QList<QTableWidgetItem*> selected = HDListView->selectedItems();
    if (selected.isEmpty())
        return;
    const std::string address = ToText(HDListView->item(selected.first()->row(), 0)->text());
    Login().CurrentDeviceAddress = address;
    m_flow.showLoginForChosenBox();
    hide();
    if (!CheckSubNet(address, m_context.services.adapters()))
        m_context.message("Subnet differ, Connection fail", "Search for Remote Devices",
                          MessageIcon::Information);
}

// The focus is drawn from the moment the window is active, not only after a first Tab, so the
// user sees where Enter and Space go. Qt clears the mark as it activates the window; it is set
// again after that.
bool TForm1::event(QEvent* event) {
    const bool handled = FormWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        setAttribute(Qt::WA_KeyboardFocusChange);
    return handled;
}

void TForm1::FormClose() {
    m_flow.endProgram(0);
}

// Any click of the left button in the list counts, also on empty space, where it clears the
// selection first as a report list does; Enter opens the selected row.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HDListView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (!HDListView->indexAt(mouse->position().toPoint()).isValid())
                HDListView->clearSelection();
            m_context.guard.run([this] { HDListViewClick(); });
        }
    } else if (watched == HDListView && IsEnterKey(event)) {
        m_context.guard.run([this] { HDListViewClick(); });
        return true;
    } else if (watched == HDListView && IsTabFocus(event) && HDListView->selectedItems().isEmpty() &&
               HDListView->rowCount() > 0) {
        HDListView->selectRow(std::max(HDListView->currentRow(), 0));
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace tessel
