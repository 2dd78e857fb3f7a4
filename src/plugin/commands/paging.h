// The paging loop of the listings (topics, groups, service IDs): one page at a time, asking
// before each further page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/api/client.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// What follows a page that was shown.
struct AfterPage {
  enum Next {
    kEnd,   // the listing is complete: "OK"
    kAsk,   // ask `question`, then the next page or "OK"
    kStop,  // a failure or the whole output was printed: nothing follows
  } next;
  std::string question = {};
};

// Shows pages 1, 2, ... with `showPage` until it ends the listing or the person declines the
// next page. The question is a yes/no prompt whose default is yes: Enter, and an answer that
// cannot be read, show the next page.
void PageThrough(sdk::terminal::UI& ui,
                 const std::function<AfterPage(std::int64_t page)>& showPage);

// Reports a listing's page `page` that came back equal to the page before it.
void FailedRepeatedPage(sdk::terminal::UI& ui, std::int64_t page);

// The first row of the page read last. A server that ignores the page number sends one page
// again and again, and a listing that nobody answers (an unreadable answer means yes) would
// follow it for ever: a page that begins like the one before ends it. The pages of a listing
// share no row, so only a repeated page does that, and one row is all there is to keep.
template <class Rows>
class LastPage {
 public:
  // Whether `rows` repeat the page before `page`; remembers their first row otherwise.
  bool Repeats(std::int64_t page, const Rows& rows) {
    if (rows.empty()) return false;
    if (page > 1 && rows.front() == first_) return true;
    first_ = rows.front();
    return false;
  }

 private:
  typename Rows::value_type first_{};
};

// The texts of a paged one-column listing of names.
struct NameListing {
  std::string_view headingId;  // column heading on the first page (later pages: none)
  std::string_view noneId;     // printed after "OK" when a page is empty
  std::string_view promptId;   // the next-page question, with CurrentPage and TotalPages
  // On the error stream after a JSON page that is not the last, with TotalPages; none: silent.
  std::string_view moreJSONPagesId = {};
};

using NamePage = sdk::Expected<api::Page<std::vector<std::string>>>;

// The listing of `topics` and `groups`: the pages `fetch` gives (their count from the first
// page's Link header); with --json the first page's body as received and nothing else.
void ListNames(sdk::terminal::UI& ui, bool json, const NameListing& texts,
               const std::function<NamePage(std::int64_t page)>& fetch);

}  // namespace orvel
