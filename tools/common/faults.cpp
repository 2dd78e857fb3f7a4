/*
 * Keeps a mutex-guarded list of injected faults. Add appends to it, Take hands out and removes the
 * first fault matching a request's path and method, and Apply writes that fault into a response.
 */
#include "common/faults.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace standin {

void Faults::Add(Fault fault) {
  std::lock_guard lock(mu_);
  faults_.push_back(std::move(fault));
}

std::optional<Fault> Faults::Take(const httplib::Request& req) {
  std::lock_guard lock(mu_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->path != req.path || (!it->method.empty() && it->method != req.method)) continue;
    if (it->skip-- > 0) continue;
    Fault fault = std::move(*it);
    faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void Faults::Apply(const Fault& fault, httplib::Response& res) {
  std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
  res.status = fault.status;
  if (fault.truncateAt) {
    std::string sent = fault.body.substr(0, *fault.truncateAt);
    // The full body length is announced, but the provider writes only the kept prefix, then
    // returns false so httplib ends the connection short of that length.
    res.set_content_provider(fault.body.size(), fault.contentType,
                             [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset < sent.size()) {
                                 sink.write(sent.data() + offset, sent.size() - offset);
                               }
                               return offset < sent.size();  // then the connection ends
                             });
  } else if (!fault.body.empty()) {
    res.set_content(fault.body, fault.contentType);
  }
}

}  // namespace standin
