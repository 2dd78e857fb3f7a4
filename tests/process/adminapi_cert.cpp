// The stand-in's certificate maker, compiled into the process tests with the server.
#include "adminapi/cert.cpp"  // NOLINT(bugprone-suspicious-include)
