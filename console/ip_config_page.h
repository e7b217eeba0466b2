#pragma once

#include "console/console_page.h"
#include "gui/window_flow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tessel {

// The console's IP Config page: how the box gets its address. Applying a setting cuts the console
// off from the box at its old address, so it ends in following the box to its new static address
// or in a new search.
class IpConfigPage final : public ConsolePage {
    Q_OBJECT
  public:
    IpConfigPage(AppContext& context, ConsoleHost& host, WindowFlow& flow, const QString& setCaption);

    void load() override { TabSheet2Show(); }

    void TabSheet2Show();
    void AutoIPRBClick();
    void StaticIPRBClick();
    void IPinforBtnClick();

  private:
    void enableAddressEdits(bool enabled);

    WindowFlow& m_flow;
    QRadioButton* AutoIPRB;
    QRadioButton* StaticIPRB;
    QLineEdit* IPAddressEdit;
    QLineEdit* SubMaskEdit;
    QLineEdit* GatewayEdit;
    QLineEdit* PrimaryDnsEdit;
    QLineEdit* SecondDnsEdit;
    QPushButton* IPinforBtn;
};

} // namespace tessel
