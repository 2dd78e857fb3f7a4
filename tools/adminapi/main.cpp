// adminapi: a local stand-in of an Orvel admin API for the demo and for tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "adminapi/server.h"

namespace {

// Printed to stderr on any bad argument, and to stdout before the help text.
constexpr const char* kUsage =
    "usage: adminapi [--port N] [--tls] [--cert FILE --key FILE] [--seed N] [--incident-ids]\n"
    "                [--per-page N] [--topic NAME:PARTITIONS]... [--group ID:TOPIC[:MEMBERS]]...\n";

constexpr const char* kHelp = R"(
A local stand-in of an Orvel instance's admin API, keeping its topics, consumer groups and
configuration in memory. Prints "listening on URL" when it serves, and runs until ended.

  --port N                 port on 127.0.0.1 (default: any free port)
  --tls                    serve HTTPS, with a self-signed certificate made at start
  --cert FILE --key FILE   with --tls: present this certificate and key (PEM) instead
  --seed N                 start with N demo topics and two demo consumer groups
  --incident-ids           error bodies carry an "incident_id", as the public service's do
  --per-page N             page size of listings when the request names none (default 20)
  --topic NAME:PARTITIONS  start with this topic (repeatable)
  --group ID:TOPIC[:MEMBERS]
                           start with this consumer group, an offset committed on every
                           partition of TOPIC, and MEMBERS members sharing them (repeatable)
  --help                   this text
)";

int Usage() {
  std::cerr << kUsage;
  // Exit status 2 marks a command-line error, distinct from the 1 returned when the server cannot
  // start.
  return 2;
}

// "name:value" split at its last colon.
std::optional<std::pair<std::string, std::string>> Pair(std::string_view arg) {
  // Splitting at the last colon lets the name contain colons. For example, "a:b:3" gives ("a:b",
  // "3"). An empty name or value is refused.
  auto colon = arg.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == arg.size()) return std::nullopt;
  return std::pair{std::string(arg.substr(0, colon)), std::string(arg.substr(colon + 1))};
}

// "id:topic" or "id:topic:members".
std::optional<adminapi::Options::GroupFixture> Group(std::string_view arg) {
  // The ID ends at the first colon, and the remainder is either a topic or "topic:members". For
  // example, "g1:orders:2" gives topic orders with 2 members, and "g1:orders" leaves members at
  // its default.
  auto first = arg.find(':');
  if (first == std::string_view::npos || first == 0) return std::nullopt;
  adminapi::Options::GroupFixture group{.id = std::string(arg.substr(0, first))};
  std::string_view rest = arg.substr(first + 1);
  if (auto pair = Pair(rest)) {
    group.topic = pair->first;
    // atoi gives 0 for non-numeric text, so "g1:my:topic" reads "topic" as a member count and is
    // refused.
    group.members = std::atoi(pair->second.c_str());
    if (group.members < 1) return std::nullopt;
  } else {
    group.topic = std::string(rest);
  }
  // Pair never returns an empty topic, so this catches only an empty remainder such as "g1:".
  if (group.topic.empty()) return std::nullopt;
  return group;
}

}  // namespace

int main(int argc, char** argv) {
  adminapi::Options options;
  // A value-taking flag given as the last argument fails its hasValue test and falls through to
  // the usage error.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    } else if (arg == "--tls") {
      options.tls = true;
    } else if (arg == "--incident-ids") {
      options.incidentIds = true;
    } else if (arg == "--port" && hasValue) {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::atoi(argv[++i]);
    } else if (arg == "--per-page" && hasValue) {
      // A page size below 1, or non-numeric text, becomes 1.
      options.defaultPerPage = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--topic" && hasValue) {
      auto pair = Pair(argv[++i]);
      // The partition count must parse to at least 1, and non-numeric text counts as 0.
      if (!pair || std::atoi(pair->second.c_str()) < 1) return Usage();
      options.topics.emplace_back(pair->first, std::atoi(pair->second.c_str()));
    } else if (arg == "--group" && hasValue) {
      auto group = Group(argv[++i]);
      if (!group) return Usage();
      options.groups.push_back(*group);
    } else if (arg == "--cert" && hasValue) {
      options.certFile = argv[++i];
    } else if (arg == "--key" && hasValue) {
      options.keyFile = argv[++i];
    } else {
      return Usage();
    }
  }
  // A certificate and a key must be given together or not at all.
  if (options.certFile.empty() != options.keyFile.empty()) return Usage();
  adminapi::Server server(options);
  if (auto err = server.Start()) {
    std::cerr << "adminapi: " << *err << "\n";
    return 1;
  }
  // std::endl flushes, so a process reading stdout sees the URL as soon as the server is up.
  std::cout << "listening on " << server.URL() << std::endl;
  server.Wait();
  return 0;
}
