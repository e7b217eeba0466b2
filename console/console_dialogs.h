#pragma once

#include "app/form_window.h"

namespace tessel {

// The small modeless dialogs of the console; each is created once and only shown and hidden.
class ConsoleDialog : public FormWindow {
    Q_OBJECT
  public:
    ConsoleDialog(AppContext& context, const char* objectName, const char* titleKey, int width, int height);
};

class TForm6 final : public ConsoleDialog {
  public:
    explicit TForm6(AppContext& context) : ConsoleDialog(context, "Form6", "Create Folder", 240, 72) {}
};
class TForm7 final : public ConsoleDialog {
  public:
    explicit TForm7(AppContext& context) : ConsoleDialog(context, "Form7", "SMB Rename Folder", 246, 103) {}
};
class TForm8 final : public ConsoleDialog {
  public:
    explicit TForm8(AppContext& context)
        : ConsoleDialog(context, "Form8", "File Sharing Password", 246, 136) {}
};
class TForm9 final : public ConsoleDialog {
  public:
    explicit TForm9(AppContext& context) : ConsoleDialog(context, "Form9", "FTPS Create Account", 235, 78) {}
};
class TForm10 final : public ConsoleDialog {
  public:
    explicit TForm10(AppContext& context) : ConsoleDialog(context, "Form10", "FTPS Create Folder", 242, 72) {}
};
class TForm11 final : public ConsoleDialog {
  public:
    explicit TForm11(AppContext& context)
        : ConsoleDialog(context, "Form11", "FTPS Rename Folder", 246, 103) {}
};

} // namespace tessel
