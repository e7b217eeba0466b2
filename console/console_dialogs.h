#pragma once

#include "console/console_page.h"
#include "core/console/name_rules.h"
#include "gui/form_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace tessel {

// What tells apart the dialogs that check a new name: their design names and texts, the command
// they send and the page their command loop reloads.
struct NameDialogDesign {
    const char* objectName;
    const char* titleKey;
    int width;
    int height;
    // How the dialog words a refused name; its title is the title of all the dialog's messages.
    const NameWording& wording;
    unsigned reloadIndex;
};

// The small modeless dialogs of the console. The page that opens a dialog creates it once and
// only shows and hides it; the dialog acts through the console's host, and Escape closes it as
// its close box does.
class ConsoleDialog : public FormWindow {
    Q_OBJECT
  public:
    ConsoleDialog(AppContext& context, ConsoleHost& host, const char* objectName, const char* titleKey,
                  int width, int height);

  signals:
    // Hidden by its close box or after its command; the page that opened it enables its Create
    // button again.
    void closed();

  protected:
    void FormClose() override;
    ConsoleHost& m_host;
};

// Asks for one new name (a folder, an FTP account), checks it and sends the command made of it.
class NewNameDialog : public ConsoleDialog {
    Q_OBJECT
  public:
    struct Controls {
        const char* labelKey;
        const char* edit;
        const char* button;
    };
    using CommandFor = std::function<DeviceCommand(const std::string& name)>;

    NewNameDialog(AppContext& context, ConsoleHost& host, const NameDialogDesign& design,
                  const Controls& controls, CommandFor command);

    // Shows the dialog in front with the focus in its name field.
    void Open();
    void SetBtnClick();

  private:
    NameDialogDesign m_design;
    CommandFor m_command;
    QLineEdit* m_name;
};

// Renames a folder of the box: the old name as the box sent it, a new name checked as above.
class RenameFolderDialog : public ConsoleDialog {
    Q_OBJECT
  public:
    struct Controls {
        const char* oldEdit;
        const char* newEdit;
        const char* button;
        const char* commandPage;
        bool refusesSameName;
    };

    RenameFolderDialog(AppContext& context, ConsoleHost& host, const NameDialogDesign& design,
                       const Controls& controls);

    // Shows the dialog for the folder the box named with these bytes, the focus in the new name.
    void OpenFor(const std::string& folder);
    void SetBtnClick();

  private:
    NameDialogDesign m_design;
    Controls m_controls;
    std::string m_folder;
    QLineEdit* m_oldName;
    QLineEdit* m_newName;
};

// The File Server page's dialogs.
class TForm6 final : public NewNameDialog {
    Q_OBJECT
  public:
    TForm6(AppContext& context, ConsoleHost& host);
};
class TForm7 final : public RenameFolderDialog {
    Q_OBJECT
  public:
    TForm7(AppContext& context, ConsoleHost& host);
};
// Sets the password of one shared folder. "Set" works only while the dialog holds the folder it
// was opened for; a refused password leaves that folder in place.
class TForm8 final : public ConsoleDialog {
    Q_OBJECT
  public:
    TForm8(AppContext& context, ConsoleHost& host);

    // Shows the dialog for the share the box named with these bytes, the focus in the password.
    void OpenFor(const std::string& folder);
    void PublicPassBtnClick();

  private:
    void clearPasswords();

    std::string m_folder;
    QLineEdit* PublicFolderEdit;
    QLineEdit* PublicPassEdit;
    QLineEdit* VerifyPassEdit;
    QPushButton* PublicPassBtn;
};

// The FTP pages' dialogs: a new account, and folders made and renamed from the Modify FTP page.
class TForm9 final : public NewNameDialog {
    Q_OBJECT
  public:
    TForm9(AppContext& context, ConsoleHost& host);
};
class TForm10 final : public NewNameDialog {
    Q_OBJECT
  public:
    TForm10(AppContext& context, ConsoleHost& host);
};
class TForm11 final : public RenameFolderDialog {
    Q_OBJECT
  public:
    TForm11(AppContext& context, ConsoleHost& host);
};

} // namespace tessel
