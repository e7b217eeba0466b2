/*
 * Reads the box's HTML option lists of FTP accounts and their folders by searching for fixed
 * markers, and checks a typed port before it is sent. Both list readers cut a string_view from the
 * front as they consume each option, and stop once a marker they need is missing. Account rows are
 * first found as views into the list text, so they must not outlive it; FtpAccountRows copies them
 * into strings that can.
 */
#include "core/console/ftp_rules.h"

namespace tessel {
namespace {

constexpr std::string_view ValueMarker = "value=\"";
constexpr std::string_view TagEnd = "\">";
constexpr std::string_view OptionEnd = "</option>";
constexpr std::string_view Space = "&nbsp;";
constexpr std::string_view ShareEnd = " </option>";

constexpr size_t NameColumn = 21;
constexpr int StandardFtpPort = 21;
constexpr int FirstFreeFtpPort = 1025;
constexpr int LastFtpPort = 65500;
constexpr size_t FieldGap = 11;

// Drops up to `count` entities from the front of the text, no further than they run.
void DropSpaces(std::string_view& text, size_t count) {
    // Stopping at count matters: entities beyond it stay in the text, where they stand for an
    // empty field that follows.
    for (; count > 0 && text.substr(0, Space.size()) == Space; --count)
        text.remove_prefix(Space.size());
}

// A field and whether an entity ended it; one that none ended is cut off and shows as empty.
struct Field {
    std::string_view place;
    bool ended = false;
    std::string_view shown() const { return ended ? place : std::string_view(); }
};

// The next field: the text before the next entity (the whole text when none follows), then that
// field and `gap` entities dropped.
Field TakeField(std::string_view& text, size_t gap) {
    // When the text starts with an entity, the field is empty but ended, which is how a blank cell
    // differs from one that was cut off.
    const size_t end = text.find(Space);
    const Field field{text.substr(0, end), end != std::string_view::npos};
    text.remove_prefix(field.place.size());
    DropSpaces(text, gap);
    return field;
}

} // namespace

std::vector<FtpAccountCells> FtpAccountCellsOf(std::string_view list) {
    std::vector<FtpAccountCells> rows;
    while (true) {
        const size_t marker = list.find(ValueMarker);
        if (marker == std::string_view::npos)
            break;
        list.remove_prefix(marker + ValueMarker.size());
        const size_t tagEnd = list.find(TagEnd);
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view value = list.substr(0, tagEnd);
        list.remove_prefix(tagEnd + TagEnd.size());
        const size_t optionEnd = list.find(OptionEnd);
        std::string_view display = list.substr(0, optionEnd);
        // Without a closing marker the display is all the remaining text. It can still give a row,
        // and the emptied list then ends the loop at the next search.
        list.remove_prefix(optionEnd == std::string_view::npos ? list.size() : optionEnd + OptionEnd.size());
        if (display.find(Space) == std::string_view::npos)
            continue;

        FtpAccountCells row;
        // The check above found an entity, so the name is ended and its place can be used
        // directly. For "bob" up to 18 entities are dropped next, which leaves those of an empty
        // password alone.
        row.name = TakeField(display, 0).place;
        // A name that fills its column still has one entity behind it.
        DropSpaces(display, row.name.size() < NameColumn ? NameColumn - row.name.size() : 1);
        // The gap is counted, not skipped whole. After "abc" and 22 entities, 11 are dropped here
        // and the other 11 mark an empty access field, so the status still lands in its own cell.
        const Field password = TakeField(display, FieldGap);
        row.password = password.shown();
        row.passwordPlace = password.place;
        row.access = TakeField(display, FieldGap).shown();
        row.status = TakeField(display, 0).shown();
        row.value = value;
        rows.push_back(row);
    }
    return rows;
}

std::vector<FtpAccountRow> FtpAccountRows(std::string_view list) {
    std::vector<FtpAccountRow> rows;
    for (const FtpAccountCells& cells : FtpAccountCellsOf(list))
        rows.push_back({std::string(cells.name), std::string(cells.password), std::string(cells.access),
                        std::string(cells.status), std::string(cells.value)});
    return rows;
}

bool IsFtpPort(int port) {
    return port == StandardFtpPort || (port >= FirstFreeFtpPort && port <= LastFtpPort);
}

std::optional<Refusal> CheckFtpPort(const std::string& typed) {
    return CheckTypedNumber(typed, IsFtpPort, "Invalid port number", "FTP Configuration");
}

std::string MaskedPassword(std::string_view password) {
    return std::string(password.size(), '*');
}

size_t HomeFolderEntry(const std::vector<std::string>& shownFolders, std::string_view shownHome) {
    // Entry 0 also answers for an empty list, so a caller must know there is a folder before it
    // uses the result as an index.
    size_t entry = 0;
    for (size_t index = 0; index < shownFolders.size(); ++index) {
        if (shownFolders[index] == shownHome)
            entry = index;
    }
    return entry;
}

std::vector<std::string> FtpAccountFolders(std::string_view list) {
    std::vector<std::string> folders;
    while (true) {
        const size_t marker = list.find(ValueMarker);
        if (marker == std::string_view::npos)
            break;
        list.remove_prefix(marker);
        const size_t nameStart = list.find('>');
        if (nameStart == std::string_view::npos)
            break;
        list.remove_prefix(nameStart + 1);
        // The blank before the closing tag is part of the marker and is not kept. A folder name
        // that itself ends in a blank keeps that one, since the match starts at the last blank.
        const size_t shareEnd = list.find(ShareEnd);
        if (shareEnd == std::string_view::npos)
            break;
        folders.emplace_back(list.substr(0, shareEnd));
        list.remove_prefix(shareEnd + ShareEnd.size());
    }
    return folders;
}

} // namespace tessel
