// adminapi: a local stand-in of an Orvel admin API for the demo and for tests.
//   adminapi [--port N] [--tls] [--cert FILE --key FILE] [--seed N] [--incident-ids]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "adminapi/server.h"

namespace {

int Usage() {
  std::cerr << "usage: adminapi [--port N] [--tls] [--cert FILE --key FILE] [--seed N] "
               "[--incident-ids]\n";
  return 2;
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
    } else if (arg == "--port" && hasValue) {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::atoi(argv[++i]);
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
