#pragma once

#include "gui/form_window.h"
#include "gui/window_flow.h"
#include "platform/network_drive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

// The drive mapping window: maps one shared folder of the box as a drive letter of the PC.
class TForm5 final : public FormWindow {
    Q_OBJECT
  public:
    TForm5(AppContext& context, WindowFlow& flow);

    // Fills the folder list with the box's shared folders, none of them chosen yet.
    void ShowSharedFolders(const std::vector<std::string>& folders);
    void MountSetBtnClick();
    uint32_t MapNetworkDrive(const std::string& address, char letter, bool reconnect,
                             const std::string& folder, const std::string& password);

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    // The free drive letters, the highest one chosen.
    void fillDriveLetters();
    // While a mapping waits, the room beside "Set" says which share it connects: the
    // greyed controls and the busy cursor alone are easy to miss.
    void showMappingUnderWay(const DriveConnection& connection);

    WindowFlow& m_flow;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* CmbDrive;
    QComboBox* FolderCB;
    QLineEdit* FolderPassEdit;
    QCheckBox* LoginConn_CheckBox;
    QPushButton* MountSetBtn;
    QLabel* MountWaitLabel;
};

} // namespace tessel
