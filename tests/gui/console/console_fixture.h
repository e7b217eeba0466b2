#pragma once

#include "console/Menuform.h"
#include "console/console_tab_bar.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/simulated_box.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace tessel::testing {

// The program with a simulated box on a loopback address of the test's own network namespace,
// and the console opened on it through the login window.
class ConsoleFixture : public AppFixture {
  protected:
    ConsoleFixture();

    // Starts a box at the address with a password made up for this test alone.
    void startBox(const QString& address, const QStringList& switches = {});
    // Logs in to the box through "Management" of the login window.
    void openConsole(const QString& address);
    // A new box at the address (the box of a previous case frees it first), then the console on it.
    void openConsoleOnNewBox(const QString& address, const QStringList& switches = {});
    // Clicks the tab of a page, as the user picks it.
    void chooseTab(size_t pageIndex);
    // Clicks a radio button on its round mark: only the mark and the caption take a click, and how
    // far the caption reaches depends on the face the system draws it in.
    static void clickRadio(QRadioButton* radio);

    TForm2& console() const { return form<TForm2>("Form2"); }
    ConsolePageControl* pageControl() const { return control<ConsolePageControl>("Form2", "PageControl1"); }
    QWidget& statusPage() const { return *control<QWidget>("Form2", "TabSheet1"); }
    QWidget& ipConfigPage() const { return *control<QWidget>("Form2", "TabSheet2"); }

    // Requests the box received after the first `skip` ones.
    std::vector<QJsonObject> requestsSince(size_t skip) const;
    size_t requestCount() const { return m_box->requests().size(); }

    std::unique_ptr<SimulatedBox> m_box;
    QString m_password;
};

// The first request to the CGI program among the requests; a failure when there is none, or
// when the page was not read again with accepted credentials after it.
QJsonObject CommandThenReload(const std::vector<QJsonObject>& requests, const QString& program);

// A password of letters and digits that exists only in this process and the box's environment.
QString MadeUpPassword();

} // namespace tessel::testing
