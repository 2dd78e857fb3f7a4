// kubeapi: a stand-in Kubernetes API server listing services, for tests and the demo.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kubeapi/server.h"

namespace {

// True once the whole file is in `out`; a file that can't be opened leaves the stream neither good
// nor at its end, so this returns false.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return in.good() || in.eof();
}

constexpr const char* kUsage =
    "usage: kubeapi --services FILE [--port N] [--plain | --cert-out FILE]\n"
    "               [--token T] [--basic USER:PASS] [--client-ca FILE]\n"
    "               [--allowed-namespaces NS,NS]\n";

constexpr const char* kHelp = R"(
A stand-in Kubernetes API server that lists services by namespace and label selector.
Prints "listening on URL" when it serves, and runs until ended.

  --services FILE          the services, a JSON array of {"namespace", "name", "type",
                           "labels": {...}, "ports": [{"name", "nodePort"}]} (required)
  --port N                 port on 127.0.0.1 (default: any free port)
  --plain                  serve HTTP instead of HTTPS
  --cert-out FILE          write the CA that signed the server's certificate to FILE, for
                           the kubeconfig to trust
  --token T                require "Authorization: Bearer T"
  --basic USER:PASS        require this basic authentication
  --client-ca FILE         require a client certificate signed by this CA (PEM)
  --allowed-namespaces NS,NS
                           forbid (403) listings in any other namespace
  --help                   this text
)";

// Exit status 2 marks a bad command line, kept apart from the 1 of a server that fails to start or
// a certificate file that can't be written.
int Usage(const std::string& problem) {
  std::cerr << "kubeapi: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kubeapi::Options options;
  std::string servicesFile, certOut, clientCAFile;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    // --plain and --help are the only options without a value; every other one takes the next
    // argument, so an option in last place is reported as missing its value.
    if (arg == "--plain") {
      options.plain = true;
      continue;
    }
    if (i + 1 == argc) return Usage("missing value or unknown option: " + arg);
    const std::string value = argv[++i];
    // For --port, std::atoi gives 0 for text that is not a number, and Start takes 0 as any free
    // port.
    if (arg == "--services")
      servicesFile = value;
    else if (arg == "--port")
      port = std::atoi(value.c_str());
    else if (arg == "--cert-out")
      certOut = value;
    else if (arg == "--token")
      options.token = value;
    else if (arg == "--basic")
      options.basic = value;
    else if (arg == "--client-ca")
      clientCAFile = value;
    else if (arg == "--allowed-namespaces") {
      // "a,b" gives the names a and b; an empty element, as in "a,,b", adds the empty name, which
      // ListServices reads as the cluster scope.
      std::istringstream list(value);
      for (std::string ns; std::getline(list, ns, ',');) options.allowedNamespaces.push_back(ns);
    } else {
      return Usage("unknown option: " + arg);
    }
  }
  if (servicesFile.empty()) return Usage("--services is required");

  std::string text;
  if (!ReadFile(servicesFile, text)) return Usage("cannot read " + servicesFile);
  if (auto err = kubeapi::ParseServices(text, options.services)) return Usage(*err);
  // The CA must be read into the options before Start takes them by move.
  if (!clientCAFile.empty() && !ReadFile(clientCAFile, options.clientCAPem)) {
    return Usage("cannot read " + clientCAFile);
  }

  std::string error;
  auto server = kubeapi::Server::Start(std::move(options), error, port);
  if (!server) {
    std::cerr << "kubeapi: " << error << "\n";
    return 1;
  }
  // The file is written only when the server reports a CA PEM; otherwise --cert-out is ignored.
  if (!certOut.empty() && !server->CAPem().empty()) {
    std::ofstream out(certOut, std::ios::binary | std::ios::trunc);
    out << server->CAPem();
    if (!out.flush()) {
      std::cerr << "kubeapi: cannot write " << certOut << "\n";
      return 1;
    }
  }
  // std::endl flushes, so a pipe can read the URL before Wait blocks.
  std::cout << "listening on " << server->URL() << std::endl;
  server->Wait();
  return 0;
}
