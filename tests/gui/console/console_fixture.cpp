/*
 * Drives the login window and the console through their widgets against a simulated box, and picks
 * out the requests that box recorded. The constructor makes one password; startBox hands it to the
 * box and openConsole types it into the login window, so the two agree. startBox has to come
 * before a login and before the request helpers, which use m_box without a check.
 */
#include "tests/gui/console/console_fixture.h"

#include "core/login_state.h"
#include "platform/qt_text.h"

#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace tessel::testing {

QString MadeUpPassword() {
    const QString alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += alphabet[QRandomGenerator::global()->bounded(int(alphabet.size()))];
    return password;
}

QJsonObject CommandThenReload(const std::vector<QJsonObject>& requests, const QString& program) {
    const auto command = std::find_if(requests.begin(), requests.end(), [&](const QJsonObject& r) {
        return r.value("path").toString() == program;
    });
    if (command == requests.end()) {
        ADD_FAILURE() << "no request to " << program.toStdString();
        return {};
    }
    // The search starts one past the command, so a read of the page made before it does not count.
    // The early return above keeps that step within the list.
    const bool reloaded = std::any_of(command + 1, requests.end(), [](const QJsonObject& r) {
        return r.value("path").toString() == "/utility_use.htm" && r.value("auth").toString() == "ok";
    });
    EXPECT_TRUE(reloaded) << "the page was not read again after " << program.toStdString();
    return *command;
}

ConsoleFixture::ConsoleFixture() : m_password(MadeUpPassword()) {
    // The PC and every box of these tests share 127.0.0.0/8, so each box is in the PC's subnet.
    m_adapters = {{.address = "127.0.0.1", .mask = "255.0.0.0"}};
}

void ConsoleFixture::startBox(const QString& address, const QStringList& switches) {
    m_box = std::make_unique<SimulatedBox>(address, switches, m_password);
}

void ConsoleFixture::openConsole(const QString& address) {
    startApp();
    Login().endpoint.address = ToText(address);
    control<QLineEdit>("Form4", "UserEdit")->setText("admin");
    control<QLineEdit>("Form4", "PassEdit")->setText(m_password);
    QTest::mouseClick(control<QPushButton>("Form4", "MenBtn"), Qt::LeftButton);
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(console().isVisible()) << "the login was not accepted";
}

void ConsoleFixture::openConsoleOnNewBox(const QString& address, const QStringList& switches) {
    // startBox builds the new box before its assignment destroys the old one, so without this
    // reset both would exist at once and compete for the address.
    m_box.reset();
    startBox(address, switches);
    openConsole(address);
}

void ConsoleFixture::chooseTab(size_t pageIndex) {
    ConsoleTabBar* tabs = pageControl()->consoleTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(pageIndex)).center());
    ASSERT_EQ(pageControl()->currentIndex(), int(pageIndex));
}

void ConsoleFixture::clickRadio(QRadioButton* radio) {
    QStyleOptionButton option;
    option.initFrom(radio);
    const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, mark.center());
}

std::vector<QJsonObject> ConsoleFixture::requestsSince(size_t skip) const {
    std::vector<QJsonObject> all = m_box->requests();
    // With skip 5 and 3 requests the start is clamped to 3, which gives an empty list instead of a
    // range beginning past the end.
    return {all.begin() + qsizetype(std::min(skip, all.size())), all.end()};
}

} // namespace tessel::testing
