#pragma once

#include "app/form_window.h"

#include <QLineEdit>
#include <QTabWidget>

namespace tessel {

// The management console: seven pages of the box's settings.
class TForm2 final : public FormWindow {
    Q_OBJECT
  public:
    explicit TForm2(AppContext& context);

    QTabWidget* PageControl1;
    QLineEdit* PassEdit;
    QLineEdit* VerifyEdit;

  protected:
    void FormClose() override;
};

} // namespace tessel
