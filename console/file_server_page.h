#pragma once

#include "console/console_dialogs.h"
#include "console/console_page.h"
#include "console/transfer_lists.h"

#include <QPushButton>
#include <memory>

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
    std::unique_ptr<TForm6> m_createDialog;
    std::unique_ptr<TForm7> m_renameDialog;
    std::unique_ptr<TForm8> m_passwordDialog;
};

} // namespace tessel
