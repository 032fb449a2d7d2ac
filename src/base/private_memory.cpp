/*
 * Clears the process's dumpable flag with prctl PR_SET_DUMPABLE.
 */
#include "base/private_memory.h"

#include <sys/prctl.h>

namespace base {

void keepMemoryPrivate() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace base
