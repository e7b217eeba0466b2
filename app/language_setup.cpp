#include "app/language_setup.h"

#include "core/language_choice.h"
#include "core/translation.h"
#include "platform/display_languages.h"
#include "platform/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

namespace tessel {
namespace {

constexpr const char* LanguageFileSuffix = ".language";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, since a std::string must not be built from a null
    // pointer.
    return value ? value : "";
}

// Windows sets none of the locale variables: there the display languages of the user's settings
// speak for the desktop.
LocaleVariables DesktopLocale() {
    LocaleVariables locale{Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
                           Variable("LANG")};
    if (locale.language.empty() && locale.lcAll.empty() && locale.lcMessages.empty() && locale.lang.empty()) {
        for (const std::string& language : SystemDisplayLanguages())
            locale.language += (locale.language.empty() ? "" : ":") + language;
    }
    return locale;
}

void InstallQtTranslations(const std::string& code) {
    if (code == English)
        return;
    // Installing a translator does not hand over its ownership, so the application is made its
    // parent and keeps it alive. If the load fails, Qt's texts stay in English.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_" + ToQString(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

QString ShippedLanguageFolder() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = programFolder.filePath("../share/scan-tessel/languages");
    return QFileInfo(installed).isDir() ? installed : programFolder.filePath("languages");
}

std::vector<std::string> ShippedLanguages(const QString& folder) {
    std::vector<std::string> codes;
    const QStringList files =
        QDir(folder).entryList({QString("*") + LanguageFileSuffix}, QDir::Files | QDir::Readable, QDir::Name);
    // Cuts the suffix off by its length: "de.language" loses the 9 characters of ".language" and
    // leaves "de".
    for (const QString& file : files)
        codes.push_back(ToText(file.chopped(int(std::char_traits<char>::length(LanguageFileSuffix)))));
    return codes;
}

std::optional<std::string> SetUpLanguage(const std::optional<std::string>& asked, const QString& folder) {
    const std::vector<std::string> shipped = ShippedLanguages(folder);
    const auto shippedFile = [&folder](const std::string& code) {
        return code == English ? std::string()
                               : ToText(QDir(folder).filePath(ToQString(code) + LanguageFileSuffix));
    };
    std::string code;
    if (asked) {
        const std::optional<std::string> found = ShippedLanguageFor(*asked, shipped);
        if (!found)
            return std::nullopt;
        code = *found;
        UseLanguageFile(shippedFile(code));
    } else {
        code = LocaleLanguage(DesktopLocale(), shipped);
        // The user's own file wins over the locale; Qt's texts still follow the locale.
        UseLanguageFile(QFileInfo::exists(UserLanguageFile) ? UserLanguageFile : shippedFile(code));
    }
    InstallQtTranslations(code);
    return code;
}

} // namespace tessel
