/*
 * Runs SetUpLanguage on the shipped languages and checks both the code it returns and the captions
 * TranslateText gives afterwards. The environment belongs to the whole process, so the fixture
 * clears the locale variables before a test sets its own.
 */
#include "app/language_setup.h"
#include "core/translation.h"
#include "tests/support/gui_fixture.h"

#include <QCoreApplication>
#include <cstdlib>

namespace tessel::testing {
namespace {

constexpr const char* LocaleVariableNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Each test chooses the language with the locale it sets; the variables are put back after it.
class LanguageSetup : public AppFixture {
  protected:
    LanguageSetup() {
        for (const char* name : LocaleVariableNames) {
            const char* value = std::getenv(name);
            // The value is copied before the variable is removed, since the pointer from getenv
            // need not outlive that. An unset variable is kept as nullopt, apart from one set to
            // nothing, so the destructor can restore either state.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            qunsetenv(name);
        }
        TranslationEnabled = true;
    }
    ~LanguageSetup() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, QByteArray::fromStdString(*value));
            else
                qunsetenv(name);
        }
        // The language file is switched back too, so that the one a test chose does not stay in
        // use.
        UseLanguageFile(UserLanguageFile);
    }

    static std::optional<std::string> setUp(const std::optional<std::string>& asked) {
        return SetUpLanguage(asked, TESSEL_LANGUAGES_DIR);
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(LanguageSetup, AskedForAShippedLanguageTheCaptionsAndQtsOwnTextsSpeakIt) {
    EXPECT_EQ(setUp("de_DE.UTF-8"), "de");
    EXPECT_EQ(TranslateText("Connect"), "Verbinden");
    EXPECT_EQ(TranslateText("Scan Tessel - Version "), "Scan Tessel - Version ");
    // The standard buttons of every question, from Qt's own translations.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

// The file written here would turn "Connect" into "Verbinden", so the unchanged caption shows that
// it was passed over.
TEST_F(LanguageSetup, AskedForEnglishTheUsersOwnFileIsNotRead) {
    writeLanguageFile("Connect=Verbinden\r\n");
    EXPECT_EQ(setUp("en"), "en");
    EXPECT_EQ(TranslateText("Connect"), "Connect");
}

TEST_F(LanguageSetup, ALanguageNotShippedIsRefused) {
    for (const char* asked : {"sv", "xx_YY", ""})
        EXPECT_EQ(setUp(asked), std::nullopt) << asked;
}

TEST_F(LanguageSetup, WithoutAskingTheUsersOwnFileWinsOverTheLocale) {
    writeLanguageFile("Connect=Anslut\r\n");
    qputenv("LANG", "fr_FR.UTF-8");
    // The code returned still follows the locale, while the caption below comes from the user's
    // file.
    EXPECT_EQ(setUp(std::nullopt), "fr");
    EXPECT_EQ(TranslateText("Connect"), "Anslut");
}

// In "sv:nl" the first language is not shipped, so the second is taken; with "sv_SE.UTF-8" alone
// nothing fits and English remains.
TEST_F(LanguageSetup, WithoutAskingOrAFileTheLocalePicksTheLanguage) {
    const struct {
        const char* variable;
        const char* value;
        const char* chosen;
        const char* connect;
    } cases[] = {
        {"LANG", "ja_JP.UTF-8", "ja", "接続"},
        {"LC_MESSAGES", "pt_BR.UTF-8", "pt_BR", "Conectar"},
        {"LANGUAGE", "sv:nl", "nl", "Verbinden"},
        {"LANG", "sv_SE.UTF-8", "en", "Connect"},
    };
    for (const auto& [variable, value, chosen, connect] : cases) {
        SCOPED_TRACE(value);
        qputenv(variable, value);
        EXPECT_EQ(setUp(std::nullopt), chosen);
        EXPECT_EQ(TranslateText("Connect"), connect);
        // Otherwise a row's variable, such as LANGUAGE, could decide the rows after it.
        qunsetenv(variable);
    }
}

} // namespace
} // namespace tessel::testing
