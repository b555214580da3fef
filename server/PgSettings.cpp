#include "server/PgSettings.h"

#include <libpq-fe.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "framework/core/TextUtils.h"
#include "framework/core/Translation.h"
#include "server/ServerError.h"
#include "server/ValueText.h"


namespace RecordServer {

namespace {

const char* const ApplicationName = "zfd-record-server";

// Keepalives find a peer that went away without closing the connection (a machine switched
// off, a network cut) while a session waits: probes after 30 s of silence, three of them 10 s
// apart. They need TCP; a Unix socket ignores them.
const char* const Keepalives[][2] = {
    {"keepalives", "1"}, {"keepalives_idle", "30"}, {"keepalives_interval", "10"}, {"keepalives_count", "3"}};

char Lower(char C)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
}

// Setting names as the server compares them: case-insensitive, '-' read as '_'.
bool SameSettingName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I) {
        char X = A[I] == '-' ? '_' : Lower(A[I]);
        char Y = B[I] == '-' ? '_' : Lower(B[I]);
        if (X != Y) return false;
    }
    return true;
}

// The words of a server command line as the server splits it: at blanks, a backslash taking
// the next character as it is.
std::vector<AnsiString> SplitOptions(std::string_view Options)
{
    std::vector<AnsiString> Words;
    std::size_t At = 0;
    while (At < Options.size()) {
        while (At < Options.size() && std::isspace(static_cast<unsigned char>(Options[At]))) ++At;
        if (At == Options.size()) break;
        AnsiString Word;
        while (At < Options.size() && !std::isspace(static_cast<unsigned char>(Options[At]))) {
            if (Options[At] == '\\' && At + 1 < Options.size()) ++At;
            Word += Options[At++];
        }
        Words.push_back(std::move(Word));
    }
    return Words;
}

int HexDigit(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    C = Lower(C);
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

// %XX escapes decoded, as libpq decodes a URI's parts.
AnsiString PercentDecoded(std::string_view Text)
{
    AnsiString Result;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '%' && I + 2 < Text.size() && HexDigit(Text[I + 1]) >= 0 && HexDigit(Text[I + 2]) >= 0) {
            Result += static_cast<char>(HexDigit(Text[I + 1]) * 16 + HexDigit(Text[I + 2]));
            I += 2;
        } else {
            Result += Text[I];
        }
    }
    return Result;
}

struct TFreeOptions {
    void operator()(PQconninfoOption* Options) const { PQconninfoFree(Options); }
};

}  // namespace

AnsiString WithLowerCaseScheme(const AnsiString& Uri)
{
    AnsiString Result = Uri;
    std::size_t End = Result.find("://");
    if (End == AnsiString::npos) return Result;
    for (std::size_t I = 0; I < End; ++I) Result[I] = Lower(Result[I]);
    return Result;
}

namespace {

// Uri with the password's text taken out: the user part's ":password", and every parameter
// whose name libpq reads as "password", however it is spelled.
AnsiString WithoutPasswordText(const AnsiString& Uri)
{
    // scheme://user:password@host.../db?key=value&password=...
    AnsiString Shown = Uri;
    std::size_t Scheme = Shown.find("://");
    if (Scheme == AnsiString::npos) return Shown;
    // As libpq reads it: a user part ends at the first '@' before any '/', and its password
    // starts at the first ':' in it. The parameters come after the user part.
    std::size_t Start = Scheme + 3;
    std::size_t HostStart = Start;
    std::size_t At = Shown.find_first_of("@/", Start);
    if (At != AnsiString::npos && Shown[At] == '@') {
        std::size_t Colon = Shown.find(':', Start);
        if (Colon < At) {
            Shown.erase(Colon, At - Colon);
            At = Colon;
        }
        HostStart = At + 1;
    }
    std::size_t Query = Shown.find('?', HostStart);
    if (Query == AnsiString::npos) return Shown;
    AnsiString Kept = Shown.substr(0, Query + 1);
    std::string_view Params = std::string_view(Shown).substr(Query + 1);
    bool First = true;
    for (std::size_t Pos = 0;;) {
        std::size_t Amp = Params.find('&', Pos);
        std::string_view Param = Params.substr(Pos, Amp == std::string_view::npos ? std::string_view::npos : Amp - Pos);
        if (!SameText(PercentDecoded(Param.substr(0, Param.find('='))), "password")) {
            if (!First) Kept += '&';
            Kept.append(Param);
            First = false;
        }
        if (Amp == std::string_view::npos) break;
        Pos = Amp + 1;
    }
    if (First) Kept.pop_back();  // nothing kept: no '?' either
    return Kept;
}

// What libpq reads from a URI, by keyword; nothing when it cannot read it.
std::optional<std::map<AnsiString, AnsiString>> ReadByLibpq(const AnsiString& Uri)
{
    std::unique_ptr<PQconninfoOption, TFreeOptions> Parsed(PQconninfoParse(WithLowerCaseScheme(Uri).c_str(), nullptr));
    if (!Parsed) return std::nullopt;
    std::map<AnsiString, AnsiString> Settings;
    for (PQconninfoOption* Option = Parsed.get(); Option->keyword; ++Option)
        if (Option->val) Settings[Option->keyword] = Option->val;
    return Settings;
}

// Value with the characters that would end or change a part of a URI written as %XX.
AnsiString PercentEncoded(std::string_view Value)
{
    AnsiString Result;
    for (char C : Value) {
        const unsigned char U = static_cast<unsigned char>(C);
        if (U <= 0x20 || U >= 0x7F || std::string_view("%&=?#@:/[]+").find(C) != std::string_view::npos) {
            const char Hex[] = "0123456789ABCDEF";
            Result += '%';
            Result += Hex[U >> 4];
            Result += Hex[U & 15];
        } else {
            Result += C;
        }
    }
    return Result;
}

}  // namespace

AnsiString UriForDisplay(const AnsiString& Uri)
{
    // libpq reads the text up to a NUL only.
    const AnsiString Text = Uri.substr(0, Uri.find('\0'));
    const AnsiString Shown = WithoutPasswordText(Text);
    std::optional<std::map<AnsiString, AnsiString>> Read = ReadByLibpq(Text);
    if (!Read || Text.find("://") == AnsiString::npos) return Shown;
    Read->erase("password");
    if (ReadByLibpq(Shown) == Read) return Shown;
    // Taking the password's text out changed what the rest says (a '/' in the password
    // moved where the user part ends): the server is named by its main settings instead.
    AnsiString Plain = "postgresql:///" + (Read->count("dbname") ? PercentEncoded(Read->at("dbname")) : AnsiString());
    char Separator = '?';
    for (const char* Key : {"host", "hostaddr", "port", "user"}) {
        if (!Read->count(Key)) continue;
        Plain += Separator + AnsiString(Key) + "=" + PercentEncoded(Read->at(Key));
        Separator = '&';
    }
    return Plain;
}

std::optional<AnsiString> OptionSetting(std::string_view Options, std::string_view Name)
{
    std::optional<AnsiString> Found;
    std::vector<AnsiString> Words = SplitOptions(Options);
    for (std::size_t I = 0; I < Words.size(); ++I) {
        std::string_view Word = Words[I];
        std::string_view Setting;
        if (Word == "-c" && I + 1 < Words.size()) Setting = Words[++I];
        else if (Word.size() > 2 && Word.substr(0, 2) == "-c") Setting = Word.substr(2);
        else if (Word.size() > 2 && Word.substr(0, 2) == "--") Setting = Word.substr(2);
        else continue;
        std::size_t Eq = Setting.find('=');
        if (Eq == std::string_view::npos || !SameSettingName(Setting.substr(0, Eq), Name)) continue;
        Found = AnsiString(Setting.substr(Eq + 1));
    }
    return Found;
}

std::optional<std::int64_t> DurationMs(std::string_view Value)
{
    std::string_view Text = Value;
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.front()))) Text.remove_prefix(1);
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back()))) Text.remove_suffix(1);
    std::size_t Digits = 0;
    bool Point = false;
    while (Digits < Text.size() && (std::isdigit(static_cast<unsigned char>(Text[Digits])) || (Text[Digits] == '.' && !Point))) {
        Point = Point || Text[Digits] == '.';
        ++Digits;
    }
    if (Digits == 0 || Text.substr(0, Digits) == "." || Digits > 30) return std::nullopt;
    double Number = std::strtod(AnsiString(Text.substr(0, Digits)).c_str(), nullptr);
    std::string_view Unit = Text.substr(Digits);
    while (!Unit.empty() && std::isspace(static_cast<unsigned char>(Unit.front()))) Unit.remove_prefix(1);
    double Scale = 0;
    if (Unit.empty() || Unit == "ms") Scale = 1;
    else if (Unit == "us") Scale = 0.001;
    else if (Unit == "s") Scale = 1000;
    else if (Unit == "min") Scale = 60000;
    else if (Unit == "h") Scale = 3600000;
    else if (Unit == "d") Scale = 86400000;
    else return std::nullopt;
    double Ms = std::round(Number * Scale);
    // The server keeps these settings in a 32-bit integer of milliseconds.
    if (!(Ms <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int64_t>(Ms);
}

TPgConnectSettings PgConnectSettings(const AnsiString& Uri)
{
    char* Error = nullptr;
    std::unique_ptr<PQconninfoOption, TFreeOptions> Parsed(PQconninfoParse(WithLowerCaseScheme(Uri).c_str(), &Error));
    if (!Parsed) {
        AnsiString Why = Error ? OneLine(Error) : TranslateText("PgSettings", "out of memory");
        PQfreemem(Error);
        throw EServerError(FormatText(TranslateText("PgSettings", "The PostgreSQL connection URI %1 cannot be read: %2."),
                                      {UriForDisplay(Uri), Why}));
    }
    TPgConnectSettings Settings;
    AnsiString UserOptions;
    auto Given = [&](const char* Keyword) {
        for (const AnsiString& K : Settings.Keywords)
            if (K == Keyword) return true;
        return false;
    };
    for (PQconninfoOption* Option = Parsed.get(); Option->keyword; ++Option) {
        if (!Option->val) continue;
        if (AnsiString(Option->keyword) == "options") {
            UserOptions = Option->val;
            continue;
        }
        Settings.Keywords.emplace_back(Option->keyword);
        Settings.Values.emplace_back(Option->val);
    }
    auto Default = [&](const char* Keyword, const AnsiString& Value) {
        if (Given(Keyword)) return;
        Settings.Keywords.emplace_back(Keyword);
        Settings.Values.push_back(Value);
    };
    Default("connect_timeout", IntToStr(DefaultConnectTimeoutSeconds));
    Default("application_name", ApplicationName);
    Default("client_encoding", "UTF8");
    for (const auto& [Keyword, Value] : Keepalives) Default(Keyword, Value);

    // The store's limits first: the user's own, after them, win.
    AnsiString Options = "-c statement_timeout=" + IntToStr(DefaultStatementLimitMs) +
                         " -c lock_timeout=" + IntToStr(DefaultLockLimitMs);
    if (!UserOptions.empty()) Options += " " + UserOptions;
    Settings.Keywords.emplace_back("options");
    Settings.Values.push_back(Options);
    auto Limit = [&](const char* Name, std::int64_t Fallback) {
        std::optional<AnsiString> Value = OptionSetting(Options, Name);
        std::optional<std::int64_t> Ms = Value ? DurationMs(*Value) : std::nullopt;
        return Ms ? *Ms : Fallback;
    };
    Settings.StatementLimitMs = Limit("statement_timeout", DefaultStatementLimitMs);
    Settings.LockLimitMs = Limit("lock_timeout", DefaultLockLimitMs);
    return Settings;
}

}  // namespace RecordServer
