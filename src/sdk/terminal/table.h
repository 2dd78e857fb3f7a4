// Tables whose columns line up on the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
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

  // Multi-line cells become several rows, line k of every cell in row k. The cells are copied.
  // Returns the number of the (first) row added among those waiting for Print.
  std::size_t Add(const std::vector<std::string>& cells);
  std::size_t Add(std::initializer_list<std::string_view> cells);
  // Replaces a cell of a row waiting for Print with the one-line `text`.
  void Set(std::size_t row, std::size_t column, std::string_view text);
  void Print();

 private:
  // Where a cell's text lies in its table's text, and its display width, measured once.
  struct Span {
    std::size_t offset, length, width;
  };
  // A cell of a pending row as stored: cells are many and mostly short, so one of 65,535 bytes
  // or more is marked kLong and keeps its span in long_[offset].
  struct Cell {
    std::uint32_t offset;
    std::uint16_t length;
    std::uint16_t width;
  };
  static constexpr std::uint16_t kLong = 0xffff;

  std::size_t addRow();
  // Appends `cell` to `text` and measures it.
  static Span store(std::string& text, std::string_view cell);
  Cell packed(const Span& span);
  Span span(const Cell& cell) const;
  void widen(std::size_t column, std::size_t width);
  void printCell(std::string& buffer, std::string_view text, const Span& span, std::size_t column,
                 bool isHeader) const;

  std::ostream& out_;
  std::size_t columns_;
  std::vector<std::size_t> widths_;
  bool headerPrinted_ = false;
  std::string headerText_;
  std::vector<Span> headerCells_;
  // Pending rows, stored flat so that a table of many rows costs no allocation per cell: the
  // cells of row r are cells_[rowStarts_[r]] up to the next row's start. Blocks, not one array:
  // growing them copies nothing and leaves no outgrown array behind.
  std::string text_;
  std::deque<Cell> cells_;
  std::deque<std::size_t> rowStarts_;
  std::vector<Span> long_;
  std::vector<std::string_view> rest_;  // Add's unread lines of each cell, kept for its capacity
};

// Columns `text` takes on a terminal: colour sequences take none, East Asian wide and
// full-width characters two.
std::size_t DisplayWidth(std::string_view text);

}  // namespace sdk::terminal
