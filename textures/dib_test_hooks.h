// dib_test_hooks.h -- for tests only: the BMP reader's allocation-failure hook.
#pragma once

// Makes the reader's n-th allocation from now (1: the next one) fail; 0 clears.
void DibFailAllocation(int n);
