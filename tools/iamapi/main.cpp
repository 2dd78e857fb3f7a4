// iamapi: a local stand-in of the private platform's access management services (service
// IDs, service policies, API keys) and identity management teams, for the demo and for tests.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "iamapi/server.h"

namespace {

// Every option takes a value; --team may repeat, each one adding a team in order.
constexpr const char* kUsage =
    "usage: iamapi [--port N] [--access-token T] [--team NAME]... [--service-ids N --bound-to "
    "CRN]\n"
    "  --port N          listen on 127.0.0.1:N (default: any free port)\n"
    "  --access-token T  accept only requests with \"Authorization: Bearer T\"\n"
    "  --team NAME       a team that exists (ids team-1, team-2, ... in order); repeatable\n"
    "  --service-ids N   N service IDs made up at start, bound to CRN\n"
    "  --bound-to CRN    the release CRN those service IDs are bound to\n";

int Usage(std::ostream& out, int status) {
  out << kUsage;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  iamapi::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(std::cout, 0);
    // An option at the end without its value, like an unknown option, prints the usage and exits
    // with 2.
    if (i + 1 >= argc) return Usage(std::cerr, 2);
    std::string value = argv[++i];
    if (arg == "--port") {
      // atoi gives 0 for text that is not a number, so "--port x" means any free port.
      options.port = std::atoi(value.c_str());
    } else if (arg == "--access-token") {
      options.accessToken = value;
    } else if (arg == "--team") {
      options.teams.push_back(value);
    } else if (arg == "--service-ids") {
      options.serviceIDs = std::atoi(value.c_str());
    } else if (arg == "--bound-to") {
      options.boundTo = value;
    } else {
      return Usage(std::cerr, 2);
    }
  }
  iamapi::Server server(options);
  // Start returns an error text when binding fails; otherwise the URL is printed and flushed by
  // std::endl before Wait blocks while serving.
  if (auto err = server.Start()) {
    std::cerr << "iamapi: " << *err << "\n";
    return 1;
  }
  std::cout << "listening on " << server.URL() << std::endl;
  server.Wait();
  return 0;
}
