#include "sdk/terminal/table.h"

#include <utf8proc.h>

#include <algorithm>
#include <utility>

#include "sdk/terminal/color.h"

namespace sdk::terminal {
namespace {

std::vector<std::string> SplitLines(const std::string& cell) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = cell.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(cell.substr(start, nl - start));
  }
  lines.push_back(cell.substr(start));
  return lines;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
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

Table::Table(std::ostream& out, std::vector<std::string> headers)
    : out_(out), headers_(std::move(headers)), widths_(headers_.size(), 0) {}

void Table::Add(const std::vector<std::string>& cells) {
  std::vector<std::vector<std::string>> lines;
  std::size_t height = 1;
  for (const auto& cell : cells) {
    lines.push_back(SplitLines(cell));
    height = std::max(height, lines.back().size());
  }
  for (std::size_t k = 0; k < height; ++k) {
    std::vector<std::string> row;
    row.reserve(lines.size());
    for (auto& cellLines : lines) {
      row.push_back(k < cellLines.size() ? std::move(cellLines[k]) : std::string());
    }
    rows_.push_back(std::move(row));
  }
}

void Table::Print() {
  auto widen = [this](const std::vector<std::string>& cells) {
    // Callers keep rows within the header's columns; a longer row is not worth a crash.
    if (cells.size() > widths_.size()) widths_.resize(cells.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths_[i] = std::max(widths_[i], DisplayWidth(cells[i]));
    }
  };
  widen(headers_);
  for (const auto& row : rows_) widen(row);

  if (!headerPrinted_) {
    printLine(headers_, true);
    headerPrinted_ = true;
  }
  for (const auto& row : rows_) printLine(row, false);
  rows_.clear();
}

void Table::printLine(const std::vector<std::string>& cells, bool isHeader) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    if (isHeader) {
      line += HeaderColor(cell);
    } else if (i == 0) {
      line += TableContentHeaderColor(cell);
    } else {
      line += cell;
    }
    if (i + 1 < headers_.size()) line.append(widths_[i] - DisplayWidth(cell), ' ');
    line += "   ";
  }
  line += '\n';
  out_ << line;
}

}  // namespace sdk::terminal
