#pragma once

#include "app/form_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>

namespace tessel {

// The drive mapping window: maps one shared folder of the box as a drive letter of the PC.
class TForm5 final : public FormWindow {
    Q_OBJECT
  public:
    explicit TForm5(AppContext& context);

    void MountSetBtnClick();
    uint32_t MapNetworkDrive(const std::string& address, char letter, bool reconnect,
                             const std::string& folder, const std::string& password);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* CmbDrive;
    QComboBox* FolderCB;
    QLineEdit* FolderPassEdit;
    QCheckBox* LoginConn_CheckBox;
    QPushButton* MountSetBtn;

  protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace tessel
