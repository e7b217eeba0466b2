/*
 * Checks that text sent by a box comes back out of the JSON writers as parseable JSON, with a
 * U+FFFD for each byte that is no part of valid UTF-8. One table of sent and expected texts goes
 * through three ways in: a plain object, the entries of a state page, and a list inside one entry.
 * Device rows have a short test of their own.
 */
#include "cli/json_text.h"
#include "cli/state_listing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessel::cli {
namespace {

// What a box may send in a text, and the text the JSON gives back.
struct BoxText {
    const char* name;
    std::string sent;
    std::string parsed;
};

// U+FFFD in UTF-8. It must stay above the table, whose initializers read it at start-up in the
// order of definition.
const std::string Fffd = "\xEF\xBF\xBD";

// Replacement goes byte by byte, not once per broken sequence: the cut-off E2 82 gives two marks
// and the surrogate ED A0 80 three. Control characters, NUL included, are valid and come back
// unchanged.
const BoxText BoxTexts[] = {
    {"plain", "NAS-1", "NAS-1"},
    {"valid UTF-8 stays", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"Windows-1252 letters", "Caf\xE9 M\xFCller", "Caf" + Fffd + " M" + Fffd + "ller"},
    {"a byte per replacement", "\xE9\x80", Fffd + Fffd},
    {"cut-off sequence at the end", "ok\xE2\x82", "ok" + Fffd + Fffd},
    {"lone continuation bytes", "\x80\xBF", Fffd + Fffd},
    {"overlong slash", "\xC0\xAF", Fffd + Fffd},
    {"surrogate half", "\xED\xA0\x80", Fffd + Fffd + Fffd},
    {"above U+10FFFF", "\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},
    {"control characters", std::string("a\x01\x1F\x7F\tb\r\n", 8) + std::string(1, '\0') + "z",
     std::string("a\x01\x1F\x7F\tb\r\n", 8) + std::string(1, '\0') + "z"},
    {"quotes and backslashes", "say \"hi\" \\ bye", "say \"hi\" \\ bye"},
};

TEST(JsonText, EveryBoxTextParsesBackAsItsValidPart) {
    for (const BoxText& text : BoxTexts) {
        SCOPED_TRACE(text.name);
        // The text stands once as a value and once as a key, so keys have to be repaired as values
        // are.
        const std::string json = JsonObject({{"host_name", text.sent}, {text.sent, "key"}});
        // Without exceptions a failed parse gives a discarded value, so the assertion can show the
        // JSON.
        const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << json;
        EXPECT_EQ(parsed.at("host_name").get<std::string>(), text.parsed);
        EXPECT_EQ(parsed.at(text.parsed).get<std::string>(), "key");
    }
}

TEST(JsonText, StatePageWithBrokenBytesGivesOneObject) {
    std::string page = "<HTML>\n";
    for (size_t i = 0; i < std::size(BoxTexts); ++i)
        page += "key" + std::to_string(i) + "=\"" + BoxTexts[i].sent + "\";\n";
    const nlohmann::json parsed = nlohmann::json::parse(JsonObject(ReadStateEntries(page, {}, false).fields));
    // The keys differ, so a text whose quotes or line breaks ended its entry early would show here
    // or below.
    ASSERT_EQ(parsed.size(), std::size(BoxTexts));
    for (size_t i = 0; i < std::size(BoxTexts); ++i)
        EXPECT_EQ(parsed.at("key" + std::to_string(i)).get<std::string>(), BoxTexts[i].parsed)
            << BoxTexts[i].name;
}

TEST(JsonText, DeviceRowsFormOneArray) {
    DeviceRow row;
    row.address = "192.168.1.30";
    row.fields.diskName = "Caf\xE9";
    row.fields.groupName = "HOME\x01";
    const nlohmann::json parsed = nlohmann::json::parse(DevicesJson({row, row}));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[1].at("disk_name").get<std::string>(), "Caf" + Fffd);
    EXPECT_EQ(parsed[1].at("group_name").get<std::string>(), "HOME\x01");
}

// A list of the state page holds box texts as any value does: each entry parses back as its valid
// part.
TEST(JsonText, EveryBoxTextInAListParsesBackAsItsValidPart) {
    // No text of the table holds a #, so the list splits into exactly one entry per text.
    std::string languages;
    for (const BoxText& text : BoxTexts)
        languages += (languages.empty() ? "" : "#") + text.sent;
    const std::string page = "<HTML>\nlang_list=\"" + languages + "\";\n";
    const nlohmann::json parsed = nlohmann::json::parse(StateJson(ReadStateEntries(page, {}, false)));
    const nlohmann::json& entries = parsed.at("lang_list");
    ASSERT_EQ(entries.size(), std::size(BoxTexts));
    for (size_t i = 0; i < std::size(BoxTexts); ++i)
        EXPECT_EQ(entries[i], nlohmann::json({{"index", i}, {"name", BoxTexts[i].parsed}}))
            << BoxTexts[i].name;
}

} // namespace
} // namespace tessel::cli
