/*
 * Checks the command line at two levels. The ProgramOptions tests hand word lists to
 * ReadProgramOptions and look at which alternative comes back, the options or a refusal. The
 * CommandLine tests start the built program through RunWithoutDisplay and compare its exit code
 * and its whole standard error.
 */
#include "app/program_options.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace tessel::testing {
namespace {

using Words = std::vector<std::string>;

TEST(ProgramOptions, TheProgramsAndQtsOptionsAreTaken) {
    const struct {
        Words words;
        // Empty when the words are accepted but ask for no language. In the "-platform",
        // "offscreen", "--language", "de" case the second word has to be passed over as the value
        // of the first for "de" to be found.
        std::optional<std::string> language;
    } cases[] = {
        {{}, std::nullopt},
        {{"--language", "ja"}, "ja"},
        {{"--language=pt_BR"}, "pt_BR"},
        {{"-platform", "offscreen", "--language", "de"}, "de"},
        {{"--platform", "xcb", "-style=fusion", "-reverse", "-qwindowtitle", "Tessel"}, std::nullopt},
        {{"--style", "fusion", "-stylesheet", "a.qss", "--display", ":1", "-widgetcount"}, std::nullopt},
    };
    for (const auto& [words, language] : cases) {
        const auto read = ReadProgramOptions(words);
        // The streamed std::get runs only when the assertion fails, so it does not throw on an
        // accepted line.
        ASSERT_TRUE(std::holds_alternative<ProgramOptions>(read)) << std::get<OptionsRefusal>(read).message;
        EXPECT_EQ(std::get<ProgramOptions>(read).language, language);
    }
}

// What the refusal must name: the word refused and where the options are listed.
TEST(ProgramOptions, ARefusalNamesTheWordAndTheHelp) {
    const struct {
        Words words;
        // A part of the message, not all of it. The quotes pin the whole word: '--lang=ja' must be
        // told with its value, not cut at the equals sign.
        std::string named;
    } cases[] = {
        {{"--langauge", "ja"}, "'--langauge'"},
        {{"-langauge"}, "'-langauge'"},
        {{"--lang=ja"}, "'--lang=ja'"},
        {{"-platform=offscreen"}, "'-platform=offscreen'"},
        {{"ja"}, "'ja'"},
        {{"--language"}, "--language needs a language code"},
        {{"-platform"}, "-platform needs a value"},
    };
    for (const auto& [words, named] : cases) {
        const auto read = ReadProgramOptions(words);
        ASSERT_TRUE(std::holds_alternative<OptionsRefusal>(read)) << named;
        const std::string& message = std::get<OptionsRefusal>(read).message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
        EXPECT_NE(message.find("scan-tessel --help"), std::string::npos) << message;
    }
}

// exitCode is -1 when the program did not end by itself in the normal way, which no test here
// expects.
struct ProgramRun {
    int exitCode;
    std::string standardError;
};

// The program itself without any display: a line it refuses must be told before Qt looks for one
// (Qt would end the program in its connection to the display instead).
ProgramRun RunWithoutDisplay(const QStringList& arguments, const QString& language = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tester's own display and language settings must not reach the program. The removal comes
    // before the insert below, so the language variable is set only when a test passes one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SCAN_TESSEL_LANGUAGE"})
        environment.remove(name);
    if (!language.isEmpty())
        environment.insert("SCAN_TESSEL_LANGUAGE", language);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(SCAN_TESSEL_PROGRAM, arguments);
    // Also false when the program could not be started; the limit is 20 seconds.
    EXPECT_TRUE(program.waitForFinished(20000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardError().toStdString()};
}

TEST(CommandLine, AnUnknownOptionIsRefusedOnStandardError) {
    const ProgramRun run = RunWithoutDisplay({"--langauge", "ja"});
    EXPECT_EQ(run.exitCode, 64);
    // Equality rather than a search: one more line on standard error, such as a complaint about
    // the display, fails the test.
    EXPECT_EQ(run.standardError,
              "scan-tessel: unknown option '--langauge'; 'scan-tessel --help' lists the options\n");
}

TEST(CommandLine, AnUnknownLanguageIsToldWithTheLanguagesThereAre) {
    const std::string told =
        "scan-tessel: no language 'xx'; the languages are: en de es fr it ja nl pl pt_BR zh_CN\n";
    const struct {
        QStringList arguments;
        // Goes into SCAN_TESSEL_LANGUAGE. The last case has no arguments at all, so there "xx" can
        // come only from the variable, and the same refusal is expected.
        QString variable;
    } cases[] = {{{"--language", "xx"}, {}}, {{"--language=xx"}, {}}, {{}, "xx"}};
    for (const auto& [arguments, variable] : cases) {
        const ProgramRun run = RunWithoutDisplay(arguments, variable);
        EXPECT_EQ(run.exitCode, 64) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.standardError, told) << arguments.join(' ').toStdString();
    }
}

} // namespace
} // namespace tessel::testing
