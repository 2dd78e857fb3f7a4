// rcapi: a local stand-in of the public cloud's identity token endpoint and resource
// controller, for the demo and for tests.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rcapi/server.h"

namespace {

constexpr const char* kUsage =
    "usage: rcapi [--port N] [--per-page N] [--access-token T] [--client-id ID "
    "--client-secret S]\n             [--refresh-token T]... [--data FILE]\n";

constexpr const char* kHelp = R"(
A stand-in of the public cloud's identity service (its token endpoint) and resource
controller (service instances and keys) on one address. Prints "listening on URL" when it
serves, and runs until ended.

  --port N                 port on 127.0.0.1 (default: any free port)
  --per-page N             page size of the controller's listings (default 20)
  --access-token T         the controller requires "Authorization: Bearer" with T or a token
                           the identity endpoint issued (default: anyone may list)
  --client-id ID --client-secret S
                           the OAuth client the token endpoint accepts (default hx, hx)
  --refresh-token T        a refresh token the token endpoint accepts (repeatable); each
                           refresh issues a new one that is accepted too
  --data FILE              the account, JSON:
                           {"instances": [{"guid", "name", "resource_id", "state"}],
                            "keys": [{"id", "name", "resource_id", "instance_id",
                                      "kafka_admin_url"}]}
  --help                   this text
)";

// Exit status 2 for any bad command line, without naming the problem; 1 is kept for an unreadable
// data file or a server that fails to start.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Appends to the options, so repeated --data files add up. The JSON is parsed without exceptions,
// and the function returns false when the file can't be read or isn't JSON. Missing fields become
// empty strings, and an instance's state defaults to active.
bool LoadData(const std::string& path, rcapi::Options& options) {
  std::ifstream in(path);
  auto data = nlohmann::json::parse(in, nullptr, false);
  if (!in || data.is_discarded()) return false;
  for (const auto& i : data.value("instances", nlohmann::json::array())) {
    options.instances.push_back({i.value("guid", ""), i.value("name", ""),
                                 i.value("resource_id", ""), i.value("state", "active")});
  }
  for (const auto& k : data.value("keys", nlohmann::json::array())) {
    options.keys.push_back({k.value("id", ""), k.value("name", ""), k.value("resource_id", ""),
                            k.value("instance_id", ""), k.value("kafka_admin_url", "")});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  rcapi::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    // Every option but --help takes a value, so an option in last place is a usage error.
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (arg == "--port") {
      // atoi gives 0 for text that is not a number: for --port that means any free port, and for
      // --per-page the check after the loop rejects it.
      options.port = std::atoi(value.c_str());
    } else if (arg == "--per-page") {
      options.perPage = std::atoi(value.c_str());
    } else if (arg == "--access-token") {
      options.accessToken = value;
    } else if (arg == "--client-id") {
      options.clientId = value;
    } else if (arg == "--client-secret") {
      options.clientSecret = value;
    } else if (arg == "--refresh-token") {
      // A set, so a token given twice is kept once.
      options.refreshTokens.insert(value);
    } else if (arg == "--data") {
      if (!LoadData(value, options)) {
        std::cerr << "rcapi: cannot read " << value << "\n";
        return 1;
      }
    } else {
      return Usage();
    }
  }
  // Page uses perPage as its default limit and answers 400 to limits below one, so a smaller value
  // here would fail every listing that has no limit parameter.
  if (options.perPage < 1) return Usage();
  // Server takes Options by value, so later changes to `options` do not reach it.
  rcapi::Server server(options);
  if (auto err = server.Start()) {
    std::cerr << "rcapi: " << *err << "\n";
    return 1;
  }
  // std::endl flushes, so a pipe can read the URL before Wait blocks.
  std::cout << "listening on " << server.URL() << std::endl;
  server.Wait();
  return 0;
}
