#include "access/Mountform.h"

#include "access/Logindisk.h"
#include "app/qt_translation.h"

namespace tessel {

TForm5::TForm5(AppContext& context) : FormWindow(context, 241, 175), FolderCB(new QComboBox(this)) {
    setObjectName("Form5");
    FolderCB->setObjectName("FolderCB");
    FolderCB->setGeometry(120, 40, 113, 24);
    setWindowTitle(Tr("Connect Disk"));
}

void TForm5::FormClose() {
    hide();
    m_context.forms.Form4->showAndRaise();
}

} // namespace tessel
