#include "sdk/terminal/table.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "sdk/terminal/color.h"
#include "sdk/terminal/controls.h"

namespace sdk::terminal {
namespace {

// Output is handed to the stream in pieces of about this size, so that a table of many
// thousand rows is neither written line by line nor held whole a second time.
constexpr std::size_t kFlushSize = 64 * 1024;
// Pending rows are kept in blocks of about this size.
constexpr std::size_t kBlockSize = 64 * 1024;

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

// Whether `text` is printable ASCII, by far the most common cell: one line, one column a byte,
// nothing to escape. Eight bytes are looked at together while eight are left.
bool Printable(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const char* p = text.data();
  const char* end = p + text.size();
  for (; end - p >= 8; p += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    // The high bit of a byte below 0x20 or above 0x7e (bytes past such a byte may be marked too).
    if ((((w - kOnes * 0x20) & ~w) | (w + kOnes) | w) & (kOnes * 0x80)) return false;
  }
  for (; p != end; ++p) {
    if (*p < 0x20 || *p > 0x7e) return false;
  }
  return true;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  return Printable(text) ? text.size() : UnicodeWidth(text);
}

Table::Table(std::ostream& out, std::vector<std::string> headers)
    : out_(out), widths_(headers.size(), 0), headers_(std::move(headers)) {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    headerWidths_.push_back(DisplayWidth(headers_[i]));
    widen(i, headerWidths_.back());
  }
}

std::size_t Table::Add(const std::vector<std::string>& cells) {
  rest_.assign(cells.begin(), cells.end());
  return addRow(true);
}

std::size_t Table::Add(std::initializer_list<std::string_view> cells) {
  rest_.assign(cells);
  return addRow(true);
}

std::size_t Table::AddOwn(std::initializer_list<std::string_view> cells) {
  rest_.assign(cells);
  return addRow(false);
}

void Table::Set(std::size_t row, std::size_t column, std::string_view text) {
  std::size_t width = DisplayWidth(text);
  replaced_.push_back({{row, column}, std::string(text), width});
  widen(column, width);
}

void Table::widen(std::size_t column, std::size_t width) {
  // Callers keep rows within the header's columns; a longer row is not worth a crash.
  if (column >= widths_.size()) widths_.resize(column + 1, 0);
  widths_[column] = std::max(widths_[column], width);
}

void Table::encode(std::string_view line, std::size_t width) {
  if (line.size() < kEnd && width <= 0xff) {
    const char head[] = {static_cast<char>(line.size()), static_cast<char>(width)};
    row_.append(head, sizeof head);
  } else {
    row_ += static_cast<char>(kLong);
    std::size_t length = line.size();
    row_.append(reinterpret_cast<const char*>(&length), sizeof length);
    row_.append(reinterpret_cast<const char*>(&width), sizeof width);
  }
  row_ += line;
}

bool Table::decode(const char*& p, Cell& cell) {
  auto mark = static_cast<unsigned char>(*p++);
  if (mark == kEnd) return false;
  if (mark == kLong) {
    std::size_t length = 0;
    std::memcpy(&length, p, sizeof length);
    std::memcpy(&cell.width, p + sizeof length, sizeof cell.width);
    p += sizeof length + sizeof cell.width;
    cell.text = {p, length};
    p += length;
  } else if (mark != kSame) {
    cell = {{p + 1, mark}, static_cast<unsigned char>(*p)};
    p += 1 + mark;
  }
  return true;
}

std::size_t Table::addRow(bool escape) {
  std::size_t first = rows_;
  std::string escaped;
  bool more = true;
  while (more) {
    more = false;
    row_.clear();
    std::string_view previous;
    std::size_t width = 0;
    for (std::size_t column = 0; column < rest_.size(); ++column) {
      std::string_view& rest = rest_[column];
      bool printable = Printable(rest);
      auto nl = printable ? std::string_view::npos : rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      if (column > 0 && line == previous) {
        row_ += static_cast<char>(kSame);
      } else {
        width = printable ? line.size() : DisplayWidth(line);
        // A control character takes no column, so only a line narrower than its bytes has one.
        if (escape && width != line.size()) {
          escaped = EscapeControls(line);
          if (escaped.size() != line.size()) width = DisplayWidth(line = escaped);
        }
        encode(line, width);
        previous = line;
      }
      widen(column, width);
      if (nl == std::string_view::npos) {
        rest = {};
      } else {
        rest.remove_prefix(nl + 1);
        more = true;  // the line break opens another row, even when nothing follows it
      }
    }
    // A cell of fewer lines than its row's others leaves empty cells in the later rows.
    row_ += static_cast<char>(kEnd);
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < row_.size()) {
      blocks_.emplace_back().reserve(std::max(kBlockSize, row_.size()));
    }
    blocks_.back() += row_;
    ++rows_;
  }
  return first;
}

void Table::Print() {
  std::string buffer;
  buffer.reserve(kFlushSize + 1024);
  if (!headerPrinted_) {
    for (std::size_t i = 0; i < headers_.size(); ++i)
      printCell(buffer, {headers_[i], headerWidths_[i]}, i, true);
    buffer += '\n';
    headerPrinted_ = true;
  }
  // Replaced cells in the order they are printed; of two for one cell, the later counts.
  std::stable_sort(replaced_.begin(), replaced_.end(),
                   [](const Replaced& a, const Replaced& b) { return a.at < b.at; });
  auto replaced = replaced_.cbegin();
  std::size_t row = 0;
  for (const std::string& block : blocks_) {
    const char* p = block.data();
    const char* end = p + block.size();
    for (; p != end; ++row) {
      Cell cell{};
      for (std::size_t column = 0; decode(p, cell); ++column) {
        Cell shown = cell;
        auto at = std::make_pair(row, column);
        while (replaced != replaced_.cend() && replaced->at <= at) {
          if (replaced->at == at) shown = {replaced->text, replaced->width};
          ++replaced;
        }
        printCell(buffer, shown, column, false);
      }
      buffer += '\n';
      if (buffer.size() >= kFlushSize) {
        out_.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
      }
    }
  }
  out_.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  blocks_.clear();
  replaced_.clear();
  rows_ = 0;
}

void Table::printCell(std::string& buffer, const Cell& cell, std::size_t column,
                      bool isHeader) const {
  if (isHeader) {
    buffer += HeaderColor(cell.text);
  } else if (column == 0 && ColorsEnabled()) {  // without colours the text is the cell itself
    buffer += TableContentHeaderColor(cell.text);
  } else {
    buffer += cell.text;
  }
  // The padding to the column's width and the three spaces between columns, in one go.
  std::size_t pad = column + 1 < headers_.size() ? widths_[column] - cell.width : 0;
  buffer.append(pad + 3, ' ');
}

}  // namespace sdk::terminal
