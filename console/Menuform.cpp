#include "console/Menuform.h"

#include "access/Logindisk.h"
#include "app/login_state.h"
#include "app/qt_translation.h"

namespace tessel {
namespace {

constexpr const char* PageCaptions[] = {"Status",     "IP Config",  "Maintenance", "File Server",
                                        "FTP Server", "Modify FTP", "Disk Utility"};

} // namespace

TForm2::TForm2(AppContext& context)
    : FormWindow(context, 587, 552), PageControl1(new QTabWidget(this)), PassEdit(new QLineEdit(this)),
      VerifyEdit(new QLineEdit(this)) {
    setObjectName("Form2");
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(8, 8, 569, 537);
    for (int index = 0; index < int(std::size(PageCaptions)); ++index) {
        auto* page = new QWidget;
        page->setObjectName(QString("TabSheet%1").arg(index + 1));
        PageControl1->addTab(page, Tr(PageCaptions[index]));
    }
    PassEdit->setObjectName("PassEdit");
    PassEdit->setEchoMode(QLineEdit::Password);
    PassEdit->hide();
    VerifyEdit->setObjectName("VerifyEdit");
    VerifyEdit->setEchoMode(QLineEdit::Password);
    VerifyEdit->hide();
}

void TForm2::FormClose() {
    hide();
    m_context.forms.Form4->showAndRaise();
}

} // namespace tessel
