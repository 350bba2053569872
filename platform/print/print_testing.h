// Test seams of the printers: injected write failures.
#pragma once

namespace print::testing {

/// While on, every write of an output file fails as on a full disk (ENOSPC), so that a job's EndDoc
/// fails. Off by default.
void fail_writes(bool on);

}  // namespace print::testing
