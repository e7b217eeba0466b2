/*
 * Starts the command line program as a child process against a simulated box on a loopback address
 * and judges it from outside, by its exit status and by the requests the box recorded. A check of
 * requests takes the count before a run and looks only at what came after it. The password travels
 * in the child's environment, so m_password has to be the one the box accepts at the time of the
 * run.
 */
#include "tests/gui/console/console_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tessel::testing {
namespace {

// The expected Referer values below spell this address out, so they have to change with it.
constexpr const char* BoxAddress = "127.0.0.6";
constexpr const char* FailingBoxAddress = "127.0.0.7";

class ConsoleCommandLine : public ConsoleFixture {
  protected:
    // Runs `tessel` with the box's password in its environment; the exit status.
    int runTessel(const QStringList& arguments, const QString& newPassword = {}) {
        QProcess tessel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSEL_PASSWORD", m_password);
        // Set only for the subcommand that needs it; the child otherwise gets just what the test
        // itself inherited.
        if (!newPassword.isEmpty())
            environment.insert("TESSEL_NEW_PASSWORD", newPassword);
        tessel.setProcessEnvironment(environment);
        // The child's output goes straight to the test's own, so its error text appears in the
        // test log; nothing is captured to compare.
        tessel.setProcessChannelMode(QProcess::ForwardedChannels);
        tessel.start(qEnvironmentVariable("TESSEL_CLI"), arguments);
        // False when the program could not start as well as when it runs for over 30 seconds.
        EXPECT_TRUE(tessel.waitForFinished(30000));
        // A crash becomes -1, which none of the expected statuses, 0 to 3, can match.
        return tessel.exitStatus() == QProcess::NormalExit ? tessel.exitCode() : -1;
    }
};

// The command line builds the same commands as the console's pages.
TEST_F(ConsoleCommandLine, EachSubcommandSendsTheCommandOfItsPage) {
    startBox(BoxAddress);
    // Values pass through as typed: --date 2031/02/03 becomes day0=2031, day1=02 and day2=03,
    // leading zeros kept. The query also carries fields no argument named, such as R_sntp=ENABLE.
    const struct {
        const char* name;
        QStringList arguments;
        QString program;
        QString query;
        QString referer;
    } cases[] = {
        {"names",
         {"set-names", BoxAddress, "NAS-9", "HOME"},
         "/nas.cgi",
         "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=NAS-9&group_name=HOME",
         "http://127.0.0.6/id.htm"},
        {"date, time, typed server and zone",
         {"set-time", BoxAddress, "--date", "2031/02/03", "--time", "04:05:06", "--server", "ntp.example.net",
          "--zone", "2"},
         "/man.cgi",
         "redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=2031&day1=02&day2=03&time0="
         "04"
         "&time1=05&time2=06&R_sntp=ENABLE&R_sntp_server=1&Sntp_ip=pool.ntp.org&sntp_input=ntp.example.net"
         "&sntp_timezone=2",
         "http://127.0.0.6/sys_sntp.htm"},
        {"DHCP server",
         {"set-dhcp-server", BoxAddress, "enable"},
         "/dhcps.cgi",
         "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins=&TF_ippoolmin=2"
         "&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
         "http://127.0.0.6/status.htm"},
        {"language",
         {"set-language", BoxAddress, "2"},
         "/nas.cgi",
         "redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=2",
         "http://127.0.0.6/status.htm"},
    };
    for (const auto& [name, arguments, program, query, referer] : cases) {
        SCOPED_TRACE(name);
        const size_t before = requestCount();
        EXPECT_EQ(runTessel(arguments), 0);
        const std::vector<QJsonObject> sent = requestsSince(before);
        // Captured by name: clang before 16 cannot capture a structured binding directly.
        const auto command =
            std::find_if(sent.begin(), sent.end(), [&program = program](const QJsonObject& request) {
                // Searched by path, since a subcommand may read pages before it sends its command.
                return request.value("path").toString() == program;
            });
        // Stops the whole test, because the lines below dereference the iterator.
        ASSERT_NE(command, sent.end());
        EXPECT_EQ(command->value("query").toString(), query);
        EXPECT_EQ(command->value("headers").toObject().value("Referer").toString(), referer);
        EXPECT_EQ(command->value("auth").toString(), "ok");
    }
}

// The statuses told apart here: 0 for done, 1 for a command answered with the failure page, 2 for
// refused input, 3 for no box at the address.
TEST_F(ConsoleCommandLine, ExitStatusTellsTheOutcome) {
    startBox(BoxAddress);
    const size_t before = requestCount();
    EXPECT_EQ(runTessel({"set-names", BoxAddress, "1nas", "HOME"}), 2) << "refused input";
    EXPECT_EQ(requestsSince(before).size(), 0u);
    EXPECT_EQ(runTessel({"set-language", BoxAddress, "9"}), 2) << "a language the box does not list";
    // The names refused above added no request, so this one belongs to the language run: the list
    // had to be read before 9 could be refused, and no command followed.
    EXPECT_EQ(requestsSince(before).size(), 1u) << "only the page that lists them";
    EXPECT_EQ(runTessel({"set-dhcp-server", "127.0.0.99", "enable"}), 3) << "no box";

    const QString newPassword = MadeUpPassword();
    EXPECT_EQ(runTessel({"set-password", BoxAddress}, newPassword), 0);
    // runTessel takes the password from here, so the next run proves that the box now accepts the
    // new one.
    m_password = newPassword;
    EXPECT_EQ(runTessel({"state", BoxAddress, "host_name"}), 0) << "the new password is taken";

    m_box.reset();
    startBox(FailingBoxAddress, {"--fail-commands"});
    EXPECT_EQ(runTessel({"set-names", FailingBoxAddress, "NAS-9", "HOME"}), 1)
        << "answered with the failure page";
}

} // namespace
} // namespace tessel::testing
