#include "gui/field_caption.h"

#include "gui/qt_translation.h"

#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <optional>

namespace tessel {
namespace {

// Captions that every language file translates; their letters tell the language's script.
constexpr const char* SampleKeys[] = {TextKey("Management"),  TextKey("Status"),       TextKey("Maintenance"),
                                      TextKey("File Server"), TextKey("Disk Utility"), TextKey("Connect")};

// Kana only Japanese writes; Han alone is taken for Chinese.
std::optional<QFontDatabase::WritingSystem> EastAsianScript(const QString& text) {
    bool han = false;
    bool hangul = false;
    for (const char32_t letter : text.toUcs4()) {
        const QChar::Script script = QChar::script(letter);
        if (script == QChar::Script_Hiragana || script == QChar::Script_Katakana)
            return QFontDatabase::Japanese;
        han = han || script == QChar::Script_Han;
        hangul = hangul || script == QChar::Script_Hangul;
    }
    if (hangul)
        return QFontDatabase::Korean;
    if (han)
        return QFontDatabase::SimplifiedChinese;
    return std::nullopt;
}

// The faces that Windows and the Linux desktops make for a script's user interfaces, best first.
QStringList UserInterfaceFaces(QFontDatabase::WritingSystem script) {
    switch (script) {
    case QFontDatabase::Japanese:
        return {"Yu Gothic UI", "Meiryo UI",   "MS UI Gothic", "Noto Sans CJK JP", "Source Han Sans JP",
                "IPAPGothic",   "IPAexGothic", "VL PGothic",   "TakaoPGothic"};
    case QFontDatabase::SimplifiedChinese:
        return {"Microsoft YaHei UI", "Microsoft YaHei",     "Noto Sans CJK SC",
                "Source Han Sans SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
    default:
        return {};
    }
}

// A face with the script's letters and Latin ones, proportional: one of the user interface faces
// when the system has one, else the first other such face it has.
std::optional<QString> FaceFor(QFontDatabase::WritingSystem script) {
    const QStringList available = QFontDatabase::families(script);
    const auto fits = [&available](const QString& family) {
        return available.contains(family) &&
               QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin) &&
               !QFontDatabase::isFixedPitch(family) && !family.contains("Mono");
    };
    for (const QString& family : UserInterfaceFaces(script)) {
        if (fits(family))
            return family;
    }
    for (const QString& family : available) {
        if (fits(family))
            return family;
    }
    return std::nullopt;
}

} // namespace

void NameByCaption(QLabel* caption, std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields)
        field->setAccessibleName(caption->text());
    if (fields.size() > 0)
        caption->setBuddy(*fields.begin());
}

void UseCaptionFont() {
    // The program's face, as the application had it before the first choice here.
    static const QString ProgramFace = QApplication::font().family();
    QString captions;
    for (const char* key : SampleKeys)
        captions += Tr(key);
    std::optional<QString> face;
    if (const std::optional<QFontDatabase::WritingSystem> script = EastAsianScript(captions))
        face = FaceFor(*script);
    QFont font = QApplication::font();
    font.setFamilies({face.value_or(ProgramFace)});
    if (font != QApplication::font())
        QApplication::setFont(font);
}

bool IsEastAsianCaptionFace(const QFont& font) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(font.family());
    return std::ranges::any_of(systems, [](QFontDatabase::WritingSystem system) {
        return system == QFontDatabase::Japanese || system == QFontDatabase::SimplifiedChinese ||
               system == QFontDatabase::TraditionalChinese || system == QFontDatabase::Korean;
    });
}

} // namespace tessel
