// adminapi: a local stand-in of an Orvel admin API for the demo and for tests.
//   adminapi [--port N] [--tls] [--cert FILE --key FILE] [--seed N] [--incident-ids]
//            [--no-certificates] [--per-page N] [--topic NAME:PARTITIONS]... [--group ID:TOPIC]...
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

int Usage() {
  std::cerr << "usage: adminapi [--port N] [--tls] [--cert FILE --key FILE] [--seed N] "
               "[--incident-ids] [--no-certificates] [--per-page N] [--topic NAME:PARTITIONS]... "
               "[--group ID:TOPIC]...\n";
  return 2;
}

// "name:value" split at its last colon.
std::optional<std::pair<std::string, std::string>> Pair(std::string_view arg) {
  auto colon = arg.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == arg.size()) return std::nullopt;
  return std::pair{std::string(arg.substr(0, colon)), std::string(arg.substr(colon + 1))};
}

}  // namespace

int main(int argc, char** argv) {
  adminapi::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--tls") {
      options.tls = true;
    } else if (arg == "--incident-ids") {
      options.incidentIds = true;
    } else if (arg == "--no-certificates") {
      options.certificates = false;
    } else if (arg == "--port" && hasValue) {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::atoi(argv[++i]);
    } else if (arg == "--per-page" && hasValue) {
      options.defaultPerPage = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--topic" && hasValue) {
      auto pair = Pair(argv[++i]);
      if (!pair || std::atoi(pair->second.c_str()) < 1) return Usage();
      options.topics.emplace_back(pair->first, std::atoi(pair->second.c_str()));
    } else if (arg == "--group" && hasValue) {
      auto pair = Pair(argv[++i]);
      if (!pair) return Usage();
      options.groups.push_back(*pair);
    } else if (arg == "--cert" && hasValue) {
      options.certFile = argv[++i];
    } else if (arg == "--key" && hasValue) {
      options.keyFile = argv[++i];
    } else {
      return Usage();
    }
  }
  if (options.certFile.empty() != options.keyFile.empty()) return Usage();
  adminapi::Server server(options);
  if (auto err = server.Start()) {
    std::cerr << "adminapi: " << *err << "\n";
    return 1;
  }
  std::cout << "listening on " << server.URL() << std::endl;
  server.Wait();
  return 0;
}
