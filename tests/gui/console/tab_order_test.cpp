// Tab moves through each window's controls in the order its design gives, whatever is enabled.
#include "core/console/page_tabs.h"
#include "tests/gui/console/console_fixture.h"

#include <QStringList>

namespace tessel::testing {
namespace {

constexpr const char* BoxAddress = "127.0.0.4";

// The controls of `order` in the order Tab reaches them, starting from the first of them.
QStringList TabOrderOf(QWidget& window, const QStringList& order) {
    QWidget* first = window.findChild<QWidget*>(order.front());
    QStringList reached;
    if (!first)
        return reached;
    QWidget* widget = first;
    do {
        if (order.contains(widget->objectName()) && !reached.contains(widget->objectName()))
            reached << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return reached;
}

class TabOrder : public ConsoleFixture {};

TEST_F(TabOrder, EveryWindowTabsThroughItsControlsInTheirOrder) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    const struct {
        const char* window;
        QStringList order;
    } windows[] = {
        {"Form4", {"UserEdit", "PassEdit", "MountBtn", "MenBtn"}},
        {"Form5", {"CmbDrive", "FolderCB", "FolderPassEdit", "MountSetBtn", "LoginConn_CheckBox"}},
        {"Form6", {"FoldernameEdit", "CreateFBtn"}},
        {"Form7", {"OldFoldernameEdit", "NewFoldernameEdit", "RenameFBtn"}},
        {"Form8", {"PublicFolderEdit", "PublicPassEdit", "VerifyPassEdit", "PublicPassBtn"}},
        {"Form2",
         {"SMBFolderLB", "SMBPublicFolderLB", "MovetoPublicBtn", "MovetoSMBBtn", "ShowPublicPassBtn",
          "ShowCreateBtn", "ShowRenameBtn", "ShowDeleteBtn"}},
    };
    chooseTab(FileServerPageIndex);
    for (const auto& [name, order] : windows)
        EXPECT_EQ(TabOrderOf(window(name), order), order) << name;
}

} // namespace
} // namespace tessel::testing
