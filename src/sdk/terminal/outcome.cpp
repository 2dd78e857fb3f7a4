#include "sdk/terminal/outcome.h"

namespace sdk::terminal {
namespace {

enum class Outcome { Ran, Failed, UsageError };

Outcome reported = Outcome::Ran;

}  // namespace

// A usage error is also printed as a failure; it stays the more telling of the two.
void ReportFailure() {
  if (reported == Outcome::Ran) reported = Outcome::Failed;
}

void ReportUsageError() { reported = Outcome::UsageError; }

int StrictExitStatus(int status) {
  if (status != 0) return status;
  switch (reported) {
    case Outcome::Failed:
      return 1;
    case Outcome::UsageError:
      return 2;
    case Outcome::Ran:
      break;
  }
  return 0;
}

}  // namespace sdk::terminal
