#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace tessel {

// The console's File Server page: the box's folders and which of them are shared.
class FileServerPage final : public QWidget {
    Q_OBJECT
  public:
    FileServerPage();

    QListWidget* SMBFolderLB;
    QListWidget* SMBPublicFolderLB;
    QPushButton* MovetoPublicBtn;
    QPushButton* MovetoSMBBtn;
    QPushButton* ShowCreateBtn;
    QPushButton* ShowRenameBtn;
    QPushButton* ShowDeleteBtn;
    QPushButton* ShowPublicPassBtn;
};

} // namespace tessel
