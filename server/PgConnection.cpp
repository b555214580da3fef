#include "server/PgConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace RecordServer {

namespace {

// Seconds to wait for a server that does not answer a connection, and for a statement
// (a lock held by another writer included). A connection URI may set its own.
const char* const ConnectTimeoutSeconds = "10";
const char* const SessionOptions = "-c statement_timeout=30000 -c lock_timeout=30000";

AnsiString ErrorText(pg_conn* Conn, pg_result* Result)
{
    const char* Text = Result ? PQresultErrorMessage(Result) : nullptr;
    if (!Text || !*Text) Text = Conn ? PQerrorMessage(Conn) : "out of memory";
    AnsiString Message(Text);
    while (!Message.empty() && (Message.back() == '\n' || Message.back() == ' ')) Message.pop_back();
    return Message;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Results and parameters

void TPgResult::TFree::operator()(pg_result* Result) const
{
    PQclear(Result);
}

int TPgResult::Rows() const
{
    return FResult ? PQntuples(FResult.get()) : 0;
}

int TPgResult::Columns() const
{
    return FResult ? PQnfields(FResult.get()) : 0;
}

bool TPgResult::IsNull(int Row, int Column) const
{
    return PQgetisnull(FResult.get(), Row, Column) != 0;
}

std::string_view TPgResult::Text(int Row, int Column) const
{
    return std::string_view(PQgetvalue(FResult.get(), Row, Column),
                            static_cast<std::size_t>(PQgetlength(FResult.get(), Row, Column)));
}

std::int64_t TPgResult::Int64(int Row, int Column) const
{
    std::string_view Digits = Text(Row, Column);
    std::int64_t Value = 0;
    std::from_chars(Digits.data(), Digits.data() + Digits.size(), Value);
    return Value;
}

std::int64_t TPgResult::Affected() const
{
    const char* Count = FResult ? PQcmdTuples(FResult.get()) : "";
    std::int64_t Value = 0;
    std::from_chars(Count, Count + std::char_traits<char>::length(Count), Value);
    return Value;
}

TPgParams& TPgParams::Add(std::string_view Text)
{
    FValues.emplace_back(Text);
    FNull.push_back(false);
    return *this;
}

TPgParams& TPgParams::Add(std::int64_t Number)
{
    return Add(std::string_view(std::to_string(Number)));
}

TPgParams& TPgParams::AddNull()
{
    FValues.emplace_back();
    FNull.push_back(true);
    return *this;
}

const char* const* TPgParams::Values() const
{
    FPointers.resize(FValues.size());
    for (std::size_t I = 0; I < FValues.size(); ++I) FPointers[I] = FNull[I] ? nullptr : FValues[I].c_str();
    return FPointers.data();
}

// ---------------------------------------------------------------------------------------
// The connection

TPgConnection::TPgConnection(AnsiString Uri) : FUri(std::move(Uri))
{
    Connect();
}

TPgConnection::~TPgConnection()
{
    PQfinish(FConn);
}

void TPgConnection::Connect()
{
    // Our defaults first: with expand_dbname the URI's own settings, parsed from dbname,
    // override them.
    const char* Keywords[] = {"connect_timeout", "options", "application_name", "client_encoding", "dbname", nullptr};
    const char* Values[] = {ConnectTimeoutSeconds, SessionOptions, "zfd-record-server", "UTF8", FUri.c_str(), nullptr};
    PQfinish(FConn);
    FConn = PQconnectdbParams(Keywords, Values, 1);
    if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
        // Freed here: a constructor that throws runs no destructor.
        AnsiString Error = ErrorText(FConn, nullptr);
        PQfinish(FConn);
        FConn = nullptr;
        throw EPgError("Cannot connect to the PostgreSQL server " + Where() + ": " + Error, "", true);
    }
    // The server's notices ("relation ... already exists, skipping") are not for the user;
    // libpq would print them on standard error.
    PQsetNoticeProcessor(FConn, [](void*, const char*) {}, nullptr);
}

bool TPgConnection::Connected() const
{
    return FConn && PQstatus(FConn) == CONNECTION_OK;
}

void TPgConnection::Reconnect()
{
    Connect();
}

AnsiString TPgConnection::Where() const
{
    // The URI with its password, if any, left out: scheme://user:password@host...
    AnsiString Shown = FUri;
    std::size_t Scheme = Shown.find("://");
    if (Scheme == AnsiString::npos) return Shown;
    std::size_t Start = Scheme + 3;
    std::size_t At = Shown.find('@', Start);
    std::size_t Slash = Shown.find('/', Start);
    if (At != AnsiString::npos && (Slash == AnsiString::npos || At < Slash)) {
        std::size_t Colon = Shown.find(':', Start);
        if (Colon != AnsiString::npos && Colon < At) Shown.erase(Colon, At - Colon);
    }
    std::size_t Password = Shown.find("password=");
    if (Password != AnsiString::npos) {
        std::size_t End = Shown.find('&', Password);
        Shown.erase(Password, End == AnsiString::npos ? AnsiString::npos : End - Password);
    }
    return Shown;
}

void TPgConnection::Fail(const AnsiString& What, pg_result* Result)
{
    const char* State = Result ? PQresultErrorField(Result, PG_DIAG_SQLSTATE) : nullptr;
    AnsiString SqlState = State ? State : "";
    bool Lost = !Connected();
    // SQLSTATE class 08 is a connection failure, 57P01-57P03 a server shutting down.
    if (SqlState.rfind("08", 0) == 0 || SqlState.rfind("57P0", 0) == 0) Lost = true;
    AnsiString Message = ErrorText(FConn, Result);
    PQclear(Result);
    if (Lost)
        throw EPgError("The connection to the PostgreSQL server " + Where() + " was lost while " + What + " (" + Message +
                           "); the next operation connects again.",
                       SqlState, true);
    throw EPgError("The PostgreSQL server " + Where() + " refused " + What + ": " + Message, SqlState, false);
}

TPgResult TPgConnection::Check(pg_result* Result, const AnsiString& What)
{
    ExecStatusType Status = Result ? PQresultStatus(Result) : PGRES_FATAL_ERROR;
    if (Status != PGRES_COMMAND_OK && Status != PGRES_TUPLES_OK) Fail(What, Result);
    return TPgResult(Result);
}

void TPgConnection::Exec(std::string_view Sql)
{
    AnsiString Text(Sql);
    Check(PQexec(FConn, Text.c_str()), "a statement");
}

TPgResult TPgConnection::Query(std::string_view Sql, const TPgParams& Params)
{
    AnsiString Text(Sql);
    return Check(PQexecParams(FConn, Text.c_str(), Params.Count(), nullptr, Params.Values(), nullptr, nullptr, 0),
                 "a statement");
}

void TPgConnection::Prepare(const AnsiString& Name, std::string_view Sql)
{
    AnsiString Text(Sql);
    Check(PQprepare(FConn, Name.c_str(), Text.c_str(), 0, nullptr), "to prepare a statement");
}

TPgResult TPgConnection::RunPrepared(const AnsiString& Name, const TPgParams& Params, const char* What)
{
    return Check(PQexecPrepared(FConn, Name.c_str(), Params.Count(), Params.Values(), nullptr, nullptr, 0), What);
}

std::vector<TPgResult> TPgConnection::RunTogether(const std::vector<TStep>& Steps)
{
    // In pipeline mode the statements up to the sync run as one implicit transaction: an
    // error rolls back what came before it and skips what follows.
    if (!PQenterPipelineMode(FConn)) Fail("a write");
    struct TLeavePipeline {
        pg_conn* Conn;
        ~TLeavePipeline() { PQexitPipelineMode(Conn); }
    } Leave{FConn};
    for (const TStep& Step : Steps) {
        int Sent = Step.Statement.empty()
                       ? PQsendQueryParams(FConn, Step.Sql.c_str(), Step.Params.Count(), nullptr, Step.Params.Values(),
                                           nullptr, nullptr, 0)
                       : PQsendQueryPrepared(FConn, Step.Statement.c_str(), Step.Params.Count(), Step.Params.Values(),
                                             nullptr, nullptr, 0);
        if (!Sent) Fail("a write");
    }
    if (!PQpipelineSync(FConn)) Fail("a write");

    std::vector<TPgResult> Results;
    pg_result* Failed = nullptr;
    for (std::size_t I = 0; I < Steps.size(); ++I) {
        while (pg_result* Result = PQgetResult(FConn)) {
            ExecStatusType Status = PQresultStatus(Result);
            if ((Status == PGRES_COMMAND_OK || Status == PGRES_TUPLES_OK) && !Failed) {
                Results.emplace_back(Result);
            } else if (Status == PGRES_FATAL_ERROR && !Failed) {
                Failed = Result;
            } else {
                PQclear(Result);
            }
            if (!Connected()) break;
        }
        if (!Connected()) break;
    }
    // What remains up to the sync point (its own result ends the pipeline's answers).
    for (int Empty = 0; Connected() && Empty < 2;) {
        pg_result* Result = PQgetResult(FConn);
        if (!Result) {
            ++Empty;
            continue;
        }
        bool Sync = PQresultStatus(Result) == PGRES_PIPELINE_SYNC;
        PQclear(Result);
        if (Sync) break;
    }
    if (Failed) Fail("a write", Failed);
    if (!Connected() || Results.size() != Steps.size()) Fail("a write");
    return Results;
}

bool TPgConnection::TakeNotifications(std::string_view Channel, std::vector<AnsiString>* Payloads)
{
    if (!PQconsumeInput(FConn)) Fail("reading what the server sent");
    return TakeReceived(Channel, Payloads);
}

bool TPgConnection::TakeReceived(std::string_view Channel, std::vector<AnsiString>* Payloads, std::vector<AnsiString>* Own)
{
    bool Seen = false;
    int Self = PQbackendPID(FConn);
    while (PGnotify* Notice = PQnotifies(FConn)) {
        if (Channel == Notice->relname) {
            std::vector<AnsiString>* Into = Notice->be_pid == Self ? Own : Payloads;
            if (Notice->be_pid != Self) Seen = true;
            if (Into) Into->emplace_back(Notice->extra ? Notice->extra : "");
        }
        PQfreemem(Notice);
    }
    return Seen;
}

}  // namespace RecordServer
