#pragma once

#include "app/app_context.h"
#include "console/command_builders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace tessel {

class TForm2;
struct Refusal;

// The console's Status page: the box's identification, administrator, date and time, network and
// disk information and language, each group with its own "Set". Every value lives in the
// controls and is read anew from the box whenever the page is shown.
class StatusPage final : public QWidget {
    Q_OBJECT
  public:
    StatusPage(AppContext& context, TForm2& console, const QString& setCaption);

    void TabSheet1Show();
    void TimeSSelRBClick();
    void TimeSMakeRBClick();
    void identBtnClick();
    void adminBtnClick();
    void DatatimeBtnClick();
    void NetinfoBtnClick();
    void LangBtnClick();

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
    QPushButton* LangBtn;

  private:
    void createIdentification(const QString& setCaption);
    void createAdministration(const QString& setCaption);
    void createDateAndTime(const QString& setCaption);
    void createNetworkInformation(const QString& setCaption);
    void createDiskInformation(const QString& setCaption);
    void connectHandlers();

    void showTimeServerChoice(bool listed);
    DateTimeSettings dateTimeSettings() const;
    void tell(const Refusal& refusal) const;

    AppContext& m_context;
    TForm2& m_console;
};

} // namespace tessel
