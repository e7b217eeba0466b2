#pragma once

#include "gui/form_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

namespace tessel {

// Asks for the address of a box that a search cannot reach (behind a router, on a LAN without
// broadcasts). The addresses found this way before are offered in the list; "Find" hands the
// typed address on, once it is a dotted IPv4 address.
class FindBoxDialog final : public FormWindow {
    Q_OBJECT
  public:
    explicit FindBoxDialog(AppContext& context, QWidget* parent);

    // Shows the dialog with the remembered addresses offered, the latest typed in.
    void OpenWith(const std::vector<std::string>& rememberedAddresses);
    void FindBtnClick();

  signals:
    void findRequested(const std::string& address);

  private:
    QLabel* AddressLabel;
    QComboBox* AddressCombo;
    QPushButton* FindBtn;
    QPushButton* CancelBtn;
};

} // namespace tessel
