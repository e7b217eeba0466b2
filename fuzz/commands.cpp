// URL and query encoding and every command the console and `tessel` send with typed values.
#include "core/console/command_builders.h"
#include "core/console/name_rules.h"
#include "fuzz/property.h"
#include "net/url_encode.h"
#include "sim/query.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <functional>

namespace tessel::fuzz {
namespace {

using Values = std::vector<std::string>;

// A command built from typed values, and the parameters that carry them, in order.
struct TypedCommand {
    // The position is what ties a name to its value: the name at index i is looked up in the built
    // query and compared with typed value i. The count also decides how many values a run makes.
    std::vector<const char*> parameters;
    // Reads its values by index without a bounds check, so it may use no index beyond the number
    // of parameters listed beside it.
    std::function<DeviceCommand(const Values&)> build;
};

// Typed date, time and servers; the zone is an entry of the list.
DateTimeSettings TypedDateTime(const Values& v) {
    // The first three values are the day, the next three the time, the last two the servers. The
    // two flags and the zone entry stay fixed, so they are not varied by the input.
    return {v[0], v[1], v[2], v[3], v[4], v[5], true, true, v[6], v[7], 8};
}

// The input picks an entry by its index, so inserting or moving one changes which command a saved
// input exercises. The names follow the order of the values in the builder's call, which need not
// be their order in the query.
const TypedCommand Commands[] = {
    {{"hostname", "group_name"}, [](const Values& v) { return IdentityCommand(v[0], v[1]); }},
    {{"TF_password", "TF_passwordl"}, [](const Values& v) { return AdminPasswordCommand(v[0], v[1]); }},
    {{"day0", "day1", "day2", "time0", "time1", "time2", "Sntp_ip", "sntp_input"},
     [](const Values& v) { return DateTimeCommand(TypedDateTime(v)); }},
    {{"ip", "submask", "gateway", "pdns", "sdns"},
     [](const Values& v) {
         return StaticAddressCommand({v[0], v[1], v[2], v[3], v[4]});
     }},
    {{"share_list"}, [](const Values& v) { return ShareFolderCommand(v[0]); }},
    {{"allow_share"}, [](const Values& v) { return UnshareFolderCommand(v[0]); }},
    {{"folder"}, [](const Values& v) { return CreateFolderCommand(v[0], FileServerCommandPage); }},
    {{"folder", "to_name"},
     [](const Values& v) { return RenameFolderCommand(v[0], v[1], ModifyFtpCommandPage); }},
    {{"folder"}, [](const Values& v) { return DeleteFolderCommand(v[0], FileServerCommandPage); }},
    {{"folder", "password1", "password2"},
     [](const Values& v) { return SharePasswordCommand(v[0], v[1], v[2]); }},
    {{"idle"}, [](const Values& v) { return DiskSleepCommand(v[0]); }},
    {{"ftps_port"}, [](const Values& v) { return FtpServerCommand(true, v[0]); }},
    {{"home"}, [](const Values& v) { return FtpAnonymousCommand(true, false, v[0]); }},
    {{"ftps_user_id"}, [](const Values& v) { return SelectFtpAccountCommand(v[0]); }},
    {{"FTP_AC_LIST"}, [](const Values& v) { return DeleteFtpAccountCommand(v[0]); }},
    {{"Account"}, [](const Values& v) { return AddFtpAccountCommand(v[0]); }},
    {{"Account", "Account_passwd"}, [](const Values& v) { return SetFtpAccountCommand(v[0], v[1], true); }},
    {{"account", "account_List"}, [](const Values& v) { return AddFtpAccountFolderCommand(v[0], v[1]); }},
    {{"account", "account_List"}, [](const Values& v) { return RemoveFtpAccountFolderCommand(v[0], v[1]); }},
};

// What the box receives for a typed value: the time server goes out without its blanks.
std::string AsSent(const char* parameter, const std::string& typed) {
    // The view makes this a comparison of text; two plain char pointers would be compared by
    // address.
    return std::string_view(parameter) == "sntp_input" ? TrimSpaceAndControls(typed) : typed;
}

std::string_view PathOf(const std::string& pathAndQuery) {
    // For "/a?b=1" the mark is at 2 and the result is "/a"; without a mark the whole text is the
    // path. The view points into the argument, which must outlive it.
    return std::string_view(pathAndQuery).substr(0, pathAndQuery.find('?'));
}

std::string_view QueryOf(const std::string& pathAndQuery) {
    return std::string_view(pathAndQuery).substr(std::min(pathAndQuery.find('?') + 1, pathAndQuery.size()));
}

std::vector<std::string> ParameterNames(std::string_view query) {
    std::vector<std::string> names;
    // Names stay undecoded, in order and with duplicates, so a parameter that is added, dropped or
    // moved makes two lists differ.
    for (const auto& pair : RawQueryPairs(query))
        names.push_back(pair.first);
    return names;
}

void CheckEncodings(std::string_view typed) {
    const std::string form = UrlEncode(typed);
    // The alphabet alone would let an encoder pass that drops bytes; the decoding after it catches
    // that.
    Require(form.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%+") ==
                std::string::npos,
            "form encoding leaves only letters, digits, + and escapes");
    Require(PercentDecode(form) == typed, "decoding the form encoding gives back the typed bytes");
    const std::string query = EncodeQueryValue(typed);
    // Besides the separators, a bare + is ruled out because form decoding reads it as a blank, and
    // a blank because it would end the target in an HTTP request line.
    Require(query.find_first_of("&=#?+ ") == std::string::npos,
            "a query value cannot end or add a parameter");
    Require(PercentDecode(query) == typed, "decoding a query value gives back the typed bytes");
}

void CheckCommand(const TypedCommand& command, const Values& typed) {
    // The letter "a" needs no escaping, so this build gives the command's plain shape. Both builds
    // are kept in named strings because the path and query taken from them are views.
    const std::string plain = command.build(Values(typed.size(), "a")).pathAndQuery;
    const std::string built = command.build(typed).pathAndQuery;
    Require(PathOf(built) == PathOf(plain), "typed values never change a command's path");
    Require(ParameterNames(QueryOf(built)) == ParameterNames(QueryOf(plain)),
            "typed values never change a command's parameter list");
    // Equal names do not prove equal values, so the simulator's own parser decodes the query. A
    // parameter it does not find fails the comparison too, even where the typed value is empty.
    const sim::QueryParameters received = sim::QueryParameters::Parse(QueryOf(built));
    for (size_t i = 0; i < command.parameters.size(); ++i)
        Require(received.Value(command.parameters[i]) == AsSent(command.parameters[i], typed[i]),
                "the box decodes the typed bytes");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::fuzz;
    FuzzedDataProvider input(data, size);
    const TypedCommand& command = Commands[input.ConsumeIntegralInRange<size_t>(0, std::size(Commands) - 1)];
    Values typed;
    // Once the input is used up the remaining strings come out empty, so there is a value for each
    // parameter and empty fields get tested as well.
    for (size_t i = 0; i < command.parameters.size(); ++i)
        typed.push_back(input.ConsumeRandomLengthString(64));
    // Checked ahead of the command, so that a broken encoder is reported as such and not as a
    // fault of the command using it.
    for (const std::string& value : typed)
        CheckEncodings(value);
    CheckCommand(command, typed);
    return 0;
}
