// Tables whose columns line up on the terminal.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::terminal {

// Aligned columns. Rows wait until Print; the header is printed by the first Print only and
// column widths only grow, so a table printed page by page stays aligned.
class Table {
 public:
  Table(std::ostream& out, std::vector<std::string> headers);

  // Multi-line cells become several rows, line k of every cell in row k. The cells are copied,
  // with their control characters escaped: most are servers' words. Returns the number of the
  // (first) row added among those waiting for Print.
  std::size_t Add(const std::vector<std::string>& cells);
  std::size_t Add(std::initializer_list<std::string_view> cells);
  // A row of cells the command made itself (numbers, its own colours), shown as given.
  std::size_t AddOwn(std::initializer_list<std::string_view> cells);
  // Replaces a cell of a row waiting for Print with the one-line `text`, the command's own and
  // shown as given; one the row does not have is left alone.
  void Set(std::size_t row, std::size_t column, std::string_view text);
  void Print();

 private:
  // Pending rows are encoded one after another in blocks, so that a table of many rows costs
  // no allocation per cell and a few bytes of bookkeeping: a cell is a byte of length and one
  // of display width (measured once), then its text; kSame repeats the cell before it in its
  // row (a replica list and its in-sync list, most often); kLong opens a cell too long for a
  // byte, its length and width following in full; kEnd ends the row. A row is never split
  // between blocks.
  static constexpr unsigned char kEnd = 0xfd, kSame = 0xfe, kLong = 0xff;
  // A cell to print: its text and display width.
  struct Cell {
    std::string_view text;
    std::size_t width;
  };
  // A cell given by Set, applied as the rows are printed.
  struct Replaced {
    std::pair<std::size_t, std::size_t> at;  // row, column
    std::string text;
    std::size_t width;
  };

  std::size_t addRow(bool escape);
  // Appends the cell `line`, of display width `width`, to the row being encoded.
  void encode(std::string_view line, std::size_t width);
  // Reads the cell at `p` into `cell` (kSame leaves it as it is) and moves past it; false, past
  // the marker, at the end of a row.
  static bool decode(const char*& p, Cell& cell);
  void widen(std::size_t column, std::size_t width);
  void printCell(std::string& buffer, const Cell& cell, std::size_t column, bool isHeader) const;

  std::ostream& out_;
  std::vector<std::size_t> widths_;
  bool headerPrinted_ = false;
  std::vector<std::string> headers_;
  std::vector<std::size_t> headerWidths_;
  std::vector<std::string> blocks_;
  std::size_t rows_ = 0;
  std::vector<Replaced> replaced_;
  std::string row_;                     // the row being encoded, kept for its capacity
  std::vector<std::string_view> rest_;  // Add's unread lines of each cell, kept for its capacity
};

// Columns `text` takes on a terminal: colour sequences take none, East Asian wide and
// full-width characters two.
std::size_t DisplayWidth(std::string_view text);

}  // namespace sdk::terminal
