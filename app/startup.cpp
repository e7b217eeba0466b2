#include "app/startup.h"

#include "access/Logindisk.h"
#include "access/Mountform.h"
#include "console/Menuform.h"
#include "console/console_dialogs.h"
#include "discovery/Mainform.h"

#include <QApplication>

namespace tessel {
namespace {

// The windows are laid out in pixels for a small sans-serif face, as on the boxes' own setup CDs.
void UseCompactFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
}

template <typename Form, typename... Args>
Form* Create(std::vector<std::unique_ptr<QWidget>>& windows, Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    Form* raw = form.get();
    windows.push_back(std::move(form));
    return raw;
}

} // namespace

ScanTesselApp::ScanTesselApp(PlatformServices services, std::unique_ptr<DiscoverySocket> socket)
    : m_context(std::move(services)) {
    UseCompactFont();
    Forms& forms = m_context.forms;
    // The device list comes first: it switches translation on for every window after it.
    forms.Form1 = Create<TForm1>(m_windows, m_context, std::move(socket));
    forms.Form2 = Create<TForm2>(m_windows, m_context);
    forms.Form4 = Create<TForm4>(m_windows, m_context);
    forms.Form5 = Create<TForm5>(m_windows, m_context);
    forms.Form6 = Create<TForm6>(m_windows, m_context);
    forms.Form7 = Create<TForm7>(m_windows, m_context);
    forms.Form8 = Create<TForm8>(m_windows, m_context);
    forms.Form9 = Create<TForm9>(m_windows, m_context);
    forms.Form10 = Create<TForm10>(m_windows, m_context);
    forms.Form11 = Create<TForm11>(m_windows, m_context);
}

void ScanTesselApp::start() {
    m_context.forms.Form1->show();
}

ScanTesselApp::~ScanTesselApp() {
    // Windows point at each other; destroy them in reverse order of creation.
    while (!m_windows.empty())
        m_windows.pop_back();
}

} // namespace tessel
