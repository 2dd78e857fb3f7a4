// What the process has reported to the person so far, so that its entry can give scripts that
// ask for it an exit status telling a failed run from a successful one.
#pragma once

namespace sdk::terminal {

void ReportFailure();     // "FAILED" was printed
void ReportUsageError();  // the command line was refused

// The status of a run that asked for strict statuses: a run that would end with 0 ends with 2
// after a usage error and with 1 after a printed failure; every other status stays.
int StrictExitStatus(int status);

}  // namespace sdk::terminal
