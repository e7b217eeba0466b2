#pragma once

#include "console/console_page.h"
#include "core/console/command_builders.h"
#include "gui/window_flow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

namespace tessel {

struct Refusal;

// The console's Status page: the box's identification, administrator, date and time, network and
// disk information and language, each group with its own "Set". Every value lives in the
// controls and is read anew from the box whenever the page is shown.
class StatusPage final : public ConsolePage {
    Q_OBJECT
  public:
    StatusPage(AppContext& context, ConsoleHost& host, WindowFlow& flow, const QString& setCaption);

    void load() override { TabSheet1Show(); }
    void consoleOpened() override;

    void TabSheet1Show();
    void TimeSSelRBClick();
    void TimeSMakeRBClick();
    void identBtnClick();
    void adminBtnClick();
    void DatatimeBtnClick();
    void NetinfoBtnClick();
    void LangBtnClick();

  private:
    void createIdentification(const QString& setCaption);
    void createAdministration(const QString& setCaption);
    void createDateAndTime(const QString& setCaption);
    void createNetworkInformation(const QString& setCaption);
    void createDiskInformation(const QString& setCaption);
    void connectHandlers();

    void showTimeServerChoice(bool listed);
    DateTimeSettings dateTimeSettings() const;

    WindowFlow& m_flow;
    QLineEdit* HostEdit;
    QLineEdit* GroupEdit;
    QPushButton* identBtn;

    QLineEdit* AdminEdit;
    QLineEdit* PassEdit;
    QLineEdit* VerifyEdit;
    QPushButton* adminBtn;

    QLabel* CurrenttimeLB;
    QLineEdit* YearEdit;
    QLineEdit* MonthEdit;
    QLineEdit* DataEdit;
    QLineEdit* HourEdit;
    QLineEdit* MinuteEdit;
    QLineEdit* SecondEdit;
    QRadioButton* SntpAutoRB;
    QRadioButton* SntpDisRB;
    QRadioButton* TimeSSelRB;
    QRadioButton* TimeSMakeRB;
    QComboBox* TimeSSelCB;
    QLineEdit* MantimeSEdit;
    QComboBox* TimezoneCB;
    // The zone as the box last sent it, sent back when the list shows none of its entries.
    std::string m_boxZone;
    QPushButton* DatatimeBtn;

    QLabel* IPAddressLB;
    QLabel* MSCAddrLB;
    QRadioButton* DhcpsERB;
    QRadioButton* DhcpsDRB;
    QPushButton* NetinfoBtn;

    QLabel* DiskidLB;
    QLabel* FirmverLB;
    QLabel* FreesizeLB;
    QLabel* TotalsizeLB;
    QComboBox* LangCB;
    // The language as the box last sent it, sent back when the list shows none of its entries.
    std::string m_boxLanguage;
    QPushButton* LangBtn;
};

} // namespace tessel
