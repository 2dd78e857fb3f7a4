/*
 * Tells public cloud names from all others by exact match against a fixed list, and picks the CLI
 * name from that.
 */
#include "plugin/mode.h"

namespace orvel {

bool IsPublicName(std::string_view name) {
  for (std::string_view pub : {"vd", "verdane", "hx", "hoxa", "staging"}) {
    if (name == pub) return true;
  }
  return false;
}

std::string CLINameFor(std::string_view cloudName) {
  return IsPublicName(cloudName) ? std::string(cloudName) : "tarnix";
}

}  // namespace orvel
