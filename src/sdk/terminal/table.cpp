#include "sdk/terminal/table.h"

#include <utf8proc.h>

#include <algorithm>

#include "sdk/terminal/color.h"

namespace sdk::terminal {
namespace {

// Output is handed to the stream in pieces of about this size, so that a table of many
// thousand rows is neither written line by line nor held whole a second time.
constexpr std::size_t kFlushSize = 64 * 1024;

std::size_t UnicodeWidth(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto* end = p + text.size();
  std::size_t width = 0;
  while (p < end) {
    if (*p == 0x1b && p + 1 < end && p[1] == '[') {
      // Colour sequence: ESC [ parameters, then one final byte in @..~.
      p += 2;
      while (p < end && (*p < 0x40 || *p > 0x7e)) ++p;
      if (p < end) ++p;
      continue;
    }
    utf8proc_int32_t codepoint = 0;
    auto n = utf8proc_iterate(p, end - p, &codepoint);
    if (n <= 0) {  // a stray byte still takes a column
      ++width;
      ++p;
      continue;
    }
    width += static_cast<std::size_t>(utf8proc_charwidth(codepoint));
    p += n;
  }
  return width;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  // Printable ASCII, by far the most common cell, takes one column a byte.
  for (char c : text) {
    if (c < 0x20 || c > 0x7e) return UnicodeWidth(text);
  }
  return text.size();
}

Table::Table(std::ostream& out, std::vector<std::string> headers)
    : out_(out), columns_(headers.size()), widths_(headers.size(), 0) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    headerCells_.push_back(store(headerText_, headers[i]));
    widen(i, headerCells_.back().width);
  }
}

Table::Span Table::store(std::string& text, std::string_view cell) {
  Span stored{text.size(), cell.size(), DisplayWidth(cell)};
  text.append(cell);
  return stored;
}

Table::Cell Table::packed(const Span& span) {
  if (span.length < kLong && span.width < kLong && span.offset <= UINT32_MAX) {
    return {static_cast<std::uint32_t>(span.offset), static_cast<std::uint16_t>(span.length),
            static_cast<std::uint16_t>(span.width)};
  }
  long_.push_back(span);
  return {static_cast<std::uint32_t>(long_.size() - 1), kLong, kLong};
}

Table::Span Table::span(const Cell& cell) const {
  if (cell.length == kLong) return long_[cell.offset];
  return {cell.offset, cell.length, cell.width};
}

std::size_t Table::Add(const std::vector<std::string>& cells) {
  rest_.assign(cells.begin(), cells.end());
  return addRow();
}

std::size_t Table::Add(std::initializer_list<std::string_view> cells) {
  rest_.assign(cells);
  return addRow();
}

void Table::Set(std::size_t row, std::size_t column, std::string_view text) {
  Span stored = store(text_, text);  // the old text stays, unused
  cells_[rowStarts_[row] + column] = packed(stored);
  widen(column, stored.width);
}

void Table::widen(std::size_t column, std::size_t width) {
  // Callers keep rows within the header's columns; a longer row is not worth a crash.
  if (column >= widths_.size()) widths_.resize(column + 1, 0);
  widths_[column] = std::max(widths_[column], width);
}

std::size_t Table::addRow() {
  std::size_t first = rowStarts_.size();
  bool more = true;
  while (more) {
    more = false;
    rowStarts_.push_back(cells_.size());
    Span stored{};
    for (std::size_t column = 0; column < rest_.size(); ++column) {
      std::string_view& rest = rest_[column];
      auto nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      // A cell equal to the one before it (a replica list and its in-sync list, most often)
      // shares its text.
      if (column == 0 || line != std::string_view(text_).substr(stored.offset, stored.length)) {
        stored = store(text_, line);
      }
      cells_.push_back(packed(stored));
      widen(column, stored.width);
      if (nl == std::string_view::npos) {
        rest = {};
      } else {
        rest.remove_prefix(nl + 1);
        more = true;  // the line break opens another row, even when nothing follows it
      }
    }
    // A cell of fewer lines than its row's others leaves empty cells in the later rows.
  }
  return first;
}

void Table::Print() {
  std::string buffer;
  buffer.reserve(kFlushSize + 1024);
  if (!headerPrinted_) {
    for (std::size_t i = 0; i < headerCells_.size(); ++i)
      printCell(buffer, headerText_, headerCells_[i], i, true);
    buffer += '\n';
    headerPrinted_ = true;
  }
  rowStarts_.push_back(cells_.size());  // the end of the last row
  auto cell = cells_.cbegin();
  for (auto start = rowStarts_.cbegin(); start + 1 != rowStarts_.cend(); ++start) {
    for (std::size_t i = 0; i < start[1] - start[0]; ++i, ++cell)
      printCell(buffer, text_, span(*cell), i, false);
    buffer += '\n';
    if (buffer.size() >= kFlushSize) {
      out_.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  out_.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  text_.clear();
  cells_.clear();
  rowStarts_.clear();
  long_.clear();
}

void Table::printCell(std::string& buffer, std::string_view text, const Span& span,
                      std::size_t column, bool isHeader) const {
  std::string_view cell = text.substr(span.offset, span.length);
  if (isHeader) {
    buffer += HeaderColor(cell);
  } else if (column == 0 && ColorsEnabled()) {  // without colours the text is the cell itself
    buffer += TableContentHeaderColor(cell);
  } else {
    buffer += cell;
  }
  if (column + 1 < columns_) buffer.append(widths_[column] - span.width, ' ');
  buffer += "   ";
}

}  // namespace sdk::terminal
