#include "core/translation.h"
#include "platform/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Made absolute at start, before a test changes the working directory: on Windows a path such as
// "/work/fixtures" means the current drive's.
const fs::path FixtureRoot = [] {
    const char* root = std::getenv("TESSEL_FIXTURES");
    return root ? fs::absolute(root) : fs::path();
}();

fs::path Fixture(const std::string& name) {
    EXPECT_FALSE(FixtureRoot.empty()) << "TESSEL_FIXTURES is not set";
    return FixtureRoot / "language" / name;
}

struct TranslationCase {
    const char* file;
    std::string key;
    std::string expected;
    CodePage codePage = CodePage::Utf8;
};

void PrintTo(const TranslationCase& c, std::ostream* out) {
    *out << c.file << " [" << c.key << "]";
}

class TranslationFile : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationFile, LooksTheKeyUp) {
    const TranslationCase& c = GetParam();
    std::ifstream file(Fixture(c.file), std::ios::binary);
    ASSERT_TRUE(file) << Fixture(c.file);
    EXPECT_EQ(TranslateFromStream(file, c.key, c.codePage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TranslationFile,
    ::testing::Values(TranslationCase{"crlf.txt", "Connect", "Verbinden"},
                      // Line endings are removed as what they are: nothing of the value is lost.
                      TranslationCase{"lf.txt", "Connect", "Verbinden"},
                      TranslationCase{"no-final-ending.txt", "Connect", "Verbinden"},
                      // The first matching line wins even when its value is empty: the key comes back.
                      TranslationCase{"empty-value.txt", "Connect", "Connect"},
                      TranslationCase{"first-match-wins.txt", "Connect", "Erste"},
                      // "Connect" occurs in "Connection Fail", but only the text before "=" is the key.
                      TranslationCase{"longer-key-first.txt", "Connect", "Verbinden"},
                      TranslationCase{"longer-key-first.txt", "Connection Fail", "Verbindung fehlgeschlagen"},
                      // A line holding the key without "=" is passed over, not the end of the search.
                      TranslationCase{"line-without-equals.txt", "Connect", "Verbinden"},
                      TranslationCase{"lower-case-key.txt", "Connect", "Connect"},
                      // A byte-order mark does not hide the first line's key.
                      TranslationCase{"bom.txt", "Connect", "Verbinden"},
                      TranslationCase{"equals-in-value.txt", "Connect", "a=b"},
                      TranslationCase{"trailing-space-key.txt", "Scan Tessel - Version ",
                                      "Scan Tessel - Fassung "},
                      TranslationCase{"trailing-space-key.txt", "Scan Tessel", "Falsch"},
                      TranslationCase{"crlf.txt", "Missing", "Missing"},
                      TranslationCase{"empty-key.txt", "", "Leer"}, TranslationCase{"crlf.txt", "", ""},
                      // Lines are read whole, however long.
                      TranslationCase{"long-lines.txt", "Connect", std::string(5000, 'x')},
                      TranslationCase{"non-latin.txt", "Connect", "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
                      TranslationCase{"non-latin.txt", "Connect", "Caf\xe9 ??", CodePage::Windows1252},
                      // A character the code page cannot hold becomes '?', also in the key's place.
                      TranslationCase{"unrepresentable-key.txt", "Go ??", "Los", CodePage::Windows1252},
                      TranslationCase{"unrepresentable-key.txt", "Go ??", "Go ??"},
                      TranslationCase{"invalid-utf8.txt", "Connect",
                                      "A\xef\xbf\xbd"
                                      "B"}));

// TranslateText itself reads "language" in the working directory on every call.
class TranslateTextInDirectory : public ::testing::Test {
  protected:
    TranslateTextInDirectory()
        : m_previous(fs::current_path()),
          m_directory(fs::temp_directory_path() / ("translate-" + std::to_string(getpid()))) {
        fs::create_directories(m_directory);
        fs::current_path(m_directory);
        TranslationEnabled = true;
    }
    ~TranslateTextInDirectory() override {
        TranslationEnabled = false;
        fs::current_path(m_previous);
        fs::remove_all(m_directory);
    }
    void useFixture(const std::string& name) {
        fs::copy_file(Fixture(name), "language", fs::copy_options::overwrite_existing);
    }

  private:
    fs::path m_previous;
    fs::path m_directory;
};

TEST_F(TranslateTextInDirectory, ReadsTheFileAnewOnEveryCall) {
    EXPECT_EQ(TranslateText("Connect"), "Connect") << "no file";
    useFixture("crlf.txt");
    EXPECT_EQ(TranslateText("Connect"), "Verbinden");
    useFixture("first-match-wins.txt");
    EXPECT_EQ(TranslateText("Connect"), "Erste");
}

TEST_F(TranslateTextInDirectory, GivesTheKeyWhenSwitchedOffOrUnreadable) {
    useFixture("crlf.txt");
    TranslationEnabled = false;
    EXPECT_EQ(TranslateText("Connect"), "Connect");
    TranslationEnabled = true;
    fs::remove("language");
    fs::create_directory("language");
    EXPECT_EQ(TranslateText("Connect"), "Connect") << "a folder named language cannot be read";
}

// The program's folder may be named in any script: a shipped file there is read whatever the
// system's code page for file names (on Windows the ANSI one, which lacks most of these).
TEST_F(TranslateTextInDirectory, ReadsAFileInAFolderNamedInAnyScript) {
    const fs::path folder = PathFromText("\xe8\xa8\x80\xe8\xaa\x9e \xc5\x81\xc3\xb3"
                                         "d\xc5\xba");
    fs::create_directory(folder);
    fs::copy_file(Fixture("crlf.txt"), folder / "de.language");
    UseLanguageFile(PathText(fs::absolute(folder / "de.language")));
    EXPECT_EQ(TranslateText("Connect"), "Verbinden");
    UseLanguageFile(UserLanguageFile);
}

} // namespace
} // namespace tessel
