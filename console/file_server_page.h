#pragma once

#include "console/console_page.h"
#include "console/transfer_lists.h"

#include <QPushButton>

namespace tessel {

// The console's File Server page: the box's folders and which of them are shared.
class FileServerPage final : public StaticConsolePage {
    Q_OBJECT
  public:
    FileServerPage(AppContext& context, ConsoleHost& host);

  private:
    TransferLists* m_folders;
    QPushButton* ShowCreateBtn;
    QPushButton* ShowRenameBtn;
    QPushButton* ShowDeleteBtn;
    QPushButton* ShowPublicPassBtn;
};

} // namespace tessel
