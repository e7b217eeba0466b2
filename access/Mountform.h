#pragma once

#include "app/form_window.h"

#include <QComboBox>

namespace tessel {

// The drive mapping window: maps one shared folder of the box as a drive.
class TForm5 final : public FormWindow {
    Q_OBJECT
  public:
    explicit TForm5(AppContext& context);

    QComboBox* FolderCB;

  protected:
    void FormClose() override;
};

} // namespace tessel
