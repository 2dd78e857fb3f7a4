// The admin API stand-in, compiled into the process tests so they can run it in-process.
#include "adminapi/server.cpp"  // NOLINT(bugprone-suspicious-include)
