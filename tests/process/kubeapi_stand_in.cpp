// Builds the Kubernetes API stand-in into the process tests, so they can run it on a thread.
#include "kubeapi/certs.cpp"   // NOLINT(bugprone-suspicious-include)
#include "kubeapi/server.cpp"  // NOLINT(bugprone-suspicious-include)
