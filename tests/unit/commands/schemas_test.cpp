// The schema registry commands run in-process against stubbed admin API answers: `schemas`,
// `schema-add` (also interactively), `schema-verify` and `schema-remove`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command_fixture.h"
#include "plugin/commands/schemas/schema_definition.h"
#include "plugin/commands/schemas/schema_output.h"
#include "plugin/ovlog/ovlog.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// An answer as the registry sends it: JSON with its length, which the listing reads.
StubResponse Answer(int status, const std::string& body) {
  return {.status = status,
          .body = body,
          .header = {{"Content-Type", {"application/json"}},
                     {"Content-Length", {std::to_string(body.size())}}}};
}

// An error body as the registry sends it; commands print its message after "Status code: N.".
StubResponse ErrorAnswer(int code, const std::string& message) {
  return Answer(code, json{{"error_code", code}, {"message", message}}.dump());
}

// A version entry. Its id is what the listing shows in the Versions column for a Latest entry, and
// what a schema's table shows as ID.
json Version(int id, const std::string& name, const std::string& date) {
  return {{"id", id}, {"name", name}, {"date", date}, {"State", {{"state", "active"}}}};
}

// A schema record whose id and name are both `name`, carrying the given versions.
json Info(const std::string& name, const std::vector<json>& versions) {
  return {
      {"id", name}, {"name", name}, {"State", {{"state", "active"}}}, {"Versions", json(versions)}};
}

// Every API failure's stderr starts with this; a run with two failures prints it twice.
const std::string kFailed = "FAILED\nOrvel API request failed:\n";
// A parseable definition, which is also expected verbatim as the "definition" string in request
// bodies.
const std::string kValidSchema = R"({"type": "record", "name": "Order", "fields": []})";

class SchemasTest : public CommandTest {
 protected:
  // A schema file in the test's home.
  std::string File(const std::string& relative, const std::string& content = kValidSchema) {
    // Files go under the test's home in "files", creating any parent directories.
    auto path = Home() / "files" / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // any command reads it.
    std::ofstream(path) << content;
    return path.string();
  }
  // The requests' method, path and query, one per line.
  std::string Sent() {
    std::string out;
    for (const auto& r : http.Requests()) {
      // Strips kAdminURL from each URL, keeping the path and query such as ?verify=false. This
      // only works when every request went to the admin URL.
      out += r.method + " " + r.url.substr(std::string(kAdminURL).size()) + "\n";
    }
    return out;
  }
  // Parses the i-th request's body, or JSON null when it had none; at() throws if there is no i-th
  // request.
  json Body(std::size_t i) { return json::parse(http.Requests().at(i).body.value_or("null")); }
};

// Names are percent-decoded for display when the escape is valid (my%20orders becomes "my orders")
// and shown as sent when it is not (bad%zz). The Versions column shows the Latest version's id.
TEST_F(SchemasTest, ListShowsUnescapedNamesAndLatestVersions) {
  http.Register("GET", "/schemas",
                Answer(200, json::array({{{"id", "a"},
                                          {"name", "my%20orders"},
                                          {"State", {{"state", "active"}}},
                                          {"Latest", Version(7, "v2", "2019-03-05T14:07:09.123Z")}},
                                         {{"id", "b"},
                                          {"name", "bad%zz"},
                                          {"State", {{"state", "disabled"}}},
                                          {"Latest", Version(1, "1", "yesterday")}}})
                                .dump()));
  auto r = Run({"schemas"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Name        Latest Version   State      Versions   Updated   \n"
            "my orders   v2               active     7          5 Mar 14:07:09   \n"
            "bad%zz      1                disabled   1          yesterday   \n"
            "OK\n");
  EXPECT_EQ(Sent(), "GET /schemas\n");
  EXPECT_EQ(http.Requests()[0].Header("Authorization"), "Bearer tok");
}

TEST_F(SchemasTest, EmptyListSaysSoAndEndsWithOk) {
  http.Register("GET", "/schemas", Answer(200, "[]"));
  EXPECT_EQ(Run({"schemas"}).out, "No schemas were found matching the criteria\nOK\n");
}

// Which request is made depends on the arguments. A single name, given by --name or as one
// positional argument, fetches that schema; --name wins over a positional. Several positionals, or
// --version without a name, fall back to the whole listing. A name with --version fetches that
// version's definition.
TEST_F(SchemasTest, WhatIsShownFollowsNameVersionAndPositionalArguments) {
  http.Register("GET", "/schemas", Answer(200, "[]"), 2);
  // Registered for the three cases that fetch "orders" without a version.
  http.Register("GET", "/schemas/orders",
                Answer(200, Info("orders", {Version(3, "1.0", "2020-12-31T23:59:58.000Z")}).dump()),
                3);
  http.Register(
      "GET", "/schemas/a%20b%2Fc",
      Answer(200, Info("a%20b%2Fc", {Version(4, "2", "2020-01-01T00:00:00.000Z")}).dump()));
  http.Register("GET", "/schemas/orders/versions/3", Answer(200, kValidSchema), 2);
  const std::string versions =
      "ID   Name     Version   State    Updated   \n"
      "3    orders   1.0       active   31 Dec 23:59:58   \nOK\n";
  struct Case {
    std::vector<std::string> args;
    std::string sent, out;
  } cases[] = {
      {{"schemas", "orders"}, "GET /schemas/orders\n", versions},
      {{"schemas", "--name", "orders"}, "GET /schemas/orders\n", versions},
      {{"schemas", "--name", "orders", "other"}, "GET /schemas/orders\n", versions},
      {{"schemas", "a", "b", "c"},
       "GET /schemas\n",
       "No schemas were found matching the criteria\nOK\n"},
      {{"schemas", "--version", "3"},
       "GET /schemas\n",
       "No schemas were found matching the criteria\nOK\n"},
      // The schema name is shown as received, not unescaped.
      {{"schemas", "a b/c"},
       "GET /schemas/a%20b%2Fc\n",
       "ID   Name        Version   State    Updated   \n"
       "4    a%20b%2Fc   2         active   1 Jan 00:00:00   \nOK\n"},
      // A definition stands alone, without "OK".
      {{"schemas", "orders", "--version", "3"},
       "GET /schemas/orders/versions/3\n",
       kValidSchema + "\n"},
      {{"schemas", "--name", "orders", "--version", "3"},
       "GET /schemas/orders/versions/3\n",
       kValidSchema + "\n"},
  };
  // Length of Sent() after the previous case, so each case checks only the requests it added.
  std::size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
    // Sent() is rebuilt from all requests so far; substr keeps only this case's lines.
    EXPECT_EQ(Sent().substr(before), c.sent);
    before = Sent().size();
  }
}

// --json prints the listing body unchanged, keeping fields such as "extra" that the table does not
// show.
TEST_F(SchemasTest, JsonPrintsTheBodyAsReceived) {
  const std::string body = R"([{"id":"a","name":"a","extra":1}])";
  http.Register("GET", "/schemas", Answer(200, body));
  EXPECT_EQ(Run({"schemas", "--json"}).out, body + "\n");
}

// A 404 for a named schema prints the no-match line on stdout and the error on stderr, with no OK.
TEST_F(SchemasTest, MissingSchemaFailsAndSaysNoneWereFound) {
  http.Register("GET", "/schemas/nope", ErrorAnswer(404, "Schema 'nope' does not exist."));
  auto r = Run({"schemas", "nope"});
  EXPECT_EQ(r.err, kFailed +
                       "Error response from server. Status code: 404. Schema 'nope' does not "
                       "exist.\n\n");
  EXPECT_EQ(r.out, "No schemas were found matching the criteria\n");
}

// Only the form YYYY-MM-DDTHH:MM:SS.mmmZ with a real calendar date and an hour below 24 is
// shortened to "D Mon HH:MM:SS". The leap day 2024-02-29 passes while 2023-02-29 does not, a sign
// in the day field is refused, and anything else, the empty string included, is returned
// unchanged.
TEST(SchemaDate, RegistryTimestampsAreShortenedOthersShownAsSent) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"2019-03-05T14:07:09.123Z", "5 Mar 14:07:09"},
      {"2024-02-29T00:00:00.000Z", "29 Feb 00:00:00"},
      {"2019-12-25T23:59:59.999Z", "25 Dec 23:59:59"},
      {"2019-03-05T14:07:09Z", "2019-03-05T14:07:09Z"},  // no milliseconds
      {"2019-03-05T14:07:09.123+01:00", "2019-03-05T14:07:09.123+01:00"},
      {"2019-13-05T14:07:09.123Z", "2019-13-05T14:07:09.123Z"},  // no such month
      {"2023-02-29T14:07:09.123Z", "2023-02-29T14:07:09.123Z"},  // no such day
      {"2019-03-05T24:07:09.123Z", "2019-03-05T24:07:09.123Z"},
      {"2019-03-+5T14:07:09.123Z", "2019-03-+5T14:07:09.123Z"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(orvel::FormatSchemaDate(c.in), c.out) << c.in;
}

// The name is the last path component, ignoring a trailing slash, without its last extension.
// ".avsc" gives an empty name while ".hidden.avsc" keeps ".hidden", and "orders." loses only its
// trailing dot.
TEST(SchemaName, DerivedFromTheFileNameWithoutItsExtension) {
  struct Case {
    std::string file, name;
  } cases[] = {
      {"orders.avsc", "orders"},
      {"/tmp/x/orders.final.avsc", "orders.final"},
      {"dir.d/noext", "noext"},
      {"schemas/orders.avsc/", "orders"},
      {".avsc", ""},
      {"dir/.hidden.avsc", ".hidden"},
      {"orders.", "orders"},
  };
  for (const Case& c : cases) EXPECT_EQ(orvel::SchemaNameOf(c.file), c.name) << c.file;
}

// The name comes from --name or else from the file name, and the version from --version or else
// "Latest". --create posts to /schemas and puts the name in the body.
TEST_F(SchemasTest, AddDerivesNameAndVersionAndSendsTheFile) {
  http.Register(
      "POST", "/schemas/orders/versions",
      Answer(201, Info("orders", {Version(1, "Latest", "2019-03-05T14:07:09.123Z")}).dump()), 2);
  // The answer's contents do not matter here; only the request is checked.
  http.Register("POST", "/schemas/orders.final/versions", Answer(201, Info("x", {}).dump()));
  http.Register("POST", "/schemas/n/versions", Answer(201, Info("n", {}).dump()), 2);
  http.Register("POST", "/schemas", Answer(201, Info("", {}).dump()));
  const std::string orders = File("orders.avsc");
  struct Case {
    std::vector<std::string> args;
    std::string sent;
    nlohmann::ordered_json body;  // in the record's key order
  } cases[] = {
      {{"schema-add", orders},
       "POST /schemas/orders/versions?verify=false\n",
       {{"version", "Latest"}, {"definition", kValidSchema}}},
      {{"schema-add", "--file", File("d/orders.final.avsc")},
       "POST /schemas/orders.final/versions?verify=false\n",
       {{"version", "Latest"}, {"definition", kValidSchema}}},
      {{"schema-add", "--name", "n", "--version", "3", orders},
       "POST /schemas/n/versions?verify=false\n",
       {{"version", "3"}, {"definition", kValidSchema}}},
      // A flag's file wins over positional arguments, which are then ignored.
      {{"schema-add", "--file", File("n"), "other", "args"},
       "POST /schemas/n/versions?verify=false\n",
       {{"version", "Latest"}, {"definition", kValidSchema}}},
      // A new schema carries its name in the body; a dot file gives an empty name, sent as such.
      {{"schema-add", "--create", File(".avsc")},
       "POST /schemas?verify=false\n",
       {{"version", "Latest"}, {"definition", kValidSchema}, {"name", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "");
    // Keeps only the text from the last POST, which is this case's request.
    EXPECT_EQ(Sent().substr(Sent().rfind("POST")), c.sent);
    // The body is compared byte for byte with the ordered_json dump, so the key order version,
    // definition, name is checked as well.
    EXPECT_EQ(http.Requests().back().body, c.body.dump());
  }
  // One request per case: a successful add sends no verify or other follow-up.
  EXPECT_EQ(http.Requests().size(), std::size(cases));
  // A successful add prints the confirmation, two empty lines, then the schema's version table
  // built from the answer; this is the second use of the orders registration.
  EXPECT_EQ(Run({"schema-add", orders}).out,
            "Schema 'orders' version 'Latest' was added to the registry\n\n\n"
            "ID   Name     Version   State    Updated   \n"
            "1    orders   Latest    active   5 Mar 14:07:09   \nOK\n");
}

// Two positional arguments choose no file. An empty file argument gives an empty schema name,
// which is refused before the file is read.
TEST_F(SchemasTest, AddWithMissingSettingsSendsNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"schema-add"}, "Path to schema file has not been set"},
      {{"schema-add", "a.avsc", "b.avsc"}, "Path to schema file has not been set"},
      {{"schema-add", ""}, "The schema name has not been set"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "FAILED\n" + c.message + "\n\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(http.Requests().empty());
}

// schema-add and schema-verify read the file the same way and refuse it before sending: missing, a
// directory, empty or only whitespace, or not JSON.
TEST_F(SchemasTest, UnreadableEmptyOrInvalidFilesAreRefusedBeforeSending) {
  const std::string missing = (Home() / "files" / "missing.avsc").string();
  const std::string dir = (Home() / "files" / "dir.avsc").string();
  // A directory with a schema-like name exercises the not-a-regular-file case.
  std::filesystem::create_directories(dir);
  struct Case {
    std::string file, error;
  } cases[] = {
      {missing, "open " + missing + ": No such file or directory"},
      {dir, "read " + dir + ": not a regular file"},
      {File("empty.avsc", ""), (Home() / "files" / "empty.avsc").string() + " is empty"},
      {File("blank.avsc", " \n\t\n"), (Home() / "files" / "blank.avsc").string() + " is empty"},
      {File("bad.avsc", R"({"type": "record",)"),
       (Home() / "files" / "bad.avsc").string() + " is not JSON: "},
  };
  for (const Case& c : cases) {
    for (const char* command : {"schema-add", "schema-verify"}) {
      SCOPED_TRACE(std::string(command) + " " + c.file);
      auto r = Run({command, "--name", "n", "--file", c.file});
      EXPECT_EQ(
          r.err.rfind("FAILED\nThere was a problem reading the schema from specified file:\n", 0),
          0u)
          << r.err;
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_TRUE(http.Requests().empty());
}

// A 404 on add prints the error, and on stdout a hint to use --create followed by the failure
// line.
TEST_F(SchemasTest, AddToAMissingSchemaSuggestsCreate) {
  http.Register("POST", "/schemas/orders/versions",
                ErrorAnswer(404, "Schema 'orders' does not exist."));
  auto r = Run({"schema-add", File("orders.avsc")});
  EXPECT_EQ(r.err, kFailed +
                       "Error response from server. Status code: 404. Schema 'orders' does not "
                       "exist.\n\n");
  EXPECT_EQ(r.out,
            "Schema 'orders' is not in the registry, did you mean to use --create to add or "
            "verify a new schema?\n\n"
            "Failed to add schema 'orders' version 'Latest' to the registry\n\n");
}

// A 400 on add brings a second POST of the same body with ?verify=true, whose error carries the
// findings; both errors are printed.
TEST_F(SchemasTest, RefusedDefinitionIsVerifiedToShowTheFindings) {
  http.Register(
      "POST", "/schemas",
      {ErrorAnswer(400, "not valid"), ErrorAnswer(400, "not valid: a record needs fields")});
  auto r = Run({"schema-add", "--create", "--version", "2", File("orders.avsc")});
  EXPECT_EQ(r.err, kFailed + "Error response from server. Status code: 400. not valid\n\n" +
                       kFailed +
                       "Error response from server. Status code: 400. not valid: a record needs "
                       "fields\n\n");
  EXPECT_EQ(r.out, "Failed to add schema 'orders' version '2' to the registry\n\n");
  // The same schema is verified, with nothing asked or read again.
  EXPECT_EQ(Sent(), "POST /schemas?verify=false\nPOST /schemas?verify=true\n");
  // The verify request body equals the add body, so the file was not read again.
  EXPECT_EQ(Body(1), Body(0));
}

// A 201 whose body is not JSON is still a failure, even with --json.
TEST_F(SchemasTest, AddAnswerThatIsNotJsonIsAFailure) {
  http.Register("POST", "/schemas/orders/versions", StubResponse{.status = 201, .body = "<html>"});
  auto r = Run({"schema-add", "--json", File("orders.avsc")});
  EXPECT_EQ(r.err.rfind(kFailed, 0), 0u) << r.err;
  EXPECT_NE(r.out.find("Failed to add schema 'orders'"), std::string::npos);
}

// With --json the add answer is printed as received, with no confirmation or table.
TEST_F(SchemasTest, AddWithJsonPrintsOnlyTheBody) {
  const std::string body = Info("orders", {}).dump();
  http.Register("POST", "/schemas", StubResponse{.status = 201, .body = body});
  EXPECT_EQ(Run({"schema-add", "--create", "--json", File("orders.avsc")}).out, body + "\n");
}

// Interactive mode asks for name, version, file and create in turn, ignoring --name and --version.
// The empty first line brings the name question again, and the empty create answer leads to POST
// /schemas with the name in the body.
TEST_F(SchemasTest, InteractiveAnswersReplaceFlagsAndDefaultToCreate) {
  http.Register("POST", "/schemas", Answer(201, Info("orders", {}).dump()));
  const std::string file = File("x.avsc");
  auto r = Run({"schema-add", "-i", "--name", "flagged", "--version", "9"},
               "\norders\n2\n" + file + "\n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out.substr(0, r.out.find("Schema 'orders'")),
      "Name of the schema> \nPlease enter value.\nName of the schema> orders\nSchema version> 2\n"
      "Path to the file containing the schema> " +
          file + "\nCreate or verify a new schema in the registry> \n");
  EXPECT_NE(r.out.find("Schema 'orders' version '2' was added"), std::string::npos) << r.out;
  EXPECT_EQ(Sent(), "POST /schemas?verify=false\n");
  EXPECT_EQ(Body(0), (json{{"version", "2"}, {"definition", kValidSchema}, {"name", "orders"}}));
}

// Answering "no" to create adds a version to the existing schema. Input that ends before the
// create answer, or an answer such as "maybe", fails with "Unable to process input" and sends
// nothing.
TEST_F(SchemasTest, InteractiveNoAddsAVersionAndUnreadableAnswersStop) {
  http.Register("POST", "/schemas/orders/versions", Answer(201, Info("orders", {}).dump()));
  const std::string file = File("x.avsc");
  Run({"schema-add", "-i"}, "orders\n2\n" + file + "\nno\n");
  EXPECT_EQ(Sent(), "POST /schemas/orders/versions?verify=false\n");

  for (const std::string& input :
       {std::string("orders\n2\n"), "orders\n2\n" + file + "\nmaybe\n"}) {
    auto r = Run({"schema-add", "-i"}, input);
    EXPECT_EQ(r.err.rfind("FAILED\nUnable to process input\n", 0), 0u) << r.err;
  }
  EXPECT_EQ(http.Requests().size(), 1u);
}

TEST_F(SchemasTest, VerifyShowsTheVerdict) {
  // The answer body is this text encoded as one JSON string, including an escaped backslash.
  const std::string report = "{\n  \"valid\": true,\n  \"path\": \"C:\\\\new\"\n}";
  // Registered for the two runs without --create.
  http.Register("POST", "/schemas/orders/versions", Answer(200, json(report).dump()), 2);
  http.Register("POST", "/schemas", ErrorAnswer(409, "Schema 'orders' already exists."));
  const std::string file = File("orders.avsc");

  // Without --json only the verdict line is printed.
  EXPECT_EQ(Run({"schema-verify", file}).out, "Schema is valid\nOK\n");
  // The report, sent as one JSON string, is printed as the text it holds.
  EXPECT_EQ(Run({"schema-verify", "--json", file}).out, report + "\n");
  // With --create the verify goes to /schemas, where a 409 is an API failure and nothing is
  // printed on stdout.
  auto created = Run({"schema-verify", "--create", file});
  EXPECT_EQ(created.err, kFailed +
                             "Error response from server. Status code: 409. Schema 'orders' "
                             "already exists.\n\n");
  EXPECT_EQ(created.out, "");
  EXPECT_EQ(Sent(),
            "POST /schemas/orders/versions?verify=true\nPOST /schemas/orders/versions?verify=true\n"
            "POST /schemas?verify=true\n");
}

// A 404 on verify gives the same --create hint as a 404 on add.
TEST_F(SchemasTest, VerifyOfAMissingSchemaSuggestsCreate) {
  http.Register("POST", "/schemas/orders/versions", ErrorAnswer(404, "no such schema"));
  auto r = Run({"schema-verify", File("orders.avsc")});
  EXPECT_EQ(r.out,
            "Schema 'orders' is not in the registry, did you mean to use --create to add or "
            "verify a new schema?\n\n");
}

// Every answer other than a yes cancels, empty input included. An empty --id means the whole
// schema, and a positional argument after --name is ignored.
TEST_F(SchemasTest, RemoveAsksTheRightQuestionAndCancelsOnNo) {
  struct Case {
    std::vector<std::string> args;
    std::string question;
  } cases[] = {
      {{"schema-remove", "orders"}, "Really remove ALL versions of schema 'orders'?"},
      {{"schema-remove", "--name", "orders", "--id", ""},
       "Really remove ALL versions of schema 'orders'?"},
      {{"schema-remove", "--name", "orders", "--id", "3", "ignored"},
       "Really remove version id '3' of schema 'orders'?"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"n\n", "\n", "maybe\n", ""}) {
      auto r = Run(c.args, answer);
      EXPECT_EQ(r.out.rfind(c.question + "> ", 0), 0u) << r.out;
      EXPECT_NE(r.out.find("Removal canceled\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(SchemasTest, RemoveDeletesTheSchemaOrOneVersion) {
  // The name is encoded as a single path segment, so "a b/c" becomes a%20b%2Fc.
  http.Register("DELETE", "/schemas/a%20b%2Fc", StubResponse{.status = 204});
  http.Register("DELETE", "/schemas/a%20b%2Fc/versions/3", StubResponse{.status = 204});
  EXPECT_EQ(Run({"schema-remove", "a b/c"}, "y\n").out,
            "Really remove ALL versions of schema 'a b/c'?> y\nSchema a b/c removed\nOK\n");
  // --force skips the question, and --id adds /versions/<id> to the path.
  EXPECT_EQ(Run({"schema-remove", "--name", "a b/c", "--id", "3", "--force"}).out,
            "Schema a b/c removed\nOK\n");
  EXPECT_EQ(Sent(), "DELETE /schemas/a%20b%2Fc\nDELETE /schemas/a%20b%2Fc/versions/3\n");
}

// No name, two positional names, or an empty --name all give the same message before any request;
// a server 404 then prints the error with nothing on stdout.
TEST_F(SchemasTest, RemoveNeedsANameAndReportsRefusals) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"schema-remove", "--force"},
                                                                {"schema-remove", "a", "b"},
                                                                {"schema-remove", "--name", ""}}) {
    auto r = Run(args);
    EXPECT_EQ(r.err, "FAILED\nThe schema name has not been set\n\n");
  }
  EXPECT_TRUE(http.Requests().empty());
  http.Register("DELETE", "/schemas/orders", ErrorAnswer(404, "Schema 'orders' does not exist."));
  auto r = Run({"schema-remove", "orders", "--force"});
  EXPECT_EQ(r.err, kFailed +
                       "Error response from server. Status code: 404. Schema 'orders' does not "
                       "exist.\n\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(SchemasTest, TraceLogsRequestsWithoutTheCredential) {
  std::ostringstream log;
  // The log is captured in the string stream and set back to std::cout before the checks.
  orvel::ovlog::SetOutput(log);
  http.Register("POST", "/schemas/orders/versions", ErrorAnswer(404, "gone"));
  http.Register("GET", "/schemas", Answer(200, "[]"));
  const std::string file = File("orders.avsc");
  // At level info, schema-add logs each step, including a curl line in which the credential is
  // replaced by "<api key>".
  Run({"schema-add", "--trace", "info", file});
  Run({"schemas", "--trace", "error"});
  orvel::ovlog::SetOutput(std::cout);
  const std::string text = log.str();
  for (const std::string& line : std::vector<std::string>{
           "[schema-add] Single argument is treated as the file name - using " + file + "\n",
           "[schema-add] Base : orders.avsc, ext : .avsc\n",
           "[schema-add] No schema version specified so using default of Latest\n",
           "[schema-add] Updating existing schema\n",
           "[schema-add] Schema API endpoint : https://admin.example/schemas/orders/versions\n",
           "[schema-add] curl -k -X POST -H \"Accept:application/json\" -H "
           "\"Authorization:bearer <api key>\" "
           "https://admin.example/schemas/orders/versions?verify=false --data '{\"version\":",
           "[schema-add] Error Error response from server. Status code: 404. gone\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
  EXPECT_NE(text.find("Trace start : schema-add "), std::string::npos) << text;
  EXPECT_NE(text.find("--trace info "), std::string::npos) << text;
  // The trace start line lists the flags with their values, marking defaults.
  EXPECT_NE(text.find("--create false (default) "), std::string::npos) << text;
  EXPECT_NE(text.find("Trace start : schemas "), std::string::npos) << text;
  // At level error the listing's information lines stay out.
  EXPECT_EQ(text.find("[schemas] Schemas API endpoint"), std::string::npos) << text;
  // The token "tok" appears nowhere in the log.
  EXPECT_EQ(text.find("tok"), std::string::npos) << text;
}

}  // namespace
}  // namespace testing_orvel
