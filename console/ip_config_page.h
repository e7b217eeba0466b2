#pragma once

#include "app/app_context.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace tessel {

class TForm2;

// The console's IP Config page: how the box gets its address. Applying a setting cuts the console
// off from the box at its old address, so it ends in following the box to its new static address
// or in a new search.
class IpConfigPage final : public QWidget {
    Q_OBJECT
  public:
    IpConfigPage(AppContext& context, TForm2& console, const QString& setCaption);

    void TabSheet2Show();
    void AutoIPRBClick();
    void StaticIPRBClick();
    void IPinforBtnClick();

    QRadioButton* AutoIPRB;
    QRadioButton* StaticIPRB;
    QLineEdit* IPAddressEdit;
    QLineEdit* SubMaskEdit;
    QLineEdit* GatewayEdit;
    QLineEdit* PrimaryDnsEdit;
    QLineEdit* SecondDnsEdit;
    QPushButton* IPinforBtn;

  private:
    void enableAddressEdits(bool enabled);

    AppContext& m_context;
    TForm2& m_console;
};

} // namespace tessel
