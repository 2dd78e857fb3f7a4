// Asks for a password through the terminal UI and says how long the answer was, so that tests
// on a real terminal can drive a hidden input without the answer ever being shown.
#include <iostream>

#include "sdk/terminal/ui.h"

int main() {
  auto ui = sdk::terminal::NewStdUI();
  auto answer = ui.AskForPassword("Password");
  if (!answer) {
    ui.Failed(answer.error().message);
    return 1;
  }
  ui.Say("received %d characters", static_cast<int>(answer->size()));
  return 0;
}
