// Tables whose columns line up on the terminal.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::terminal {

// Aligned columns. Rows wait until Print; the header is printed by the first Print only and
// column widths only grow, so a table printed page by page stays aligned.
class Table {
 public:
  Table(std::ostream& out, std::vector<std::string> headers);

  // Multi-line cells become several rows, line k of every cell in row k.
  void Add(const std::vector<std::string>& cells);
  void Print();

 private:
  void printLine(const std::vector<std::string>& cells, bool isHeader);

  std::ostream& out_;
  std::vector<std::string> headers_;
  std::vector<std::size_t> widths_;
  bool headerPrinted_ = false;
  std::vector<std::vector<std::string>> rows_;
};

// Columns `text` takes on a terminal: colour sequences take none, East Asian wide and
// full-width characters two.
std::size_t DisplayWidth(std::string_view text);

}  // namespace sdk::terminal
