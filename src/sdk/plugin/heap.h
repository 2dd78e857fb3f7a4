// How the process takes memory from the system.
#pragma once

namespace sdk::plugin {

// Sets the heap up to grow in one large step, backed by 2 MB pages where the system grants
// them on request. A fresh 4 KB page costs a fault of about 14 µs on the machines this runs
// on, so a response of many thousand records spent more time being given memory than reading
// it; a large page costs one fault. Only what is touched is taken: the step is address space.
// Call it first, before the heap holds anything worth keeping apart.
void UseLargeHeapPages();

}  // namespace sdk::plugin
