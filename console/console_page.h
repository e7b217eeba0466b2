#pragma once

#include "gui/app_context.h"
#include "gui/window_flow.h"
#include "net/box_state.h"
#include "net/command_sender.h"

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// What the console does for its pages and dialogs. Message texts and titles are the English
// keys; the console translates them.
class ConsoleHost {
  public:
    virtual ~ConsoleHost() = default;
    // The box's state page; "Connection Fail" is told and nothing given when it cannot be read.
    virtual std::optional<BoxState> readState() = 0;
    // Sends a command to the box being worked on as often as it asks, at most its tries; each
    // time the box took it, the active page is loaded again.
    virtual CommandOutcome send(const DeviceCommand& command) = 0;
    // The command loop of the folder and FTP pages and their dialogs: the command is sent as
    // above; when the box asked for it again every time, the page at reloadIndex is loaded once
    // so that it shows what the box has now.
    CommandOutcome sendOrReload(const DeviceCommand& command, unsigned reloadIndex);
    virtual void reloadActivePage() = 0;
    virtual void reloadPage(unsigned pageIndex) = 0;
    // The Modify FTP tab comes and goes; showPage makes a page the active one, which loads it.
    virtual void setPageTabVisible(unsigned pageIndex, bool visible) = 0;
    virtual void showPage(unsigned pageIndex) = 0;
    virtual MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) = 0;
    virtual void setConsoleEnabled(bool enabled) = 0;
};

// One page of the console. The console keeps its pages in a list indexed like its tabs and
// treats them all alike: it loads a page whenever the page becomes visible and tells every page
// when the console is opened after a login.
class ConsolePage : public QWidget {
    Q_OBJECT
  public:
    ConsolePage(AppContext& context, ConsoleHost& host, const char* objectName);

    // The page's loader: fills the page from the box's state.
    virtual void load() = 0;
    // The console was opened after a login; what the previous user typed is forgotten.
    virtual void consoleOpened() {}
    // The console became visible; a wait left from an earlier showing ends.
    virtual void consoleShown() {}
    // The console was closed or left; what runs in the background stops.
    virtual void consoleClosed() {}
    // One of the console's dialogs was closed, by its close box or after its command.
    virtual void dialogClosed(ConsoleDialogKind) {}
    // Runs once the page is the one shown. Qt gives the focus to the page's last focused control or
    // to the first one that takes it; when that is a destructive button, Space would start its
    // action at once, so the page's first control takes the focus instead.
    void settleFocus();

  protected:
    // The control that takes the focus when the page is shown, and the buttons that start an
    // action losing data or settings, which never take it then.
    void setFocusRules(QWidget* firstFocus, std::initializer_list<QWidget*> destructive);

    // Connects a control's signal to a handler of this page through the handler guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, m_context.guard.wrap(std::move(handler)));
    }

    AppContext& m_context;
    ConsoleHost& m_host;

  private:
    QWidget* m_firstFocus = nullptr;
    std::vector<QWidget*> m_destructive;
};

// A page with no loader of its own yet: its layout only.
class StaticConsolePage : public ConsolePage {
    Q_OBJECT
  public:
    using ConsolePage::ConsolePage;
    void load() override {}
};

} // namespace tessel
