// core_count.h -- how many processor cores the machine has, for the capture's encoding threads.
#pragma once

// The machine's cores that are online, at least 1.
int MachineCoreCount();
