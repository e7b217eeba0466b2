#pragma once

#include "console/console_page.h"
#include "gui/form_window.h"

namespace tessel {

// The small modeless dialogs of the console; each is created once and only shown and hidden. A
// dialog acts through the console it belongs to, and Escape closes it as its close box does.
class ConsoleDialog : public FormWindow {
    Q_OBJECT
  public:
    ConsoleDialog(AppContext& context, ConsoleHost& host, const char* objectName, const char* titleKey,
                  int width, int height);

  protected:
    ConsoleHost& m_host;
};

class TForm6 final : public ConsoleDialog {
  public:
    TForm6(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form6", "Create Folder", 240, 72) {}
};
class TForm7 final : public ConsoleDialog {
  public:
    TForm7(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form7", "SMB Rename Folder", 246, 103) {}
};
class TForm8 final : public ConsoleDialog {
  public:
    TForm8(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form8", "File Sharing Password", 246, 136) {}
};
class TForm9 final : public ConsoleDialog {
  public:
    TForm9(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form9", "FTPS Create Account", 235, 78) {}
};
class TForm10 final : public ConsoleDialog {
  public:
    TForm10(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form10", "FTPS Create Folder", 242, 72) {}
};
class TForm11 final : public ConsoleDialog {
  public:
    TForm11(AppContext& context, ConsoleHost& host)
        : ConsoleDialog(context, host, "Form11", "FTPS Rename Folder", 246, 103) {}
};

} // namespace tessel
